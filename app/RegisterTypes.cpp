/*
 * Gathers the registration functions of the platform and the game into one call. A type added to
 * an existing group belongs in that group's own function; a new group needs a line here, or this
 * call leaves its types unregistered.
 */
#include "app/RegisterTypes.h"

#include "ads/AdsTypes.h"
#include "app/BenchTypes.h"
#include "app/DemoTicker.h"
#include "gameplay/GameplayTypes.h"
#include "houseads/HouseAdsTypes.h"
#include "menu/MenuTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/image/ImageAssets.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/vehicle/VehicleTypes.h"
#include "platform/ui/UiTypes.h"

void RegisterAllTypes() {
  engine::RegisterImageAssetLoaders();
  engine::RegisterUiTypes();
  engine::RegisterAudioTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  engine::RegisterVehicleTypes();
  RegisterGameplayTypes();
  RegisterMenuTypes();
  RegisterHouseAdsTypes();
  RegisterAppTypes();
  RegisterAdsTypes();
  RegisterBenchTypes();
}
