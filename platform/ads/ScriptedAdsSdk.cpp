/*
 * Plays an ads SDK in memory, driven by its caller. Calls are recorded as text, loads wait in a
 * queue until they are filled or failed, and the other signals are sent by hand. Operations on an
 * ad object pass through its AdCore into the shared State, which is the backend of the ads it
 * makes. Answers go the other way through the main-thread queue, so that queue has to run before
 * handlers or completions see them.
 */
#include "platform/ads/ScriptedAdsSdk.h"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

#include "platform/core/MainThreadQueue.h"

namespace engine::ads {
namespace {

// Builds the start of a record, such as "banner.load".
std::string Prefix(AdFormat format, std::string_view operation) {
  return std::string(ToString(format)) + "." + std::string(operation);
}

}  // namespace

// Each core holds this State strongly as its backend, so it outlives the SDK object while an ad is
// still held. It refers to the cores weakly in return, which avoids an ownership cycle and leaves
// an ad's lifetime to its owner.
class ScriptedAdsSdk::State : public AdBackend, public std::enable_shared_from_this<ScriptedAdsSdk::State> {
 public:
  // Entries stay in the list after their ad is destroyed, so its history can still be queried.
  struct Entry {
    ScriptedAd info;
    std::weak_ptr<AdCore> core;
    // Value of showCounter at the latest show; 0 means never shown.
    std::uint64_t lastShown = 0;
  };

  // A load not yet answered. Loads of ad objects keep the object; the other formats keep what
  // makes and hands over the ad once the answer is known.
  struct PendingLoad {
    AdFormat format;
    std::string adUnitId;
    // Empty for formats whose ad is made only when the load is answered.
    std::weak_ptr<AdCore> core;
    // Stays 0 for those formats. Real ids start at 1, so removing loads by ad id never touches
    // them.
    AdId ad = 0;
    // When set, Answer calls this instead of posting a signal to core.
    std::function<void(std::optional<AdError>)> complete;
  };

  std::vector<ScriptedCall> calls;
  std::vector<Entry> ads;
  // Oldest first, across all ad units.
  std::deque<PendingLoad> pending;
  // The transparent comparator lets LastRequest look up a string_view without building a string.
  std::map<std::string, RecordedRequest, std::less<>> lastRequests;
  RequestConfiguration configuration;
  AdId lastId = 0;
  std::uint64_t showCounter = 0;
  bool autoFill = false;

  void Record(std::string text, AdId ad = 0, std::optional<RecordedRequest> request = std::nullopt) {
    calls.push_back({std::move(text), ad, std::move(request)});
  }

  // Copies the configuration in force now, so a later change does not alter requests already
  // recorded. For each ad unit only the newest request is kept in lastRequests.
  RecordedRequest Stamp(const std::string& adUnitId, const AdRequest& request) {
    RecordedRequest recorded{request, configuration};
    lastRequests[adUnitId] = recorded;
    return recorded;
  }

  // The pointer leads into the ads vector and becomes invalid when MakeCore adds an entry, so
  // don't keep it across a creation.
  Entry* Find(AdId id) {
    for (auto& entry : ads)
      if (entry.info.Id == id) return &entry;
    return nullptr;
  }

  // The new entry is left at ads.back(), where the callers go on to fill in its placement or load
  // count.
  std::shared_ptr<AdCore> MakeCore(AdFormat format, const std::string& adUnitId) {
    auto core = MakeAdCore(shared_from_this(), ++lastId, format, adUnitId);
    Entry entry;
    entry.info.Id = core->Id();
    entry.info.Format = format;
    entry.info.AdUnitId = adUnitId;
    entry.core = core;
    ads.push_back(std::move(entry));
    return core;
  }

  // Combines the stored counters with the live state of the core. Once the core is gone, the ad
  // counts as neither loaded nor visible, and its placement is the one stored at creation.
  ScriptedAd Snapshot(const Entry& entry) const {
    ScriptedAd info = entry.info;
    if (auto core = entry.core.lock()) {
      info.Loaded = core->Loaded();
      // Visible starts out true for every format, so the format is checked too. A banner counts as
      // visible even before it has loaded.
      info.Visible = info.Format == AdFormat::Banner && core->Visible && !core->Destroyed();
      info.Placement = core->Placement;
    } else {
      info.Loaded = false;
      info.Visible = false;
    }
    return info;
  }

