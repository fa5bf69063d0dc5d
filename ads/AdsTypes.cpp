#include "ads/AdsTypes.h"

#include "ads/LumoManager.h"
#include "ads/MBanner.h"
#include "ads/MInterstitial.h"
#include "ads/MOpenApp.h"
#include "ads/MRewarded.h"
#include "ads/MRewardedInterstitial.h"
#include "ads/RequestsManager.h"
#include "platform/core/TypeBuilder.h"

void RegisterAdsTypes() {
  engine::RegisterType<LumoManager>("LumoManager");
  engine::RegisterType<RequestsManager>("RequestsManager");
  engine::RegisterType<MBanner>("MBanner");
  engine::RegisterType<MInterstitial>("MInterstitial");
  engine::RegisterType<MRewardedInterstitial>("MRewardedInterstitial");
  engine::RegisterType<MOpenApp>("MOpenApp");
  engine::RegisterType<MRewarded>("MRewarded");
}
