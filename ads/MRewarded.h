#pragma once
#include <memory>
#include <string>

#include "ads/ReleasedAds.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/GameObject.h"
#include "platform/core/Event.h"
#include "platform/core/TypeBuilder.h"

// The rewarded-video unit. It reports every SDK event to the scheduler, which re-requests it
// and pays the held reward.
class MRewarded : public engine::Component {
 public:
  static constexpr const char* RewardedVideoID = "ca-app-pub-3940256099942544/5224354917";

  std::string AdUnitID = "Undefined";
  engine::Event OnFailedToLoad;
  engine::Event OnLoaded;

  static void Describe(engine::TypeBuilder<MRewarded>& t);

  bool IsLoaded() const { return rewardedVideo && rewardedVideo->IsLoaded(); }
  void RequestRewarded();
  void Show();
  void DestroyInstence();
  void SubscribeRewarded();
  void UnsubscribeRewarded();

  engine::ads::RewardedAd* heldAd() const { return rewardedVideo.get(); }
  std::size_t playingOut() const { return released_.playingOut(); }

 private:
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoRewarded();

  std::unique_ptr<engine::ads::RewardedAd> rewardedVideo;
  // Videos let go of while on screen: the request made at an earned reward comes while the
  // video is still showing, and it must play out and close as usual.
  ReleasedAds released_;
  engine::ads::HandlerId loadedHandler_ = 0, failedHandler_ = 0, closedHandler_ = 0, rewardHandler_ = 0;
};