  // AdBackend
  void Load(const std::shared_ptr<AdCore>& ad, const AdRequest& request) override {
    Record(Prefix(ad->Format(), "load") + " " + ad->AdUnitId(), ad->Id(), Stamp(ad->AdUnitId(), request));
    if (Entry* entry = Find(ad->Id())) entry->info.Loads++;
    // A new load replaces the unanswered one of the same ad: two loads in a row count as 2 in
    // Loads but leave one answer to give.
    std::erase_if(pending, [&](const PendingLoad& p) { return p.ad == ad->Id(); });
    pending.push_back({ad->Format(), ad->AdUnitId(), ad, ad->Id(), nullptr});
    // The load just pushed is the last element. Its signal is posted, so no handler runs inside
    // this call.
    if (autoFill) Answer(pending.size() - 1, std::nullopt);
  }

  // Counts the show whether or not an advert was loaded, and sends no signal by itself; Opened or
  // FailedToShow has to be sent separately.
  void Show(const std::shared_ptr<AdCore>& ad, bool) override {
    Record(Prefix(ad->Format(), "show") + " " + ad->AdUnitId(), ad->Id());
    if (Entry* entry = Find(ad->Id())) {
      entry->info.Shows++;
      // Incremented before use, so the first show gets 1 and stays distinct from the 0 of an ad
      // never shown.
      entry->lastShown = ++showCounter;
    }
  }

  void Hide(const std::shared_ptr<AdCore>& ad) override {
    Record(Prefix(ad->Format(), "hide") + " " + ad->AdUnitId(), ad->Id());
  }

  void Destroyed(const AdCore& ad) override {
    Record(Prefix(ad.Format(), "destroy") + " " + ad.AdUnitId(), ad.Id());
    if (Entry* entry = Find(ad.Id())) entry->info.Destroyed = true;
    // An unanswered load goes with its ad, so a later FillLoad can't pick it and report success
    // for nothing.
    std::erase_if(pending, [&](const PendingLoad& p) { return p.ad == ad.Id(); });
  }

  void Ignored(const AdCore& ad, std::string_view operation) override {
    Record(Prefix(ad.Format(), operation) + " " + ad.AdUnitId() + " ignored: destroyed", ad.Id());
  }

  // Answers the pending load at `index` with a fill (no error) or a failure.
  void Answer(size_t index, std::optional<AdError> error) {
    // Taken out of the queue before it is answered, so a load is answered once. With loads A, B,
    // C, index 1 answers B and leaves A, C. The index must be below pending.size().
    PendingLoad load = std::move(pending[index]);
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
    if (load.complete) {
      load.complete(std::move(error));
      return;
    }
    AdSignalData data;
    data.Signal = error ? AdSignal::FailedToLoad : AdSignal::Loaded;
    if (error) data.Error = *error;
    // The core is held weakly: if the ad goes away before the queue runs, the answer is dropped.
    PostSignal(load.core, std::move(data));
  }

  // Returns false when no load of that unit is waiting. Erasing inside the loop is fine because it
  // returns straight after.
  bool AnswerOldest(std::string_view adUnitId, std::optional<AdError> error) {
    for (size_t i = 0; i < pending.size(); ++i)
      if (pending[i].adUnitId == adUnitId) {
        Answer(i, std::move(error));
        return true;
      }
    return false;
  }

  // Picks the live ad that a signal for this unit is meant for: the one shown last, else the
  // newest made. If ad 1 has lastShown 4, ad 2 has 7 and ad 3 has 0, ad 2 is chosen; had none been
  // shown, ad 3 would be. Null when no live ad has the unit id.
  Entry* Target(std::string_view adUnitId) {
    Entry* shown = nullptr;
    Entry* newest = nullptr;
    for (auto& entry : ads) {
      if (entry.info.AdUnitId != adUnitId || entry.info.Destroyed || entry.core.expired()) continue;
      newest = &entry;
      if (entry.lastShown > 0 && (!shown || entry.lastShown > shown->lastShown)) shown = &entry;
    }
    return shown ? shown : newest;
  }

