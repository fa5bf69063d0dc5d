#include "ads/MBanner.h"

#include <optional>

#include "ads/AdUnitId.h"
#include "ads/LumoManager.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Log.h"

void MBanner::AlternateClass::Describe(engine::FieldsBuilder<AlternateClass>& b) {
  b.Field("ID", &AlternateClass::ID)
      .Field("AdUnitID", &AlternateClass::AdUnitID)
      .Field("instence", &AlternateClass::instence)
      .Field("UseMainAdSettings", &AlternateClass::UseMainAdSettings)
      .Field("bannerSetting", &AlternateClass::bannerSetting)
      .Field("BannerLoaded", &AlternateClass::BannerLoaded);
}

void MBanner::Describe(engine::TypeBuilder<MBanner>& t) {
  t.Field("ID", &MBanner::ID)
      .Field("AdUnitID", &MBanner::AdUnitID)
      .Field("Settings", &MBanner::Settings)
      .Field("MultipleAlternates", &MBanner::MultipleAlternates)
      .Field("Alternates", &MBanner::Alternates)
      .Field("isAlternate", &MBanner::isAlternate)
      .Field("HideByDefault", &MBanner::HideByDefault)
      .Field("RequestAfterFailed", &MBanner::RequestAfterFailed)
      .Field("OnBannerLoaded", &MBanner::OnBannerLoaded)
      .Field("OnBannerFailedToLoad", &MBanner::OnBannerFailedToLoad)
      .Op("RequestBanner", &MBanner::RequestBanner)
      .Op("LoadAd", &MBanner::LoadAd)
      .Op("ShowBanner", &MBanner::ShowBanner)
      .Op("HideBanner", &MBanner::HideBanner)
      .Op("DestroyBanner", &MBanner::DestroyBanner)
      .Op("CreateAlternates", &MBanner::CreateAlternates)
      .Op("RequestAlternate", &MBanner::RequestAlternate)
      .Op("OnAlternateLoaded", &MBanner::OnAlternateLoaded)
      .Op("OnAlternateFailed", &MBanner::OnAlternateFailed)
      .Op("DestroyAlternates", &MBanner::DestroyAlternates);
}

LumoManager* MBanner::Manager() {
  LumoManager* manager = LumoManager::Instance();
  manager_ = manager;
  return manager;
}

void MBanner::Log(const std::string& line) {
  // While the unit is being destroyed (possibly with the whole app) no manager is looked up or made.
  LumoManager* manager = destroying_ ? manager_.Get() : Manager();
  if (manager) manager->printx(line);
}

void MBanner::RequestBanner(bool testMode) {
  TestMode = testMode;
  // An id that does not decode makes no request at all, and so starts no alternates either.
  std::optional<std::string> adUnitId = ResolveAdUnitId(AdUnitID, BannerID);
  if (!adUnitId) return;
  // A unit without settings requests with the defaults rather than failing.
  const BannerSettings settings = Settings ? *Settings : BannerSettings{};
  const engine::ads::AdSize size = BannerSize(settings.AdType);
  Log("Banner Request for ID=" + ID);
  // The view of an earlier request is destroyed first: it would otherwise stay on screen with
  // nothing holding it, and its late events would reach this unit.
  bannerInstance_.reset();
  bannerInstance_ = settings.UseNumerical
                        ? engine::ads::Sdk().CreateBanner(*adUnitId, size, settings.ManualX, settings.ManualY)
                        : engine::ads::Sdk().CreateBanner(*adUnitId, size, settings.BannerPosition);
  if (bannerInstance_) {
    bannerInstance_->OnLoaded().Add([this] { OnAdLoaded(); });
    bannerInstance_->OnFailedToLoad().Add(
        [this](const engine::ads::AdError& error) { OnAdFailedToLoad(error); });
    bannerInstance_->OnOpening().Add([this] { OnAdOpening(); });
    bannerInstance_->OnClosed().Add([this] { OnAdClosed(); });
  }
  Invoke("LoadAd", settings.Delay);
  if (MultipleAlternates && !AlternatesCreated) {
    AlternatesCreated = true;
    CreateAlternates();
  }
}

