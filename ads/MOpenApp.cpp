/*
 * Holds one app-open ad at a time and keeps replacing it, with a set of alternate units to fall
 * back on. RequestOpenApp starts a load, OnAdLoadCompleted swaps the new ad in and puts the event
 * handlers on it, and a dismissal in the main unit leads back to RequestOpenApp. The first request
 * of a unit with MultipleAlternates also starts AlternatesRoutine, which makes the alternates
 * after a short wait and lets rotation_ choose which one to ask. Handlers must come off an ad
 * before it is released, because UnsubscribeOpenApp needs the pointer that the release empties.
 */
#include "ads/MOpenApp.h"

#include "ads/AdUnitId.h"
#include "ads/LumoManager.h"
#include "ads/UnitManager.h"
#include "platform/ads/AdsSdk.h"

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

void MOpenApp::RequestOpenApp() {
  // An id that does not decode makes no request at all, and so starts no alternates either.
  std::optional<std::string> adUnitId = ResolveAdUnitId(AdUnitID, TestID);
  if (!adUnitId) return;
  // The held ad stays in appOpen until a new one arrives, but its events stop reaching this unit
  // from here on.
  if (OpenAppCached) UnsubscribeOpenApp();
  // The callback captures a bare this and may run long after this call, so it is wrapped by
  // alive_, which ends with the unit.
  engine::ads::Sdk().LoadAppOpen(*adUnitId, engine::ads::ScreenOrientation::LandscapeLeft,
                                 engine::ads::AdRequest{},
                                 alive_.Guard([this](std::unique_ptr<engine::ads::AppOpenAd> ad,
                                                     std::optional<engine::ads::AdError> error) {
                                   OnAdLoadCompleted(std::move(ad), std::move(error));
                                 }));
  if (MultipleAlternates && !AlternatesCreated) {
    // Set before the routine starts, so that another request during its 1.5 s wait does not make a
    // second set.
    AlternatesCreated = true;
    CreateAlternates();
  }
}

void MOpenApp::OnAdLoadCompleted(std::unique_ptr<engine::ads::AppOpenAd> ad,
                                 std::optional<engine::ads::AdError> error) {
  // A failed load changes nothing: the ad held before, its flag and the alternates stay as they
  // are.
  if (error || !ad) return;
  OpenAppCached = true;
  // SubscribeOpenApp overwrites the three saved ids, so an old ad still on screen would keep
  // calling this unit with no id left to remove its handlers by.
  if (appOpen) UnsubscribeOpenApp();
  released_.Release(appOpen);
  appOpen = std::move(ad);
  SubscribeOpenApp();
  if (MultipleAlternates) DestroyAlternates();
  LumoManager* manager = LumoManager::Instance();
  if (manager && manager->ShowOpenAppOnStart) {
    // The flag is shared through the manager; once it is cleared, later loads in this or another
    // unit do not show themselves.
    manager->ShowOpenAppOnStart = false;
    ShowOpenApp();
  }
  LogToConsole("OpenAppAd -> Loaded");
}

void MOpenApp::ShowOpenApp() {
  if (appOpen) appOpen->Show();
}

void MOpenApp::CreateAlternates() { StartRoutine(AlternatesRoutine()); }

engine::Routine MOpenApp::AlternatesRoutine() {
  co_await engine::Wait(kAlternatesDelaySeconds);
  // Looked up after the wait, since the manager may have gone in the meantime.
  LumoManager* manager = LumoManager::Instance();
  if (!manager) co_return;
  // Older units of the same name are left as they are.
  alternates::MakeUnits(*this, manager->gameObject(), manager->OpenAppADS,
                        {.infix = "altoa",
                         .loaded = &MOpenApp::OnLoaded,
                         .failed = &MOpenApp::OnFailedToLoad,
                         .entryLoaded = &AlternateClass::Loaded,
                         .replaceOld = false});
  if (rotation_.UnitsMade()) RequestAlternate();
}

void MOpenApp::RequestAlternate() {
  if (MOpenApp* unit = rotation_.Due(Alternates, MultipleAlternates, AlternatesCreated))
    unit->RequestOpenApp();
}

void MOpenApp::OnAlternateLoaded() { rotation_.Loaded(Alternates); }

// An app-open unit never gives up: after the last alternate the first is asked again.
void MOpenApp::OnAlternateFailed() {
  rotation_.Failed(Alternates);
  RequestAlternate();
}

// Found by name; the rotation keeps its place. The ads are dropped, those on screen once they
// have closed: an advert the player is looking at is never taken off the screen.
void MOpenApp::DestroyAlternates() {
  LumoManager* manager = LumoManager::Instance();
  if (!manager) return;
  // Numbers start at 1: with ID "RWINT1" and two entries the names are RWINT1altoa1 and
  // RWINT1altoa2. Every unit with a matching name is dropped, not just the first.
  for (size_t k = 1; k <= Alternates.size(); ++k) {
    std::string name = ID + "altoa" + std::to_string(k);
    for (const auto& unit : manager->OpenAppADS)
      if (unit && unit->ID == name) unit->DestroyInstence();
  }
}

void MOpenApp::DestroyInstence() {
  OpenAppCached = false;
  if (appOpen) UnsubscribeOpenApp();
  released_.Release(appOpen);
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
  LogToConsole("Closed app open ad");
  if (isAlternate) return;
  // Called while OpenAppCached is still true, so that the handlers come off the ad that has just
  // closed. Clearing the flag afterwards makes IsLoaded false although appOpen still holds that
  // ad.
  RequestOpenApp();
  OpenAppCached = false;
}

void MOpenApp::HandleAdFailedToPresentOpenApp(const engine::ads::AdError& error) {
  // With alternates, the main ad is dropped and the rotation picks who is asked. Without them the
  // unit asks for itself and keeps the old ad until a new one replaces it.
  if (HasAlternateEntries()) {
    DestroyInstence();
    RequestAlternate();
  } else {
    RequestOpenApp();
  }
  LogToConsole("Failed to present the ad" + error.Message);
}

void MOpenApp::HandleAdDidPresentOpenApp() { LogToConsole("Displayed app open ad"); }
