#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/AlternateRotation.h"
#include "ads/AlternateUnits.h"
#include "ads/ReleasedAds.h"
#include "platform/ads/AliveToken.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/core/GameObject.h"
#include "platform/core/Event.h"
#include "platform/core/TypeBuilder.h"

// An app-open unit, with alternates. It never reports to the scheduler: a dismissed or failed
// app-open ad is requested again by the unit itself. The first ad that loads after start is
// shown at once.
class MOpenApp : public engine::Component {
 public:
  static constexpr char kAlternateId[] = "ALTOPAA19";
  using AlternateClass = alternates::Entry<MOpenApp, kAlternateId>;

  static constexpr const char* TestID = "ca-app-pub-3940256099942544/3419835294";
  static constexpr double kAlternatesDelaySeconds = 1.5;

  std::string ID = "RWINT1";
  std::string AdUnitID = "Undefined";
  bool MultipleAlternates = false;
  std::vector<AlternateClass> Alternates;
  bool isAlternate = false;
  engine::Event OnLoaded;
  engine::Event OnFailedToLoad;

  static void Describe(engine::TypeBuilder<MOpenApp>& t);

  bool IsLoaded() const { return appOpen && OpenAppCached; }
  void RequestOpenApp();
  void ShowOpenApp();
  void CreateAlternates();
  void RequestAlternate();
  void OnAlternateLoaded();
  void OnAlternateFailed();
  void DestroyAlternates();
  void DestroyInstence();
  void SubscribeOpenApp();
  void UnsubscribeOpenApp();

  // Run-time state, read-only.
  bool alternatesCreated() const { return AlternatesCreated; }
  bool cached() const { return OpenAppCached; }
  int currentAlternateIndex() const { return rotation_.current(); }
  engine::ads::AppOpenAd* heldAd() const { return appOpen.get(); }

 private:
  void OnAdLoadCompleted(std::unique_ptr<engine::ads::AppOpenAd> ad,
                         std::optional<engine::ads::AdError> error);
  void HandleAdDidDismissOpenApp();
  void HandleAdFailedToPresentOpenApp(const engine::ads::AdError& error);
  void HandleAdDidPresentOpenApp();
  engine::Routine AlternatesRoutine();
  bool HasAlternateEntries() const { return MultipleAlternates && !Alternates.empty(); }

  bool AlternatesCreated = false;
  std::unique_ptr<engine::ads::AppOpenAd> appOpen;
  bool OpenAppCached = false;
  // currentAlternate and isMainLoaded; isMainLoaded is never set: app-open units never stop
  // their rotation.
  alternates::Rotation<AlternateClass> rotation_{&AlternateClass::Loaded};
  ReleasedAds released_;
  engine::ads::HandlerId dismissedHandler_ = 0, presentedHandler_ = 0, failedHandler_ = 0;
  engine::ads::AliveToken alive_;
};
