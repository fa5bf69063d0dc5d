#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/AlternateRotation.h"
#include "ads/AlternateUnits.h"
#include "ads/ReleasedAds.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/GameObject.h"
#include "platform/core/Event.h"
#include "platform/core/TypeBuilder.h"

// An interstitial unit. A main unit can own alternates: units of the same class, made at run
// time under the manager's object, tried one after another while its own ad cannot load.
class MInterstitial : public engine::Component {
 public:
  static constexpr char kAlternateId[] = "ALTBA19";
  using AlternateClass = alternates::Entry<MInterstitial, kAlternateId>;

  static constexpr const char* InterstitialID = "ca-app-pub-3940256099942544/1033173712";

  std::string ID = "INTR1";
  std::string AdUnitID = "Undefined";
  bool MultipleAlternates = false;
  std::vector<AlternateClass> Alternates;
  bool isAlternate = false;
  engine::Event OnLoaded;
  engine::Event OnFailedToLoad;

  static void Describe(engine::TypeBuilder<MInterstitial>& t);

  bool IsLoaded() const;
  void RequestInterstitial();
  void Show();
  void CreateAlternates();
  void RequestAlternate();
  void OnAlternateLoaded();
  void OnAlternateFailed();
  void DestroyAlternates();
  void DestroyInstence();
  void SubscribeInterstitial();
  void UnsubscribeInterstitial();

  void OnDestroy() override;

  // Run-time state, read-only.
  bool alternatesCreated() const { return AlternatesCreated; }
  int currentAlternateIndex() const { return rotation_.current(); }
  bool mainLoaded() const { return rotation_.mainLoaded(); }
  engine::ads::InterstitialAd* heldAd() const { return interstitial.get(); }

 private:
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad();
  void HandleInterstitialClosed();
  engine::Routine AlternatesRoutine();
  bool HasAlternateEntries() const { return MultipleAlternates && !Alternates.empty(); }

  bool AlternatesCreated = false;
  std::unique_ptr<engine::ads::InterstitialAd> interstitial;
  // currentAlternate and isMainLoaded; isMainLoaded is never cleared once set.
  alternates::Rotation<AlternateClass> rotation_{&AlternateClass::Loaded};
  ReleasedAds released_;
  engine::ads::HandlerId loadedHandler_ = 0, failedHandler_ = 0, closedHandler_ = 0;
};
