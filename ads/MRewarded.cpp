#include "ads/MRewarded.h"

#include "ads/AdUnitId.h"
#include "ads/LumoManager.h"
#include "ads/RequestsManager.h"
#include "platform/ads/AdsSdk.h"

void MRewarded::Describe(engine::TypeBuilder<MRewarded>& t) {
  t.Field("AdUnitID", &MRewarded::AdUnitID)
      .Field("OnFailedToLoad", &MRewarded::OnFailedToLoad)
      .Field("OnLoaded", &MRewarded::OnLoaded)
      .Op("RequestRewarded", &MRewarded::RequestRewarded)
      .Op("Show", &MRewarded::Show)
      .Op("DestroyInstence", &MRewarded::DestroyInstence);
}

static void Log(const std::string& line) {
  if (LumoManager* manager = LumoManager::Instance()) manager->printx(line);
}

static RequestsManager* Scheduler() {
  LumoManager* manager = LumoManager::Instance();
  return manager ? manager->requestsManager.Get() : nullptr;
}

void MRewarded::RequestRewarded() {
  std::optional<std::string> adUnitId = ResolveAdUnitId(AdUnitID, RewardedVideoID);
  if (!adUnitId) return;
  if (rewardedVideo) UnsubscribeRewarded();
  // Replacing the held object destroys the old one, so its late events reach no one.
  rewardedVideo = engine::ads::Sdk().CreateRewarded(*adUnitId);
  SubscribeRewarded();
  rewardedVideo->Load(engine::ads::AdRequest{});
}

void MRewarded::Show() {
  if (rewardedVideo) rewardedVideo->Show();
}

void MRewarded::DestroyInstence() { rewardedVideo.reset(); }

void MRewarded::SubscribeRewarded() {
  if (!rewardedVideo) return;
  loadedHandler_ = rewardedVideo->OnLoaded().Add([this] { HandleRewardBasedVideoLoaded(); });
  failedHandler_ =
      rewardedVideo->OnFailedToLoad().Add([this](const engine::ads::AdError&) { HandleRewardBasedVideoFailedToLoad(); });
  closedHandler_ = rewardedVideo->OnClosed().Add([this] { HandleRewardBasedVideoClosed(); });
  rewardHandler_ =
      rewardedVideo->OnUserEarnedReward().Add([this](const engine::ads::Reward&) { HandleRewardBasedVideoRewarded(); });
}

void MRewarded::UnsubscribeRewarded() {
  if (!rewardedVideo) return;
  rewardedVideo->OnLoaded().Remove(loadedHandler_);
  rewardedVideo->OnFailedToLoad().Remove(failedHandler_);
  rewardedVideo->OnClosed().Remove(closedHandler_);
  rewardedVideo->OnUserEarnedReward().Remove(rewardHandler_);
}

void MRewarded::HandleRewardBasedVideoLoaded() {
  if (RequestsManager* scheduler = Scheduler()) scheduler->RewardBasedVideoLoaded();
  OnLoaded.Invoke();
  Log("RV Ready");
}

void MRewarded::HandleRewardBasedVideoFailedToLoad() {
  if (RequestsManager* scheduler = Scheduler()) scheduler->RewardBasedVideoFailedToLoad();
  OnFailedToLoad.Invoke();
  Log("RV Load Failed");
}

void MRewarded::HandleRewardBasedVideoClosed() {
  if (RequestsManager* scheduler = Scheduler()) scheduler->RewardBasedVideoClosed();
}

void MRewarded::HandleRewardBasedVideoRewarded() {
  if (RequestsManager* scheduler = Scheduler()) scheduler->RewardBasedVideoRewarded();
}
