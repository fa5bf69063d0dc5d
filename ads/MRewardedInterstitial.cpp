#include "ads/MRewardedInterstitial.h"

#include "ads/AdUnitId.h"
#include "ads/LumoManager.h"
#include "ads/RequestsManager.h"
#include "platform/ads/AdsSdk.h"

void MRewardedInterstitial::AlternateClass::Describe(engine::FieldsBuilder<AlternateClass>& b) {
  b.Field("ID", &AlternateClass::ID)
      .Field("AdUnitID", &AlternateClass::AdUnitID)
      .Field("instence", &AlternateClass::instence)
      .Field("Loaded", &AlternateClass::Loaded);
}

void MRewardedInterstitial::Describe(engine::TypeBuilder<MRewardedInterstitial>& t) {
  t.Field("ID", &MRewardedInterstitial::ID)
      .Field("AdUnitID", &MRewardedInterstitial::AdUnitID)
      .Field("MultipleAlternates", &MRewardedInterstitial::MultipleAlternates)
      .Field("Alternates", &MRewardedInterstitial::Alternates)
      .Field("isAlternate", &MRewardedInterstitial::isAlternate)
      .Field("OnLoaded", &MRewardedInterstitial::OnLoaded)
      .Field("OnFailedToLoad", &MRewardedInterstitial::OnFailedToLoad)
      .Field("OnLoadedAlt", &MRewardedInterstitial::OnLoadedAlt)
      .Field("OnFailedToLoadAlt", &MRewardedInterstitial::OnFailedToLoadAlt)
      .Op("RequestRewardedInterstitial", &MRewardedInterstitial::RequestRewardedInterstitial)
      .Op("Show", &MRewardedInterstitial::Show)
      .Op("CreateAlternates", &MRewardedInterstitial::CreateAlternates)
      .Op("RequestAlternate", &MRewardedInterstitial::RequestAlternate)
      .Op("OnAlternateLoaded", &MRewardedInterstitial::OnAlternateLoaded)
      .Op("OnAlternateFailed", &MRewardedInterstitial::OnAlternateFailed)
      .Op("DestroyAlternates", &MRewardedInterstitial::DestroyAlternates)
      .Op("DestroyInstence", &MRewardedInterstitial::DestroyInstence);
}

static void Log(const std::string& line) {
  if (LumoManager* manager = LumoManager::Instance()) manager->printx(line);
}

static RequestsManager* Scheduler() {
  LumoManager* manager = LumoManager::Instance();
  return manager ? manager->requestsManager.Get() : nullptr;
}

void MRewardedInterstitial::RequestRewardedInterstitial() {
  std::optional<std::string> adUnitId = ResolveAdUnitId(AdUnitID, TestID);
  if (rewardedInterstitialCached && rewardedInterstitial) UnsubscribeRewardedInterstitial();
  if (MultipleAlternates && !AlternatesCreated) {
    AlternatesCreated = true;
    CreateAlternates();
  }
  if (!adUnitId) return;
  engine::ads::Sdk().LoadRewardedInterstitial(
      *adUnitId, engine::ads::AdRequest{},
      alive_.Guard([this](std::unique_ptr<engine::ads::RewardedInterstitialAd> ad,
                          std::optional<engine::ads::AdError> error) {
        OnAdLoadCompleted(std::move(ad), std::move(error));
      }));
}

void MRewardedInterstitial::OnAdLoadCompleted(std::unique_ptr<engine::ads::RewardedInterstitialAd> ad,
                                              std::optional<engine::ads::AdError> error) {
  if (error || !ad) return;
  rewardedInterstitialCached = true;
  rewardedInterstitial = std::move(ad);
  if (RequestsManager* scheduler = Scheduler()) scheduler->RewardedInterstitialLoaded(ID, isAlternate);
  if (MultipleAlternates) {
    isMainLoaded = true;
    DestroyAlternates();
  }
  SubscribeRewardedInterstitial();
  if (isAlternate)
    OnLoadedAlt.Invoke();
  else
    OnLoaded.Invoke();
}

void MRewardedInterstitial::Show() {
  if (!rewardedInterstitial) {
    Log("Rewarded ad is not ready yet.");
    return;
  }
  // One callback for every unit; the reward itself is paid on dismissal.
  static const std::function<void(const engine::ads::Reward&)> onUserEarnedReward =
      [](const engine::ads::Reward&) { engine::ads::Sdk().RunOnMainThread([] {}); };
  rewardedInterstitial->Show(onUserEarnedReward);
}