void MBanner::LoadAd() {
  engine::Debug::Log("Loading Banner Ad");
  if (bannerInstance_) bannerInstance_->Load(engine::ads::AdRequest{});
}

void MBanner::ShowBanner() {
  if (bannerInstance_) bannerInstance_->Show();
}

void MBanner::HideBanner() {
  if (bannerInstance_) bannerInstance_->Hide();
}

void MBanner::DestroyBanner() {
  if (bannerInstance_) bannerInstance_->Destroy();
  if (MultipleAlternates) DestroyAlternates();
  Log("Banner Destroyed for id=" + ID);
}

void MBanner::CreateAlternates() { StartRoutine(AlternatesRoutine()); }

engine::Routine MBanner::AlternatesRoutine() {
  co_await engine::Wait(1);
  LumoManager* manager = Manager();
  if (!manager) co_return;
  alternates::MakeUnits(*this, manager->gameObject(), manager->BannerADS,
                        {.infix = "altbnr",
                         .loaded = &MBanner::OnBannerLoaded,
                         .failed = &MBanner::OnBannerFailedToLoad,
                         .entryLoaded = &AlternateClass::BannerLoaded,
                         .replaceOld = true},
                        [this](AlternateClass& entry, MBanner& unit) {
                          if (entry.UseMainAdSettings) entry.bannerSetting = Settings;
                          unit.Settings = entry.bannerSetting;
                        });
  if (rotation_.UnitsMade()) RequestAlternate();
}

// A failure inside the first second is handed over once the alternates exist.
void MBanner::RequestAlternate() {
  if (MBanner* unit = rotation_.Due(Alternates, MultipleAlternates, AlternatesCreated)) {
    LumoManager* manager = Manager();
    unit->RequestBanner(manager && manager->TestMode);
  }
}

// An alternate that loads after the main unit had loaded goes again, with the main unit's view.
void MBanner::OnAlternateLoaded() {
  rotation_.Loaded(Alternates);
  if (rotation_.mainLoaded() && MultipleAlternates) DestroyBanner();
}

// While the main unit has never loaded, the alternates are tried in turn without end; once it
// has, a failing alternate moves nothing.
void MBanner::OnAlternateFailed() {
  if (rotation_.Failed(Alternates) != alternates::AfterFailure::Stays) RequestAlternate();
}

void MBanner::DestroyAlternates() {
  for (AlternateClass& entry : Alternates)
    if (MBanner* unit = entry.instence.Get())
      if (entry.BannerLoaded && !unit->IsDestroying()) unit->DestroyBanner();
  rotation_.Restart();
}

void MBanner::OnDestroy() {
  destroying_ = true;
  DestroyBanner();
}

void MBanner::OnAdLoaded() {
  Log("Banner Loaded for id=" + ID);
  if (HideByDefault && bannerInstance_) bannerInstance_->Hide();
  if (MultipleAlternates) {
    rotation_.SetMainLoaded(true);
    DestroyAlternates();
  }
  OnBannerLoaded.Invoke();
}

void MBanner::OnAdFailedToLoad(const engine::ads::AdError& error) {
  const std::string message = error.Message;
  if (MultipleAlternates) {
    DestroyBanner();
    RequestAlternate();
  }
  if (RequestAfterFailed) {
    LumoManager* manager = Manager();
    RequestBanner(manager && manager->TestMode);
  }
  if (isAlternate) OnBannerFailedToLoad.Invoke();
  Log("Banner Loading Failed id=" + ID + " \nERROR\n" + message);
  engine::Debug::Log("HandleFailedToReceiveAd event received with message: " + message);
}

void MBanner::OnAdOpening() {
  Log("You Clicked on Banner");
  engine::Debug::Log("HandleAdOpened event received");
}

void MBanner::OnAdClosed() {
  Log("Welcome Back");
  engine::Debug::Log("HandleAdClosed event received");
}
