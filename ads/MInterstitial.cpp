#include "ads/MInterstitial.h"

#include "ads/AdUnitId.h"
#include "ads/AlternateUnits.h"
#include "ads/LumoManager.h"
#include "ads/RequestsManager.h"
#include "ads/UnitManager.h"
#include "platform/ads/AdsSdk.h"

void MInterstitial::Describe(engine::TypeBuilder<MInterstitial>& t) {
  t.Field("ID", &MInterstitial::ID)
      .Field("AdUnitID", &MInterstitial::AdUnitID)
      .Field("MultipleAlternates", &MInterstitial::MultipleAlternates)
      .Field("Alternates", &MInterstitial::Alternates)
      .Field("isAlternate", &MInterstitial::isAlternate)
      .Field("OnLoaded", &MInterstitial::OnLoaded)
      .Field("OnFailedToLoad", &MInterstitial::OnFailedToLoad)
      .Op("RequestInterstitial", &MInterstitial::RequestInterstitial)
      .Op("Show", &MInterstitial::Show)
      .Op("CreateAlternates", &MInterstitial::CreateAlternates)
      .Op("RequestAlternate", &MInterstitial::RequestAlternate)
      .Op("OnAlternateLoaded", &MInterstitial::OnAlternateLoaded)
      .Op("OnAlternateFailed", &MInterstitial::OnAlternateFailed)
      .Op("DestroyAlternates", &MInterstitial::DestroyAlternates)
      .Op("DestroyInstence", &MInterstitial::DestroyInstence);
}

bool MInterstitial::IsLoaded() const { return interstitial && interstitial->IsLoaded(); }

void MInterstitial::RequestInterstitial() {
  // An id that does not decode makes no request at all, and so starts no alternates either.
  std::optional<std::string> adUnitId = ResolveAdUnitId(AdUnitID, InterstitialID);
  if (!adUnitId) return;
  if (interstitial) UnsubscribeInterstitial();
  // The old object is let go of rather than kept: this unit owns it and nothing else would ever
  // destroy it. One still on screen plays out first.
  released_.Release(interstitial);
  interstitial = engine::ads::Sdk().CreateInterstitial(*adUnitId);
  SubscribeInterstitial();
  interstitial->Load(engine::ads::AdRequest{});
  if (MultipleAlternates && !AlternatesCreated) {
    AlternatesCreated = true;
    CreateAlternates();
  }
}

void MInterstitial::Show() {
  if (interstitial) interstitial->Show();
}

void MInterstitial::CreateAlternates() { StartRoutine(AlternatesRoutine()); }

engine::Routine MInterstitial::AlternatesRoutine() {
  // Never inside the request: the alternates are made on a later frame.
  co_await engine::NextFrame();
  LumoManager* manager = LumoManager::Instance();
  if (!manager) co_return;
  alternates::MakeUnits(*this, manager->gameObject(), manager->InterstitialADS,
                        {.infix = "altint",
                         .loaded = &MInterstitial::OnLoaded,
                         .failed = &MInterstitial::OnFailedToLoad,
                         .entryLoaded = &AlternateClass::Loaded,
                         .replaceOld = true});
  if (rotation_.UnitsMade()) RequestAlternate();
}

void MInterstitial::RequestAlternate() {
  if (MInterstitial* unit = rotation_.Due(Alternates, MultipleAlternates, AlternatesCreated))
    unit->RequestInterstitial();
}

void MInterstitial::OnAlternateLoaded() { rotation_.Loaded(Alternates); }

// Once the main unit has loaded, a failing alternate moves nothing; otherwise the next one is
// tried, and a whole failed pass is retried after the scheduler's delay.
void MInterstitial::OnAlternateFailed() {
  alternates::NextOrRetryLater(*this, rotation_.Failed(Alternates), [] {
    if (RequestsManager* scheduler = AdScheduler()) scheduler->ReRequestINT();
  });
}

// The alternate units stay; their ads go, those on screen once they have closed.
void MInterstitial::DestroyAlternates() {
  alternates::DropAlternateAds(Alternates);
  rotation_.Restart();
}

void MInterstitial::DestroyInstence() {
  if (interstitial) UnsubscribeInterstitial();
  released_.Release(interstitial);
}

void MInterstitial::SubscribeInterstitial() {
  if (!interstitial) return;
  loadedHandler_ = interstitial->OnLoaded().Add([this] { HandleInterstitialLoaded(); });
  failedHandler_ = interstitial->OnFailedToLoad().Add(
      [this](const engine::ads::AdError&) { HandleInterstitialFailedToLoad(); });
  closedHandler_ = interstitial->OnClosed().Add([this] { HandleInterstitialClosed(); });
}

void MInterstitial::UnsubscribeInterstitial() {
  if (!interstitial) return;
  interstitial->OnLoaded().Remove(loadedHandler_);
  interstitial->OnFailedToLoad().Remove(failedHandler_);
  interstitial->OnClosed().Remove(closedHandler_);
}

void MInterstitial::OnDestroy() { interstitial.reset(); }

void MInterstitial::HandleInterstitialLoaded() {
  if (RequestsManager* scheduler = AdScheduler()) scheduler->HandleInterstitialLoaded(ID, isAlternate);
  if (MultipleAlternates) {
    rotation_.SetMainLoaded(true);
    DestroyAlternates();
  }
  if (isAlternate) OnLoaded.Invoke();
  LogToConsole("Inter id=" + ID + " Ready");
}

void MInterstitial::HandleInterstitialFailedToLoad() {
  RequestsManager* scheduler = AdScheduler();
  if (scheduler) scheduler->HandleInterstitialFailedToLoad(ID, isAlternate);
  if (MultipleAlternates) RequestAlternate();
  // A main unit with nothing to fall back on ends its (empty) pass at once, so that the delayed
  // retry still comes: nothing else would ever request it again after one failure.
  if (!isAlternate && !HasAlternateEntries() && scheduler) scheduler->ReRequestINT();
  if (isAlternate) OnFailedToLoad.Invoke();
  if (interstitial) interstitial->Destroy();
  LogToConsole("Inter id=" + ID + " Load Failed");
}

void MInterstitial::HandleInterstitialClosed() {
  if (RequestsManager* scheduler = AdScheduler()) scheduler->HandleInterstitialClosed(ID, isAlternate);
  LogToConsole("Inter id=" + ID + " Closed");
}
