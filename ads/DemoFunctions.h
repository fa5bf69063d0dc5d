#pragma once
#include <memory>
#include <string>

#include "ads/BannerSettings.h"
#include "ads/MBanner.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

// Test buttons for the ad operations of the manager.
class DemoFunctions : public engine::Component {
 public:
  std::shared_ptr<BannerSettings> RectBannerSettings;
  bool SecondInstence = false;
  MBanner::AlternateClass SecondInstenceRect;
  // The test rect banner shown last; empty when there is none.
  std::string rectId;

  static void Describe(engine::TypeBuilder<DemoFunctions>& t);

  void ShowInterstitial();
  void ShowRewarded();
  void ShowInterstitialRewarded();
  void ShowOpenApp();
  void HideDefaultBanner();
  void ShowDefaultBanner();
  void ShowRectBanner();
  void DestroyRectBanner();
};
