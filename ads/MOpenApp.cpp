#include "ads/MOpenApp.h"

#include "ads/AdUnitId.h"
#include "ads/LumoManager.h"
#include "platform/ads/AdsSdk.h"

void MOpenApp::AlternateClass::Describe(engine::FieldsBuilder<AlternateClass>& b) {
  b.Field("ID", &AlternateClass::ID)
      .Field("AdUnitID", &AlternateClass::AdUnitID)
      .Field("instence", &AlternateClass::instence)
      .Field("Loaded", &AlternateClass::Loaded);
}

void MOpenApp::Describe(engine::TypeBuilder<MOpenApp>& t) {
  t.Field("ID", &MOpenApp::ID)
      .Field("AdUnitID", &MOpenApp::AdUnitID)
      .Field("MultipleAlternates", &MOpenApp::MultipleAlternates)
      .Field("Alternates", &MOpenApp::Alternates)
      .Field("isAlternate", &MOpenApp::isAlternate)
      .Field("OnLoaded", &MOpenApp::OnLoaded)
      .Field("OnFailedToLoad", &MOpenApp::OnFailedToLoad)
      .Op("RequestOpenApp", &MOpenApp::RequestOpenApp)
      .Op("ShowOpenApp", &MOpenApp::ShowOpenApp)
      .Op("CreateAlternates", &MOpenApp::CreateAlternates)
      .Op("RequestAlternate", &MOpenApp::RequestAlternate)
      .Op("OnAlternateLoaded", &MOpenApp::OnAlternateLoaded)
      .Op("OnAlternateFailed", &MOpenApp::OnAlternateFailed)
      .Op("DestroyAlternates", &MOpenApp::DestroyAlternates)
      .Op("DestroyInstence", &MOpenApp::DestroyInstence);
}

static void Log(const std::string& line) {
  if (LumoManager* manager = LumoManager::Instance()) manager->printx(line);
}

void MOpenApp::RequestOpenApp() {
  std::optional<std::string> adUnitId = ResolveAdUnitId(AdUnitID, TestID);
  if (OpenAppCached) UnsubscribeOpenApp();
  if (adUnitId)
    engine::ads::Sdk().LoadAppOpen(
        *adUnitId, engine::ads::ScreenOrientation::LandscapeLeft, engine::ads::AdRequest{},
        alive_.Guard([this](std::unique_ptr<engine::ads::AppOpenAd> ad, std::optional<engine::ads::AdError> error) {
          OnAdLoadCompleted(std::move(ad), std::move(error));
        }));
  if (MultipleAlternates && !AlternatesCreated) {
    AlternatesCreated = true;
    CreateAlternates();
  }
}

void MOpenApp::OnAdLoadCompleted(std::unique_ptr<engine::ads::AppOpenAd> ad,
                                 std::optional<engine::ads::AdError> error) {
  if (error || !ad) return;
  OpenAppCached = true;
  appOpen = std::move(ad);
  SubscribeOpenApp();
  if (MultipleAlternates) DestroyAlternates();
  LumoManager* manager = LumoManager::Instance();
  if (manager && manager->ShowOpenAppOnStart) {
    manager->ShowOpenAppOnStart = false;
    ShowOpenApp();
  }
  Log("OpenAppAd -> Loaded");
}

void MOpenApp::ShowOpenApp() {
  if (appOpen) appOpen->Show();
}

void MOpenApp::CreateAlternates() { StartRoutine(AlternatesRoutine()); }

engine::Routine MOpenApp::AlternatesRoutine() {
  co_await engine::Wait(kAlternatesDelaySeconds);
  LumoManager* manager = LumoManager::Instance();
  if (!manager) co_return;
  // Older units of the same name are left as they are.
  alternates::MakeUnits(*this, manager->gameObject(), manager->OpenAppADS,
                        {.infix = "altoa",
                         .loaded = &MOpenApp::OnLoaded,
                         .failed = &MOpenApp::OnFailedToLoad,
                         .entryLoaded = &AlternateClass::Loaded,
                         .replaceOld = false});
  if (requestGate_.Open()) RequestAlternate();
}

void MOpenApp::RequestAlternate() {
  if (!HasAlternateEntries()) return;
  if (!requestGate_.Admit(AlternatesCreated)) return;
  if (MOpenApp* unit = alternates::CurrentUnit(Alternates, currentAlternate)) unit->RequestOpenApp();
}

void MOpenApp::OnAlternateLoaded() {
  alternates::MarkCurrent(Alternates, currentAlternate, &AlternateClass::Loaded, true);
}

void MOpenApp::OnAlternateFailed() {
  if (Alternates.empty()) return;
  alternates::MarkCurrent(Alternates, currentAlternate, &AlternateClass::Loaded, false);
  if (!isMainLoaded) currentAlternate = (currentAlternate + 1) % static_cast<int>(Alternates.size());
  RequestAlternate();
}

void MOpenApp::DestroyAlternates() {
  LumoManager* manager = LumoManager::Instance();
  if (!manager) return;
  for (size_t k = 1; k <= Alternates.size(); ++k) {
    std::string name = ID + "altoa" + std::to_string(k);
    for (const auto& unit : manager->OpenAppADS)
      if (unit && unit->ID == name) {
        unit->OpenAppCached = false;
        unit->appOpen.reset();
      }
  }
}

void MOpenApp::DestroyInstence() {
  OpenAppCached = false;
  appOpen.reset();
}

void MOpenApp::SubscribeOpenApp() {
  if (!appOpen) return;
  dismissedHandler_ = appOpen->OnDismissed().Add([this] { HandleAdDidDismissOpenApp(); });
  presentedHandler_ = appOpen->OnPresented().Add([this] { HandleAdDidPresentOpenApp(); });
  failedHandler_ = appOpen->OnFailedToPresent().Add(
      [this](const engine::ads::AdError& error) { HandleAdFailedToPresentOpenApp(error); });
}

void MOpenApp::UnsubscribeOpenApp() {
  if (!appOpen) return;
  appOpen->OnDismissed().Remove(dismissedHandler_);
  appOpen->OnPresented().Remove(presentedHandler_);
  appOpen->OnFailedToPresent().Remove(failedHandler_);
}

void MOpenApp::HandleAdDidDismissOpenApp() {
  Log("Closed app open ad");
  if (isAlternate) return;
  RequestOpenApp();
  OpenAppCached = false;
}

void MOpenApp::HandleAdFailedToPresentOpenApp(const engine::ads::AdError& error) {
  if (HasAlternateEntries()) {
    OpenAppCached = false;
    appOpen.reset();
    RequestAlternate();
  } else {
    RequestOpenApp();
  }
  Log("Failed to present the ad" + error.Message);
}

void MOpenApp::HandleAdDidPresentOpenApp() { Log("Displayed app open ad"); }
