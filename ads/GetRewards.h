#pragma once
#include <string>

#include "ads/CustomReward.h"
#include "ads/LumoManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Event.h"
#include "platform/core/TypeBuilder.h"

// A reward listener: reacts to every reported reward of its kind, and offers a rewarded-video
// show for a button.
class GetRewards : public engine::Component {
 public:
  bool AddToPrefs = false;
  std::string PrefsKey;
  CustomReward Reward;
  engine::Event OnRewarded;
  bool ManualCalls = false;

  static void Describe(engine::TypeBuilder<GetRewards>& t);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void ShowRewardedAd();
  void OnUserRewarded(CustomReward::Rewards rewartType, double rewardAmount);

 private:
  void Unsubscribe();
  LumoManager::SubscriptionId subscription_ = 0;
};