void MRewardedInterstitial::CreateAlternates() { StartRoutine(AlternatesRoutine()); }

engine::Routine MRewardedInterstitial::AlternatesRoutine() {
  co_await engine::Wait(kAlternatesDelaySeconds);
  LumoManager* manager = LumoManager::Instance();
  if (!manager) co_return;
  alternates::MakeUnits(*this, manager->gameObject(), manager->RewardedInterstitialADS,
                        {.infix = "altri",
                         .loaded = &MRewardedInterstitial::OnLoadedAlt,
                         .failed = &MRewardedInterstitial::OnFailedToLoadAlt,
                         .entryLoaded = &AlternateClass::Loaded,
                         .replaceOld = true});
  if (requestGate_.Open()) RequestAlternate();
}

void MRewardedInterstitial::RequestAlternate() {
  if (!HasAlternateEntries()) return;
  if (!requestGate_.Admit(AlternatesCreated)) return;
  if (MRewardedInterstitial* unit = alternates::CurrentUnit(Alternates, currentAlternate))
    unit->RequestRewardedInterstitial();
}

void MRewardedInterstitial::OnAlternateLoaded() {
  alternates::MarkCurrent(Alternates, currentAlternate, &AlternateClass::Loaded, true);
}

void MRewardedInterstitial::OnAlternateFailed() {
  if (Alternates.empty()) return;
  alternates::MarkCurrent(Alternates, currentAlternate, &AlternateClass::Loaded, false);
  if (isMainLoaded) return;
  currentAlternate = (currentAlternate + 1) % static_cast<int>(Alternates.size());
  if (currentAlternate != 0) {
    RequestAlternate();
    return;
  }
  DestroyAlternates();
  if (RequestsManager* scheduler = Scheduler()) scheduler->ReRequestINTRW();
}

void MRewardedInterstitial::DestroyAlternates() {
  for (AlternateClass& entry : Alternates)
    if (MRewardedInterstitial* unit = entry.instence.Get()) unit->rewardedInterstitial.reset();
  currentAlternate = 0;
}

void MRewardedInterstitial::DestroyInstence() { rewardedInterstitial.reset(); }

void MRewardedInterstitial::SubscribeRewardedInterstitial() {
  if (!rewardedInterstitial) return;
  failedHandler_ = rewardedInterstitial->OnFailedToPresent().Add(
      [this](const engine::ads::AdError&) { HandleAdFailedToPresent(); });
  presentedHandler_ = rewardedInterstitial->OnPresented().Add([this] { HandleAdDidPresent(); });
  dismissedHandler_ = rewardedInterstitial->OnDismissed().Add([this] { HandleAdDidDismiss(); });
  paidHandler_ = rewardedInterstitial->OnPaid().Add([this](const engine::ads::AdValue&) { HandlePaidEvent(); });
}

void MRewardedInterstitial::UnsubscribeRewardedInterstitial() {
  if (!rewardedInterstitial) return;
  rewardedInterstitial->OnFailedToPresent().Remove(failedHandler_);
  rewardedInterstitial->OnPresented().Remove(presentedHandler_);
  rewardedInterstitial->OnDismissed().Remove(dismissedHandler_);
  rewardedInterstitial->OnPaid().Remove(paidHandler_);
}

void MRewardedInterstitial::OnDestroy() { DestroyInstence(); }

void MRewardedInterstitial::HandleAdFailedToPresent() {
  Log("Rewarded interstitial ad has failed to present.");
  RequestsManager* scheduler = Scheduler();
  if (scheduler) scheduler->RewardedInterstitialFailedToLoad(ID, isAlternate);
  if (isAlternate) {
    OnFailedToLoadAlt.Invoke();
    return;
  }
  OnFailedToLoad.Invoke();
  isMainLoaded = false;
  rewardedInterstitial.reset();
  rewardedInterstitialCached = false;
  // With nothing to fall back on, the unit would hold no ad for the rest of the run.
  if (!HasAlternateEntries() && scheduler) scheduler->ReRequestINTRW();
}

void MRewardedInterstitial::HandleAdDidPresent() { Log("Rewarded interstitial ad has presented."); }

void MRewardedInterstitial::HandleAdDidDismiss() {
  if (RequestsManager* scheduler = Scheduler()) scheduler->RewardedInterstitialDidDismiss(ID, isAlternate);
  Log("Rewarded interstitial ad has dismissed presentation.");
}

void MRewardedInterstitial::HandlePaidEvent() { Log("Rewarded interstitial ad has received a paid event."); }
