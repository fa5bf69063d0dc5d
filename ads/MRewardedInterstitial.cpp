#include "ads/MRewardedInterstitial.h"

#include "ads/AdUnitId.h"
#include "ads/LumoManager.h"
#include "ads/RequestsManager.h"
#include "ads/UnitManager.h"
#include "platform/ads/AdsSdk.h"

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

void MRewardedInterstitial::RequestRewardedInterstitial() {
  // An id that does not decode makes no request at all, and so starts no alternates either.
  std::optional<std::string> adUnitId = ResolveAdUnitId(AdUnitID, TestID);
  if (!adUnitId) return;
  if (rewardedInterstitialCached && rewardedInterstitial) UnsubscribeRewardedInterstitial();
  if (MultipleAlternates && !AlternatesCreated) {
    AlternatesCreated = true;
    CreateAlternates();
  }
  engine::ads::Sdk().LoadRewardedInterstitial(
      *adUnitId, engine::ads::AdRequest{},
      alive_.Guard([this](std::unique_ptr<engine::ads::RewardedInterstitialAd> ad,
                          std::optional<engine::ads::AdError> error) {
        OnAdLoadCompleted(std::move(ad), std::move(error));
      }));
}

void MRewardedInterstitial::OnAdLoadCompleted(std::unique_ptr<engine::ads::RewardedInterstitialAd> ad,
                                              std::optional<engine::ads::AdError> error) {
  if (error || !ad) {
    // A load error leaves the held ad, the flags and the rotation as they are, and writes no line.
    // But a unit left holding no ad has nothing to show and nothing that would request it again
    // for the rest of the run, so the format's delayed retry is started, as for an interstitial.
    if (!rewardedInterstitial)
      if (RequestsManager* scheduler = AdScheduler()) scheduler->ReRequestINTRW();
    return;
  }
  rewardedInterstitialCached = true;
  if (rewardedInterstitial) UnsubscribeRewardedInterstitial();
  released_.Release(rewardedInterstitial);
  rewardedInterstitial = std::move(ad);
  if (RequestsManager* scheduler = AdScheduler()) scheduler->RewardedInterstitialLoaded(ID, isAlternate);
  if (MultipleAlternates) {
    rotation_.SetMainLoaded(true);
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
    LogToConsole("Rewarded ad is not ready yet.");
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
  if (rotation_.UnitsMade()) RequestAlternate();
}

void MRewardedInterstitial::RequestAlternate() {
  if (MRewardedInterstitial* unit = rotation_.Due(Alternates, MultipleAlternates, AlternatesCreated))
    unit->RequestRewardedInterstitial();
}

void MRewardedInterstitial::OnAlternateLoaded() { rotation_.Loaded(Alternates); }

// As the interstitial's: a whole failed pass is retried after the scheduler's delay.
void MRewardedInterstitial::OnAlternateFailed() {
  alternates::NextOrRetryLater(*this, rotation_.Failed(Alternates), [] {
    if (RequestsManager* scheduler = AdScheduler()) scheduler->ReRequestINTRW();
  });
}

// The alternates keep their cached flags; their ads go, those on screen once they have closed.
void MRewardedInterstitial::DestroyAlternates() {
  alternates::DropAlternateAds(Alternates);
  rotation_.Restart();
}

void MRewardedInterstitial::DestroyInstence() {
  if (rewardedInterstitial) UnsubscribeRewardedInterstitial();
  released_.Release(rewardedInterstitial);
}

void MRewardedInterstitial::SubscribeRewardedInterstitial() {
  if (!rewardedInterstitial) return;
  failedHandler_ = rewardedInterstitial->OnFailedToPresent().Add(
      [this](const engine::ads::AdError&) { HandleAdFailedToPresent(); });
  presentedHandler_ = rewardedInterstitial->OnPresented().Add([this] { HandleAdDidPresent(); });
  dismissedHandler_ = rewardedInterstitial->OnDismissed().Add([this] { HandleAdDidDismiss(); });
  paidHandler_ =
      rewardedInterstitial->OnPaid().Add([this](const engine::ads::AdValue&) { HandlePaidEvent(); });
}

void MRewardedInterstitial::UnsubscribeRewardedInterstitial() {
  if (!rewardedInterstitial) return;
  rewardedInterstitial->OnFailedToPresent().Remove(failedHandler_);
  rewardedInterstitial->OnPresented().Remove(presentedHandler_);
  rewardedInterstitial->OnDismissed().Remove(dismissedHandler_);
  rewardedInterstitial->OnPaid().Remove(paidHandler_);
}

void MRewardedInterstitial::OnDestroy() { rewardedInterstitial.reset(); }

void MRewardedInterstitial::HandleAdFailedToPresent() {
  LogToConsole("Rewarded interstitial ad has failed to present.");
  RequestsManager* scheduler = AdScheduler();
  if (scheduler) scheduler->RewardedInterstitialFailedToLoad(ID, isAlternate);
  if (isAlternate) {
    OnFailedToLoadAlt.Invoke();
    return;
  }
  OnFailedToLoad.Invoke();
  rotation_.SetMainLoaded(false);
  DestroyInstence();
  rewardedInterstitialCached = false;
  // With nothing to fall back on, the unit would hold no ad and nothing would request it again
  // for the rest of the run: the delayed retry comes instead, as after a failed pass.
  if (!HasAlternateEntries() && scheduler) scheduler->ReRequestINTRW();
}

void MRewardedInterstitial::HandleAdDidPresent() { LogToConsole("Rewarded interstitial ad has presented."); }

void MRewardedInterstitial::HandleAdDidDismiss() {
  if (RequestsManager* scheduler = AdScheduler()) scheduler->RewardedInterstitialDidDismiss(ID, isAlternate);
  LogToConsole("Rewarded interstitial ad has dismissed presentation.");
}

void MRewardedInterstitial::HandlePaidEvent() {
  LogToConsole("Rewarded interstitial ad has received a paid event.");
}
