/*
 * Holds the state machine behind an ad object. Operations from the owner update the flags and go
 * on to the backend; signals from the SDK come back through PostSignal and the main-thread queue
 * to Raise, which updates the flags before it runs handlers. Destruction is final: later
 * operations are only reported as ignored, and later signals are dropped.
 */
#include "platform/ads/AdCore.h"

#include <utility>

#include "platform/core/MainThreadQueue.h"

namespace engine::ads {

std::string_view ToString(AdSignal signal) {
  switch (signal) {
    case AdSignal::Loaded: return "loaded";
    case AdSignal::FailedToLoad: return "failed_to_load";
    case AdSignal::Opened: return "opened";
    case AdSignal::Closed: return "closed";
    case AdSignal::FailedToShow: return "failed_to_show";
    case AdSignal::EarnedReward: return "earned_reward";
    case AdSignal::Paid: return "paid";
  }
  return "unknown";
}

AdCore::AdCore(std::shared_ptr<AdBackend> backend, AdId id, AdFormat format, std::string adUnitId)
    : backend_(std::move(backend)), id_(id), format_(format), adUnitId_(std::move(adUnitId)) {}

std::shared_ptr<AdCore> MakeAdCore(std::shared_ptr<AdBackend> backend, AdId id, AdFormat format,
                                   std::string adUnitId) {
  return std::make_shared<AdCore>(std::move(backend), id, format, std::move(adUnitId));
}

// Yields null unless a shared_ptr owns the object, which is why ads are made through MakeAdCore.
std::shared_ptr<AdCore> AdCore::Self() { return weak_from_this().lock(); }

void AdCore::Load(const AdRequest& request) {
  if (destroyed_) return backend_->Ignored(*this, "load");
  // A reload gives up the advert already held; the ad counts as loaded again only when the Loaded
  // signal arrives.
  loaded_ = false;
  backend_->Load(Self(), request);
}

void AdCore::Show() {
  if (destroyed_) return backend_->Ignored(*this, "show");
  if (format_ == AdFormat::Banner) {
    // A banner keeps loaded_, so it can be hidden and shown again without another load.
    Visible = true;
    return backend_->Show(Self(), loaded_);
  }
  // A full-screen advert is used up by showing it.
  bool wasLoaded = loaded_;
  loaded_ = false;
  // Showing without a loaded advert still reaches the backend but never counts as on screen, so a
  // later failure raises OnFailedToShow without OnLeftScreen.
  if (wasLoaded) onScreen_ = true;
  backend_->Show(Self(), wasLoaded);
}

void AdCore::Hide() {
  if (destroyed_) return backend_->Ignored(*this, "hide");
  Visible = false;
  backend_->Hide(Self());
}

void AdCore::Destroy() {
  if (destroyed_) return;
  // Set before anything else, so a repeated call returns early and a Raise already under way stops
  // after its current handler.
  destroyed_ = true;
  loaded_ = false;
  onScreen_ = false;
  Visible = false;
  RewardCallback = nullptr;
  // Clearing the lists also stops handlers still waiting in a running raise, since AdEvent checks
  // that each one is still registered.
  OnLoaded.Clear();
  OnFailedToLoad.Clear();
  OnOpened.Clear();
  OnClosed.Clear();
  OnFailedToShow.Clear();
  OnEarnedReward.Clear();
  OnPaid.Clear();
  OnLeftScreen.Clear();
  backend_->Destroyed(*this);
}

void AdCore::Raise(const AdSignalData& data) {
  if (destroyed_) return;
  switch (data.Signal) {
    case AdSignal::Loaded:
      loaded_ = true;
      OnLoaded.Raise();
      break;
    case AdSignal::FailedToLoad:
      loaded_ = false;
      OnFailedToLoad.Raise(data.Error);
      break;
    case AdSignal::Opened: OnOpened.Raise(); break;
    case AdSignal::Closed:
    case AdSignal::FailedToShow: {
      // Off screen before the handlers run, so that one letting go of the ad destroys it at once.
      const bool wasOnScreen = std::exchange(onScreen_, false);
      if (data.Signal == AdSignal::Closed)
        OnClosed.Raise();
      else
        OnFailedToShow.Raise(data.Error);
      // A handler of the event above may have destroyed the ad, in which case nothing more is
      // raised.
      if (wasOnScreen && !destroyed_) OnLeftScreen.Raise();
      break;
    }
    case AdSignal::EarnedReward: {
      OnEarnedReward.Raise(data.EarnedReward);
      // Copied: the callback may replace or destroy what holds it.
      auto callback = RewardCallback;
      // Runs after the event's handlers. If one of them destroyed the ad, RewardCallback is
      // already null.
      if (callback && !destroyed_) callback(data.EarnedReward);
      break;
    }
    case AdSignal::Paid: OnPaid.Raise(data.Value); break;
  }
}

void PostSignal(std::weak_ptr<AdCore> ad, AdSignalData data) {
  MainThread().Post([ad = std::move(ad), data = std::move(data)] {
    // Held for the whole raise, so a handler may let go of the ad object safely.
    if (auto core = ad.lock()) core->Raise(data);
  });
}

}  // namespace engine::ads
