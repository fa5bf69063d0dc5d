/*
 * Pairs the component classes of the ad layer with the text names the engine is to know them by.
 * It is one flat run of calls, and the full class headers are included because each call names a
 * class as a template argument.
 */
#include "ads/AdsTypes.h"

#include "ads/AdRequestBuilder.h"
#include "ads/DemoFunctions.h"
#include "ads/DesAlt.h"
#include "ads/GetRewards.h"
#include "ads/LumoManager.h"
#include "ads/MBanner.h"
#include "ads/MInterstitial.h"
#include "ads/MOpenApp.h"
#include "ads/MRewarded.h"
#include "ads/MRewardedInterstitial.h"
#include "ads/RandomColorOnClick.h"
#include "ads/RectManager.h"
#include "ads/RequestsManager.h"
#include "ads/SceneButtonsManager.h"
#include "platform/core/TypeBuilder.h"

void RegisterAdsTypes() {
  // LumoManager::kTypeName holds this text as a separate literal, so changing one leaves the other
  // behind.
  engine::RegisterType<LumoManager>("LumoManager");
  engine::RegisterType<RequestsManager>("RequestsManager");
  engine::RegisterType<MBanner>("MBanner");
  engine::RegisterType<MInterstitial>("MInterstitial");
  engine::RegisterType<MRewardedInterstitial>("MRewardedInterstitial");
  engine::RegisterType<MOpenApp>("MOpenApp");
  engine::RegisterType<MRewarded>("MRewarded");
  engine::RegisterType<RectManager>("RectManager");
  engine::RegisterType<DesAlt>("DesAlt");
  engine::RegisterType<AdRequestBuilder>("AdRequestBuilder");
  engine::RegisterType<DemoFunctions>("DemoFunctions");
  engine::RegisterType<RandomColorOnClick>("RandomColorOnClick");
  engine::RegisterType<GetRewards>("GetRewards");
  engine::RegisterType<SceneButtonsManager>("SceneButtonsManager");
}
