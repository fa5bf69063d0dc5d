#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

// Decides when a full-screen format asks for its next advert: at once after a close, a reward
// or a dismissal; through the alternates after a failure; after a delay that grows by 30 s with
// each delayed retry once a whole pass through the alternates has failed.
class RequestsManager : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<RequestsManager>& t);

  void RewardBasedVideoLoaded();
  void RewardBasedVideoFailedToLoad();
  void RewardBasedVideoClosed();
  void RewardBasedVideoRewarded();
  void ReRequestRW();

  void RewardedInterstitialLoaded(const std::string& ID, bool alternate);
  void RewardedInterstitialFailedToLoad(const std::string& ID, bool alternate);
  void RewardedInterstitialFailedToPresent(const std::string& ID, bool alternate);
  void RewardedInterstitialDidDismiss(const std::string& ID, bool alternate);
  void ReRequestINTRW();

  void HandleInterstitialLoaded(const std::string& ID, bool alternate);
  void HandleInterstitialFailedToLoad(const std::string& ID, bool alternate);
  void HandleInterstitialClosed(const std::string& ID, bool alternate);
  void ReRequestINT();

  static constexpr float kInitialDelay = 30;
  static constexpr float kDelayStep = 30;

 private:
  // Run only through delayed calls by name.
  void RRRW();
  void RRINTRW();
  void RRINT();
};
