#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/AlternateRotation.h"
#include "ads/AlternateUnits.h"
#include "ads/BannerSettings.h"
#include "platform/ads/BannerView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Event.h"
#include "platform/core/TypeBuilder.h"

class LumoManager;

// The banner unit: owns one banner view of the ads SDK, made at a size and place and loaded
// after a delay. A main unit can own alternates: further units made at run time under the
// manager's object and tried in turn, without end, while the main unit has never loaded.
class MBanner : public engine::Component {
 public:
  struct AlternateClass {
    std::string ID = "ALTBA19";
    std::string AdUnitID = "Undefined";
    engine::Ref<MBanner> instence;
    bool UseMainAdSettings = true;
    std::shared_ptr<BannerSettings> bannerSetting;
    bool BannerLoaded = false;

    static void Describe(engine::FieldsBuilder<AlternateClass>& b);
  };

  static constexpr const char* BannerID = "ca-app-pub-3940256099942544/6300978111";

  std::string ID = "BA1";
  std::string AdUnitID = "Undefined";
  std::shared_ptr<BannerSettings> Settings = std::make_shared<BannerSettings>();
  bool MultipleAlternates = false;
  std::vector<AlternateClass> Alternates;
  bool isAlternate = false;
  bool HideByDefault = false;
  bool RequestAfterFailed = false;
  engine::Event OnBannerLoaded;
  engine::Event OnBannerFailedToLoad;

  static void Describe(engine::TypeBuilder<MBanner>& t);

  void RequestBanner(bool testMode);
  void LoadAd();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void CreateAlternates();
  void RequestAlternate();
  void OnAlternateLoaded();
  void OnAlternateFailed();
  void DestroyAlternates();

  void OnDestroy() override;

  // Run-time state, read-only.
  engine::ads::BannerView* bannerInstance() const { return bannerInstance_.get(); }
  bool testMode() const { return TestMode; }
  bool alternatesCreated() const { return AlternatesCreated; }
  int currentAlternateIndex() const { return rotation_.current(); }
  bool mainLoaded() const { return rotation_.mainLoaded(); }

 private:
  void OnAdLoaded();
  void OnAdFailedToLoad(const engine::ads::AdError& error);
  void OnAdOpening();
  void OnAdClosed();
  engine::Routine AlternatesRoutine();
  LumoManager* Manager();
  void Log(const std::string& line);

  std::unique_ptr<engine::ads::BannerView> bannerInstance_;
  bool TestMode = false;
  bool AlternatesCreated = false;
  // currentAlternate and isMainLoaded; isMainLoaded is never cleared once set.
  alternates::Rotation<AlternateClass> rotation_{&AlternateClass::BannerLoaded};
  // The manager last reached; the unit's own destruction logs through it without looking one up.
  engine::Ref<LumoManager> manager_;
  bool destroying_ = false;
};
