/*
 * Subscribes to the static reward notification when enabled and reacts to rewards of its own kind;
 * with ManualCalls on it does not subscribe, and OnUserRewarded is left for others to call.
 */
#include "ads/GetRewards.h"

#include "ads/RewardCounter.h"

void GetRewards::Describe(engine::TypeBuilder<GetRewards>& t) {
  t.Field("AddToPrefs", &GetRewards::AddToPrefs)
      .Field("PrefsKey", &GetRewards::PrefsKey)
      .Field("Reward", &GetRewards::Reward)
      .Field("OnRewarded", &GetRewards::OnRewarded)
      .Field("ManualCalls", &GetRewards::ManualCalls)
      .Op("ShowRewardedAd", &GetRewards::ShowRewardedAd);
}

void GetRewards::OnEnable() {
  if (ManualCalls || subscription_) return;
  // The handler holds a bare this, so the subscription must end before the component does; its id
  // is kept for that, and 0 means none.
  subscription_ = LumoManager::SubscribeOnUserRewarded(
      [this](CustomReward::Rewards kind, double amount) { OnUserRewarded(kind, amount); });
}

void GetRewards::OnDisable() {
  if (!ManualCalls) Unsubscribe();
}

// The notification is static: a destroyed listener must not stay in it.
void GetRewards::OnDestroy() { Unsubscribe(); }

void GetRewards::Unsubscribe() {
  if (!subscription_) return;
  LumoManager::UnsubscribeOnUserRewarded(subscription_);
  subscription_ = 0;
}

void GetRewards::ShowRewardedAd() {
  if (LumoManager* manager = LumoManager::Instance()) manager->ShowRewardBasedVideo(Reward);
}

void GetRewards::OnUserRewarded(CustomReward::Rewards rewartType, double rewardAmount) {
  // Only the kind is compared: a Coins listener set to 100 still reacts to 500 Coins, and 500 is
  // what gets added.
  if (rewartType != Reward.rewardType) return;
  OnRewarded.Invoke();
  if (AddToPrefs) AddAmountToCounter(PrefsKey, rewardAmount);
}