  // Accepts null so that results of Find and Target can be passed straight in. True means the
  // signal was posted, not that a handler saw it: the ad may still be destroyed before the queue
  // runs.
  bool Send(Entry* entry, AdSignalData data) {
    if (!entry || entry->info.Destroyed || entry->core.expired()) return false;
    PostSignal(entry->core, std::move(data));
    return true;
  }
};

ScriptedAdsSdk::ScriptedAdsSdk() : state_(std::make_shared<State>()) {}
ScriptedAdsSdk::~ScriptedAdsSdk() = default;

void ScriptedAdsSdk::Initialize(std::function<void()> onComplete) {
  state_->Record("initialize");
  // Posted rather than called, so completion never arrives inside Initialize. An empty callback is
  // recorded but posts nothing.
  if (onComplete) MainThread().Post(std::move(onComplete));
}

void ScriptedAdsSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
  // Loads already recorded keep the copy they were stamped with.
  state_->configuration = configuration;
  state_->Record("request_configuration " + Describe(configuration));
}

RequestConfiguration ScriptedAdsSdk::GetRequestConfiguration() const { return state_->configuration; }

std::unique_ptr<BannerView> ScriptedAdsSdk::CreateBanner(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) {
  auto core = state_->MakeCore(AdFormat::Banner, adUnitId);
  core->Placement = {size, position, 0, 0};
  // MakeCore has just added this banner's entry at the back. The placement is copied there so that
  // it can still be reported once the core is gone.
  state_->ads.back().info.Placement = core->Placement;
  state_->Record(
      "banner.create " + adUnitId + " " + ToString(size) + " at " + std::string(ToString(position)),
      core->Id());
  // The view becomes the core's only strong owner, so letting go of the view ends the ad. The id
  // is read above, before core is moved from.
  return std::make_unique<BannerView>(std::move(core));
}

std::unique_ptr<BannerView> ScriptedAdsSdk::CreateBanner(const std::string& adUnitId, AdSize size, int x,
                                                         int y) {
  auto core = state_->MakeCore(AdFormat::Banner, adUnitId);
  // An empty position marks a banner placed by its coordinates.
  core->Placement = {size, std::nullopt, x, y};
  state_->ads.back().info.Placement = core->Placement;
  state_->Record("banner.create " + adUnitId + " " + ToString(size) + " at " + std::to_string(x) + "," +
                     std::to_string(y),
                 core->Id());
  return std::make_unique<BannerView>(std::move(core));
}

std::unique_ptr<InterstitialAd> ScriptedAdsSdk::CreateInterstitial(const std::string& adUnitId) {
  auto core = state_->MakeCore(AdFormat::Interstitial, adUnitId);
  // Creating the ad starts no load; that waits for Load on the returned object.
  state_->Record("interstitial.create " + adUnitId, core->Id());
  return std::make_unique<InterstitialAd>(std::move(core));
}

std::unique_ptr<RewardedAd> ScriptedAdsSdk::CreateRewarded(const std::string& adUnitId) {
  auto core = state_->MakeCore(AdFormat::Rewarded, adUnitId);
  state_->Record("rewarded.create " + adUnitId, core->Id());
  return std::make_unique<RewardedAd>(std::move(core));
}

namespace {

// The completion of a load that hands over a new ad: the ad is made when the answer is given, so
// a test can address it at once, and handed to the unit on the main thread.
template <typename Ad, typename Callback>
std::function<void(std::optional<AdError>)> HandOver(const std::shared_ptr<ScriptedAdsSdk::State>& state,
                                                     AdFormat format, std::string adUnitId,
                                                     Callback onLoaded) {
  // The closure is stored in this State's own pending queue, so a strong pointer would keep the
  // State alive through itself.
  std::weak_ptr<ScriptedAdsSdk::State> weak = state;
  return [weak, format, adUnitId = std::move(adUnitId),
          onLoaded = std::move(onLoaded)](std::optional<AdError> error) {
    auto state = weak.lock();
    // With the State gone, the answer is dropped and onLoaded is never called.
    if (!state) return;
    // Boxed so the posted closure can stay copyable; the unit takes the ad out of the box.
    auto box = std::make_shared<std::unique_ptr<Ad>>();
    if (!error) {
      auto core = state->MakeCore(format, adUnitId);
      // Raised directly instead of posted: no handler can be attached yet, and the ad must already
      // count as loaded when the unit receives it.
      core->Raise({AdSignal::Loaded, {}, {}, {}});
      // The load was recorded before this ad existed, so State::Load never counted it.
      state->ads.back().info.Loads = 1;
      *box = std::make_unique<Ad>(std::move(core));
    }
    // On failure the box holds null, and the unit gets a null ad with the error. On success the
    // error is empty. If onLoaded is empty, nobody takes the ad out and it is destroyed along with
    // the box.
    MainThread().Post([onLoaded, box, error] {
      if (onLoaded) onLoaded(std::move(*box), error);
    });
  };
}

}  // namespace

