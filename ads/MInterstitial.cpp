#include "ads/MInterstitial.h"

#include "ads/AdUnitId.h"
#include "ads/AlternateUnits.h"
#include "ads/LumoManager.h"
#include "ads/RequestsManager.h"
#include "platform/ads/AdsSdk.h"

void MInterstitial::AlternateClass::Describe(engine::FieldsBuilder<AlternateClass>& b) {
  b.Field("ID", &AlternateClass::ID)
      .Field("AdUnitID", &AlternateClass::AdUnitID)
      .Field("instence", &AlternateClass::instence)
      .Field("Loaded", &AlternateClass::Loaded);
}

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

static void Log(const std::string& line) {
  if (LumoManager* manager = LumoManager::Instance()) manager->printx(line);
}

static RequestsManager* Scheduler() {
  LumoManager* manager = LumoManager::Instance();
  return manager ? manager->requestsManager.Get() : nullptr;
}

bool MInterstitial::IsLoaded() const { return interstitial && interstitial->IsLoaded(); }

void MInterstitial::RequestInterstitial() {
  if (std::optional<std::string> adUnitId = ResolveAdUnitId(AdUnitID, InterstitialID)) {
    if (interstitial) UnsubscribeInterstitial();
    // Replacing the held object destroys the old one: this unit owns it and nothing else holds it.
    interstitial = engine::ads::Sdk().CreateInterstitial(*adUnitId);
    SubscribeInterstitial();
    interstitial->Load(engine::ads::AdRequest{});
  }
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
  if (requestGate_.Open()) RequestAlternate();
}

void MInterstitial::RequestAlternate() {
  if (!HasAlternateEntries()) return;
  if (!requestGate_.Admit(AlternatesCreated)) return;
  if (MInterstitial* unit = alternates::CurrentUnit(Alternates, currentAlternate)) unit->RequestInterstitial();
}

void MInterstitial::OnAlternateLoaded() {
  alternates::MarkCurrent(Alternates, currentAlternate, &AlternateClass::Loaded, true);
}

void MInterstitial::OnAlternateFailed() {
  if (Alternates.empty()) return;
  alternates::MarkCurrent(Alternates, currentAlternate, &AlternateClass::Loaded, false);
  if (isMainLoaded) return;
  currentAlternate = (currentAlternate + 1) % static_cast<int>(Alternates.size());
  if (currentAlternate != 0) {
    RequestAlternate();
    return;
  }
  DestroyAlternates();
  if (RequestsManager* scheduler = Scheduler()) scheduler->ReRequestINT();
}

void MInterstitial::DestroyAlternates() {
  for (AlternateClass& entry : Alternates)
    if (MInterstitial* unit = entry.instence.Get())
      if (unit->interstitial) unit->interstitial->Destroy();
  currentAlternate = 0;
}

void MInterstitial::DestroyInstence() {
  if (interstitial) interstitial->Destroy();
}

void MInterstitial::SubscribeInterstitial() {
  if (!interstitial) return;
  loadedHandler_ = interstitial->OnLoaded().Add([this] { HandleInterstitialLoaded(); });
  failedHandler_ = interstitial->OnFailedToLoad().Add([this](const engine::ads::AdError&) {
    HandleInterstitialFailedToLoad();
  });
  closedHandler_ = interstitial->OnClosed().Add([this] { HandleInterstitialClosed(); });
}

void MInterstitial::UnsubscribeInterstitial() {
  if (!interstitial) return;
  interstitial->OnLoaded().Remove(loadedHandler_);
  interstitial->OnFailedToLoad().Remove(failedHandler_);
  interstitial->OnClosed().Remove(closedHandler_);
}

void MInterstitial::OnDestroy() { DestroyInstence(); }

void MInterstitial::HandleInterstitialLoaded() {
  if (RequestsManager* scheduler = Scheduler()) scheduler->HandleInterstitialLoaded(ID, isAlternate);
  if (MultipleAlternates) {
    isMainLoaded = true;
    DestroyAlternates();
  }
  if (isAlternate) OnLoaded.Invoke();
  Log("Inter id=" + ID + " Ready");
}

void MInterstitial::HandleInterstitialFailedToLoad() {
  RequestsManager* scheduler = Scheduler();
  if (scheduler) scheduler->HandleInterstitialFailedToLoad(ID, isAlternate);
  if (MultipleAlternates) RequestAlternate();
  // A main unit with nothing to fall back on ends its (empty) pass at once, so that the delayed
  // retry still comes; otherwise it would never be requested again after one failure.
  if (!isAlternate && !HasAlternateEntries() && scheduler) scheduler->ReRequestINT();
  if (isAlternate) OnFailedToLoad.Invoke();
  if (interstitial) interstitial->Destroy();
  Log("Inter id=" + ID + " Load Failed");
}

void MInterstitial::HandleInterstitialClosed() {
  if (RequestsManager* scheduler = Scheduler()) scheduler->HandleInterstitialClosed(ID, isAlternate);
  Log("Inter id=" + ID + " Closed");
}
