#pragma once
#include <functional>

#include "platform/ads/AdObject.h"

namespace engine::ads {

// A rewarded interstitial. It exists only once loaded: AdsSdk::LoadRewardedInterstitial hands it
// to its completion.
class RewardedInterstitialAd : public AdObject {
 public:
  using AdObject::AdObject;

  // `onUserEarnedReward` runs on the main thread, before the dismissal, when the ad was watched
  // long enough. It replaces the callback of an earlier show.
  void Show(std::function<void(const Reward&)> onUserEarnedReward) {
    if (!IsDestroyed()) Core().RewardCallback = std::move(onUserEarnedReward);
    Core().Show();
  }

  AdEvent<const AdError&>& OnFailedToPresent() { return Core().OnFailedToShow; }
  AdEvent<>& OnPresented() { return Core().OnOpened; }
  AdEvent<>& OnDismissed() { return Core().OnClosed; }
  AdEvent<const AdValue&>& OnPaid() { return Core().OnPaid; }
};

}  // namespace engine::ads