void ScriptedAdsSdk::LoadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                              RewardedInterstitialLoadCallback onLoaded) {
  // Recorded with ad id 0, as no ad exists yet. Unlike loads of an ad object, a second load of the
  // same unit doesn't replace the first: both wait and each gets its own answer.
  state_->Record("rewarded_interstitial.load " + adUnitId, 0, state_->Stamp(adUnitId, request));
  state_->pending.push_back({AdFormat::RewardedInterstitial,
                             adUnitId,
                             {},
                             0,
                             HandOver<RewardedInterstitialAd>(state_, AdFormat::RewardedInterstitial,
                                                              adUnitId, std::move(onLoaded))});
  // The ad is made here at once, but its completion still goes through the main-thread queue.
  if (state_->autoFill) state_->Answer(state_->pending.size() - 1, std::nullopt);
}

void ScriptedAdsSdk::LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation,
                                 const AdRequest& request, AppOpenLoadCallback onLoaded) {
  // The orientation appears only in the record, as in "app_open.load <unit> portrait"; the ad
  // itself doesn't carry it.
  state_->Record("app_open.load " + adUnitId + " " + std::string(ToString(orientation)), 0,
                 state_->Stamp(adUnitId, request));
  state_->pending.push_back({AdFormat::AppOpen,
                             adUnitId,
                             {},
                             0,
                             HandOver<AppOpenAd>(state_, AdFormat::AppOpen, adUnitId, std::move(onLoaded))});
  if (state_->autoFill) state_->Answer(state_->pending.size() - 1, std::nullopt);
}

void ScriptedAdsSdk::RunOnMainThread(std::function<void()> step) {
  state_->Record("main_thread.run");
  // An empty step leaves a record but is not queued.
  if (step) MainThread().Post(std::move(step));
}

// Refers to the live list, so it grows with later calls and empties on ClearCalls. Copy it to keep
// it.
const std::vector<ScriptedCall>& ScriptedAdsSdk::Calls() const { return state_->calls; }

// Every text starts with an empty prefix, so this returns them all.
std::vector<std::string> ScriptedAdsSdk::CallTexts() const { return CallTexts(""); }

// The prefix is matched as plain text: "rewarded." leaves out "rewarded_interstitial.load", while
// "rewarded" includes it.
std::vector<std::string> ScriptedAdsSdk::CallTexts(std::string_view prefix) const {
  std::vector<std::string> texts;
  for (const auto& call : state_->calls)
    if (call.Text.starts_with(prefix)) texts.push_back(call.Text);
  return texts;
}

// Empties the record only; ads, waiting loads and last requests stay.
void ScriptedAdsSdk::ClearCalls() { state_->calls.clear(); }

std::optional<RecordedRequest> ScriptedAdsSdk::LastRequest(std::string_view adUnitId) const {
  auto it = state_->lastRequests.find(adUnitId);
  if (it == state_->lastRequests.end()) return std::nullopt;
  return it->second;
}

// In order of creation, with destroyed ads included.
std::vector<ScriptedAd> ScriptedAdsSdk::Ads() const {
  std::vector<ScriptedAd> all;
  for (const auto& entry : state_->ads) all.push_back(state_->Snapshot(entry));
  return all;
}

std::vector<ScriptedAd> ScriptedAdsSdk::LiveAds() const {
  std::vector<ScriptedAd> live;
  for (const auto& entry : state_->ads)
    if (!entry.info.Destroyed) live.push_back(state_->Snapshot(entry));
  return live;
}

