#include "app/RegisterTypes.h"

#include "ads/AdsTypes.h"
#include "app/DemoTicker.h"
#include "gameplay/GameplayTypes.h"
#include "platform/ui/UiTypes.h"

void RegisterAllTypes() {
  engine::RegisterUiTypes();
  RegisterGameplayTypes();
  RegisterAppTypes();
  RegisterAdsTypes();
}
