/*
 * Keeps one rewarded video and passes its events on to the scheduler, which decides when the next
 * one is requested. RequestRewarded replaces the ad object as a whole: handlers off, old object
 * released, new one created, handlers on, load started. Loaded and failed events also reach the
 * unit's own OnLoaded and OnFailedToLoad, after the scheduler has been told; close and reward go
 * to the scheduler alone.
 */
#include "ads/MRewarded.h"

#include "ads/AdUnitId.h"
#include "ads/LumoManager.h"
#include "ads/RequestsManager.h"
#include "ads/UnitManager.h"
#include "platform/ads/AdsSdk.h"

void MRewarded::Describe(engine::TypeBuilder<MRewarded>& t) {
  t.Field("AdUnitID", &MRewarded::AdUnitID)
      .Field("OnFailedToLoad", &MRewarded::OnFailedToLoad)
      .Field("OnLoaded", &MRewarded::OnLoaded)
      .Op("RequestRewarded", &MRewarded::RequestRewarded)
      .Op("Show", &MRewarded::Show)
      .Op("DestroyInstence", &MRewarded::DestroyInstence);
}

void MRewarded::RequestRewarded() {
  std::optional<std::string> adUnitId = ResolveAdUnitId(AdUnitID, RewardedVideoID);
  // An id that does not resolve leaves the present video and its handlers untouched.
  if (!adUnitId) return;
  if (rewardedVideo) UnsubscribeRewarded();
  // The old object is let go of: destroyed now, or once it has closed when it is on screen. Its
  // handlers are gone either way, so its close reaches no one.
  released_.Release(rewardedVideo);
  rewardedVideo = engine::ads::Sdk().CreateRewarded(*adUnitId);
  // The handlers go on before Load, so that no result can arrive unheard.
  SubscribeRewarded();
  rewardedVideo->Load(engine::ads::AdRequest{});
}

void MRewarded::Show() {
  if (rewardedVideo) rewardedVideo->Show();
}

void MRewarded::DestroyInstence() {
  // This must come before the release, which leaves rewardedVideo empty and so nothing to
  // unsubscribe from.
  if (rewardedVideo) UnsubscribeRewarded();
  released_.Release(rewardedVideo);
}

void MRewarded::SubscribeRewarded() {
  if (!rewardedVideo) return;
  // The ids belong to this one ad object. Subscribing a new object without first unsubscribing the
  // old one would lose the means to remove the old handlers.
  loadedHandler_ = rewardedVideo->OnLoaded().Add([this] { HandleRewardBasedVideoLoaded(); });
  failedHandler_ = rewardedVideo->OnFailedToLoad().Add(
      [this](const engine::ads::AdError&) { HandleRewardBasedVideoFailedToLoad(); });
  closedHandler_ = rewardedVideo->OnClosed().Add([this] { HandleRewardBasedVideoClosed(); });
  rewardHandler_ = rewardedVideo->OnUserEarnedReward().Add(
      [this](const engine::ads::Reward&) { HandleRewardBasedVideoRewarded(); });
}

void MRewarded::UnsubscribeRewarded() {
  if (!rewardedVideo) return;
  rewardedVideo->OnLoaded().Remove(loadedHandler_);
  rewardedVideo->OnFailedToLoad().Remove(failedHandler_);
  rewardedVideo->OnClosed().Remove(closedHandler_);
  rewardedVideo->OnUserEarnedReward().Remove(rewardHandler_);
}

void MRewarded::HandleRewardBasedVideoLoaded() {
  if (RequestsManager* scheduler = AdScheduler()) scheduler->RewardBasedVideoLoaded();
  OnLoaded.Invoke();
  LogToConsole("RV Ready");
}

void MRewarded::HandleRewardBasedVideoFailedToLoad() {
  // The scheduler answers a failure with a delayed new request, so the unit does not retry by
  // itself.
  if (RequestsManager* scheduler = AdScheduler()) scheduler->RewardBasedVideoFailedToLoad();
  OnFailedToLoad.Invoke();
  LogToConsole("RV Load Failed");
}

void MRewarded::HandleRewardBasedVideoClosed() {
  if (RequestsManager* scheduler = AdScheduler()) scheduler->RewardBasedVideoClosed();
}

void MRewarded::HandleRewardBasedVideoRewarded() {
  // An earned reward both pays the player and asks for the next video, without waiting for the
  // close.
  if (RequestsManager* scheduler = AdScheduler()) scheduler->RewardBasedVideoRewarded();
}
