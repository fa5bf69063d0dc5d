/*
 * Keeps one rewarded interstitial and, when it cannot be presented, falls back on alternate units
 * of the same class. A request leads to OnAdLoadCompleted, which swaps the ad in, tells the
 * scheduler and drops the alternates' ads; from then on the ad's own events drive the Handle
 * methods. The main unit and its alternates run the same code, and isAlternate decides which
 * events they raise and whether a failure to present resets the unit.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/AlternateRotation.h"
#include "ads/AlternateUnits.h"
#include "ads/ReleasedAds.h"
#include "platform/ads/AliveToken.h"
#include "platform/ads/RewardedInterstitialAd.h"
#include "platform/core/GameObject.h"
#include "platform/core/Event.h"
#include "platform/core/TypeBuilder.h"

// A rewarded-interstitial unit, with alternates like the interstitial unit. Only a failure to
// present moves its rotation; a load error is dropped. The reward is paid on dismissal.
class MRewardedInterstitial : public engine::Component {
 public:
  static constexpr char kAlternateId[] = "ALTRWINT19";
  using AlternateClass = alternates::Entry<MRewardedInterstitial, kAlternateId>;

  static constexpr const char* TestID = "ca-app-pub-3940256099942544/5354046379";
  // Seconds between the first request and the making of the alternates, which gives the main unit
  // a head start.
  static constexpr double kAlternatesDelaySeconds = 1.5;

  std::string ID = "RWINT1";
  std::string AdUnitID = "Undefined";
  bool MultipleAlternates = false;
  std::vector<AlternateClass> Alternates;
  bool isAlternate = false;
  engine::Event OnLoaded;
  engine::Event OnFailedToLoad;
  // An alternate raises these two in place of OnLoaded and OnFailedToLoad, so listeners of the
  // main events do not hear it.
  engine::Event OnLoadedAlt;
  engine::Event OnFailedToLoadAlt;

  static void Describe(engine::TypeBuilder<MRewardedInterstitial>& t);

  // Looks at the pointer alone. The cached flag can outlive the ad, as DestroyInstence drops the
  // ad and leaves the flag set.
  bool IsLoaded() const { return rewardedInterstitial != nullptr; }
  void RequestRewardedInterstitial();
  void Show();
  void CreateAlternates();
  void RequestAlternate();
  void OnAlternateLoaded();
  void OnAlternateFailed();
  void DestroyAlternates();
  void DestroyInstence();
  void SubscribeRewardedInterstitial();
  void UnsubscribeRewardedInterstitial();

  // Destroys the held ad directly, without released_, so it does not play out even when it is on
  // screen.
  void OnDestroy() override;

  // Run-time state, read-only.
  bool alternatesCreated() const { return AlternatesCreated; }
  bool cached() const { return rewardedInterstitialCached; }
  int currentAlternateIndex() const { return rotation_.current(); }
  bool mainLoaded() const { return rotation_.mainLoaded(); }
  engine::ads::RewardedInterstitialAd* heldAd() const { return rewardedInterstitial.get(); }

 private:
  void OnAdLoadCompleted(std::unique_ptr<engine::ads::RewardedInterstitialAd> ad,
                         std::optional<engine::ads::AdError> error);
  void HandleAdFailedToPresent();
  void HandleAdDidPresent();
  void HandleAdDidDismiss();
  void HandlePaidEvent();
  engine::Routine AlternatesRoutine();
  bool HasAlternateEntries() const { return MultipleAlternates && !Alternates.empty(); }

  // Turned on by the first request with MultipleAlternates and never cleared, so the alternates
  // are started once per unit.
  bool AlternatesCreated = false;
  std::unique_ptr<engine::ads::RewardedInterstitialAd> rewardedInterstitial;
  bool rewardedInterstitialCached = false;
  // currentAlternate and isMainLoaded; isMainLoaded is cleared by a failure to present.
  alternates::Rotation<AlternateClass> rotation_{&AlternateClass::Loaded};
  ReleasedAds released_;
  // Needed to take the handlers off again; they are valid for the ad last subscribed.
  engine::ads::HandlerId failedHandler_ = 0, presentedHandler_ = 0, dismissedHandler_ = 0, paidHandler_ = 0;
  engine::ads::AliveToken alive_;
};