std::vector<ScriptedAd> ScriptedAdsSdk::DestroyedAds() const {
  std::vector<ScriptedAd> destroyed;
  for (const auto& entry : state_->ads)
    if (entry.info.Destroyed) destroyed.push_back(state_->Snapshot(entry));
  return destroyed;
}

std::optional<ScriptedAd> ScriptedAdsSdk::FindAd(AdId id) const {
  if (State::Entry* entry = state_->Find(id)) return state_->Snapshot(*entry);
  return std::nullopt;
}

// Searches from the back for the newest ad made for the unit. Unlike Target, it ignores shows and
// may return a destroyed ad.
std::optional<ScriptedAd> ScriptedAdsSdk::LatestAd(std::string_view adUnitId) const {
  for (auto it = state_->ads.rbegin(); it != state_->ads.rend(); ++it)
    if (it->info.AdUnitId == adUnitId) return state_->Snapshot(*it);
  return std::nullopt;
}

// An empty unit id counts the waiting loads of all units.
size_t ScriptedAdsSdk::PendingLoads(std::string_view adUnitId) const {
  return static_cast<size_t>(
      std::count_if(state_->pending.begin(), state_->pending.end(),
                    [&](const auto& p) { return adUnitId.empty() || p.adUnitId == adUnitId; }));
}

bool ScriptedAdsSdk::FillLoad(std::string_view adUnitId) {
  // No error means a fill.
  return state_->AnswerOldest(adUnitId, std::nullopt);
}

bool ScriptedAdsSdk::FailLoad(std::string_view adUnitId, std::string message) {
  return state_->AnswerOldest(adUnitId, AdError{std::move(message)});
}

// Affects loads made from now on; those already waiting still need FillLoad or FailLoad.
void ScriptedAdsSdk::SetAutoFill(bool on) { state_->autoFill = on; }

// The overloads taking a unit id let Target choose the ad. None of them requires an earlier Show,
// so the caller decides which signals arrive.
bool ScriptedAdsSdk::Present(std::string_view adUnitId) {
  return state_->Send(state_->Target(adUnitId), {AdSignal::Opened, {}, {}, {}});
}
bool ScriptedAdsSdk::FailToPresent(std::string_view adUnitId, std::string message) {
  return state_->Send(state_->Target(adUnitId), {AdSignal::FailedToShow, {std::move(message)}, {}, {}});
}
// OnLeftScreen follows the close only if the ad had been shown from a loaded state.
bool ScriptedAdsSdk::Close(std::string_view adUnitId) {
  return state_->Send(state_->Target(adUnitId), {AdSignal::Closed, {}, {}, {}});
}
// Sends the reward alone; the ad stays on screen until a Close is sent.
bool ScriptedAdsSdk::EarnReward(std::string_view adUnitId, Reward reward) {
  return state_->Send(state_->Target(adUnitId), {AdSignal::EarnedReward, {}, std::move(reward), {}});
}
bool ScriptedAdsSdk::Pay(std::string_view adUnitId, AdValue value) {
  return state_->Send(state_->Target(adUnitId), {AdSignal::Paid, {}, {}, std::move(value)});
}
// The overloads taking an id reach that exact ad, which matters when several live ads share a
// unit. An unknown id or a destroyed ad gives false.
bool ScriptedAdsSdk::Present(AdId ad) {
  return state_->Send(state_->Find(ad), {AdSignal::Opened, {}, {}, {}});
}
bool ScriptedAdsSdk::FailToPresent(AdId ad, std::string message) {
  return state_->Send(state_->Find(ad), {AdSignal::FailedToShow, {std::move(message)}, {}, {}});
}
bool ScriptedAdsSdk::Close(AdId ad) { return state_->Send(state_->Find(ad), {AdSignal::Closed, {}, {}, {}}); }
bool ScriptedAdsSdk::EarnReward(AdId ad, Reward reward) {
  return state_->Send(state_->Find(ad), {AdSignal::EarnedReward, {}, std::move(reward), {}});
}
bool ScriptedAdsSdk::Pay(AdId ad, AdValue value) {
  return state_->Send(state_->Find(ad), {AdSignal::Paid, {}, {}, std::move(value)});
}

}  // namespace engine::ads
