/*
 * Simulates an ad SDK on a clock that moves only when Update is called. Each request is decided at
 * once on the main thread, from scripted sequences or a seeded generator, and written to a record;
 * its outcome is then scheduled on a worker, which records it and posts it to the main thread.
 * State holds all of this and serves as the backend of the ads it makes. Full-screen ads share one
 * queue whose front is on screen, and closing the front presents the next. Update moves time first
 * and advances the worker last.
 */
#include "platform/ads/SimulatedAdsSdk.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <utility>

#include "platform/ads/SimulatedSecondNetwork.h"
#include "platform/ads/TimedWorker.h"
#include "platform/core/MainThreadQueue.h"

namespace engine::ads {
namespace {

// Affects only the wording in Word. Interstitial and Rewarded give false here although they go
// through the same full-screen queue.
bool PresentsFullScreenContent(AdFormat format) {
  return format == AdFormat::RewardedInterstitial || format == AdFormat::AppOpen;
}

// The event's name as the format calls it.
std::string Word(AdFormat format, AdSignal signal) {
  bool presents = PresentsFullScreenContent(format);
  switch (signal) {
    case AdSignal::Loaded: return "loaded";
    case AdSignal::FailedToLoad: return "failed to load";
    case AdSignal::Opened: return presents ? "presented" : "opened";
    case AdSignal::Closed: return presents ? "dismissed" : "closed";
    case AdSignal::FailedToShow: return presents ? "failed to present" : "failed to show";
    case AdSignal::EarnedReward: return "earned reward";
    case AdSignal::Paid: return "paid";
  }
  return "unknown";
}

// Two decimals, so 0.5 reads "0.50 s".
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

// "interstitial ca-app-pub-…/… #3"
std::string Label(AdFormat format, const std::string& adUnitId, AdId id) {
  // Id 0 means that no ad object exists yet, and the number is left out. Real ids start at 1.
  return std::string(ToString(format)) + " " + adUnitId + (id ? " #" + std::to_string(id) : "");
}

}  // namespace

// Must be owned by a shared_ptr, because MakeCore hands shared_from_this to each ad as its
// backend. Apart from the record and the worker, its members are unlocked and belong to the main
// thread, so worker tasks must carry copies of what they need.
class SimulatedAdsSdk::State : public AdBackend, public std::enable_shared_from_this<SimulatedAdsSdk::State> {
 public:
  // The whole outcome of a load, fixed when the load is requested. The message stays empty for a
  // fill.
  struct LoadDecision {
    bool fill = true;
    double latency = 0;
    std::string message;
  };

  // One full-screen ad, on screen or waiting. It copies the id, texts, reward and value when Show
  // is called, so it can be recorded and closed even after the ad object is gone; the weak core
  // does not keep that object alive.
  struct Showing {
    std::weak_ptr<AdCore> core;
    AdId id = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    bool rewarded = false;
    double shownAt = 0;
    Reward reward;
    AdValue paid;
  };

  // The generator reads the seed from the member, not from the moved-from parameter, so `config`
  // has to stay declared before `random`.
  explicit State(SimulatedAdsConfig settings) : config(std::move(settings)), random(config.Seed) {}

  // Main thread only, apart from the record and the worker.
  SimulatedAdsConfig config;
  std::mt19937 random;
  // Simulated seconds, as last given to Update; never moves back.
  double now = 0;
  // While empty, a full-screen ad stays up until CloseFullScreenAd is called.
  std::optional<double> autoClose;
  RequestConfiguration configuration;
  AdId lastId = 0;
  // Loads requested so far per ad unit id, used as the index into its load sequence. The count
  // belongs to the id, so several ad objects with the same id advance one sequence together.
  // showsByUnit does the same for shows.
  std::map<std::string, int, std::less<>> loadsByUnit;
  std::map<std::string, int, std::less<>> showsByUnit;
  // Weak, so the list does not keep a banner alive. Banners() removes the dead entries.
  std::vector<std::weak_ptr<AdCore>> banners;
  // The front is the ad on screen; the rest wait in the order they were shown.
  std::deque<Showing> fullScreen;

  // Needed because both the main thread and worker tasks append to the record.
  mutable std::mutex recordMutex;
  std::vector<SimulatedRecordEntry> record;

  // Last, so that it stops first: its tasks use the members above.
  TimedWorker worker;

  // Takes the time as an argument because worker tasks must not read `now`. The entry also stores
  // the id of the calling thread, which tells worker lines from main-thread lines.
  void RecordAt(double time, std::string text) {
    std::lock_guard lock(recordMutex);
    record.push_back({time, std::move(text), std::this_thread::get_id()});
  }
  // Reads `now`, so it is for the main thread only.
  void RecordNow(std::string text) { RecordAt(now, std::move(text)); }

  // Each call advances the one shared generator, so adding, removing or reordering calls changes
  // later outcomes for the same seed.
  double Draw() { return std::uniform_real_distribution<double>(0, 1)(random); }

  // Three draws per load whatever the outcome, so one setting does not shift the others' draws.
  LoadDecision DecideLoad(AdFormat format, const std::string& adUnitId) {
    SimulatedFormatSettings settings = config.SettingsFor(format, adUnitId);
    // The post-increment gives the first load of an id index 0.
    size_t n = static_cast<size_t>(loadsByUnit[adUnitId]++);
    double fillDraw = Draw(), latencyDraw = Draw(), messageDraw = Draw();
    LoadDecision decision;
    // With the sequence {fail, fill}, loads 0 and 1 follow the script and load 2 onwards compares
    // its draw with the rate. A rate of 0 never fills, since no draw is below 0.
    decision.fill =
        n < settings.LoadSequence.size() ? settings.LoadSequence[n] : fillDraw < settings.FillRate;
    // A range of 0.5 to 2.5 with a draw of 0.25 gives 0.5 + 2 * 0.25 = 1 second.
    decision.latency =
        settings.MinLatencySeconds + (settings.MaxLatencySeconds - settings.MinLatencySeconds) * latencyDraw;
    if (!decision.fill) {
      // With three messages, a draw of 0.7 gives 2.1, cut to index 2. The clamp covers a product
      // that rounds up to the size. The list must not be empty, since size() - 1 would wrap; the
      // file parser ensures this, and a config built in code has to as well.
      auto index = static_cast<size_t>(messageDraw * static_cast<double>(settings.FailureMessages.size()));
      decision.message = settings.FailureMessages[std::min(index, settings.FailureMessages.size() - 1)];
    }
    return decision;
  }

  // Goes on the request's record line, so the record tells the outcome before it takes place, for
  // example " -> fail in 0.50 s: No fill."
  static std::string Outcome(const LoadDecision& decision) {
    return decision.fill ? " -> fill in " + Seconds(decision.latency)
                         : " -> fail in " + Seconds(decision.latency) + ": " + decision.message;
  }

  // The worker raises `data` at `due`: it writes the record line and hands the event to the main thread.
  void Raise(double due, const std::weak_ptr<AdCore>& core, std::string label, AdFormat format,
             AdSignalData data) {
    // The task holds a bare `this`, which relies on the worker stopping before the other members
    // go. The ad is held weakly, so a pending event does not prolong its life.
    worker.Schedule(due, [this, due, core, label = std::move(label), format, data = std::move(data)] {
      std::string text = label + " " + Word(format, data.Signal);
      if (data.Signal == AdSignal::FailedToLoad || data.Signal == AdSignal::FailedToShow)
        text += ": " + data.Error.Message;
      if (data.Signal == AdSignal::EarnedReward)
        text += " " + data.EarnedReward.Type + " " + std::to_string(data.EarnedReward.Amount);
      if (data.Signal == AdSignal::Paid)
        text += " " + std::to_string(data.Value.ValueMicros) + " micros " + data.Value.CurrencyCode;
      // Stamped with the due time, which can be earlier than the time of the Update that let the
      // task run.
      RecordAt(due, std::move(text));
      PostSignal(core, data);
    });
  }

  AdValue PaidValue(const SimulatedFormatSettings& settings) const {
    return {settings.PaidValueMicros, settings.Currency, AdValuePrecision::Estimated};
  }

  // Ids rise by one across all formats, so one number identifies an ad in the whole record.
  std::shared_ptr<AdCore> MakeCore(AdFormat format, const std::string& adUnitId) {
    return MakeAdCore(shared_from_this(), ++lastId, format, adUnitId);
  }

  // AdBackend
  void Load(const std::shared_ptr<AdCore>& ad, const AdRequest&) override {
    // The decision is taken before anything is scheduled, so outcomes depend on the order of Load
    // calls and not on when the worker runs.
    LoadDecision decision = DecideLoad(ad->Format(), ad->AdUnitId());
    std::string label = Label(ad->Format(), ad->AdUnitId(), ad->Id());
    RecordNow(std::string(ToString(ad->Format())) + ".load " + ad->AdUnitId() + " #" +
              std::to_string(ad->Id()) + Outcome(decision));
    double due = now + decision.latency;
    AdSignalData data;
    data.Signal = decision.fill ? AdSignal::Loaded : AdSignal::FailedToLoad;
    data.Error.Message = decision.message;
    Raise(due, ad, label, ad->Format(), data);
    // Looked up again because the decision does not carry the paid value.
    SimulatedFormatSettings settings = config.SettingsFor(ad->Format(), ad->AdUnitId());
    // A banner's impression is its load; full-screen ads pay when they are presented.
    if (decision.fill && ad->Format() == AdFormat::Banner && settings.PaidValueMicros > 0)
      Raise(due, ad, label, ad->Format(), {AdSignal::Paid, {}, {}, PaidValue(settings)});
  }

  void Show(const std::shared_ptr<AdCore>& ad, bool wasLoaded) override {
    std::string label = Label(ad->Format(), ad->AdUnitId(), ad->Id());
    RecordNow(std::string(ToString(ad->Format())) + ".show " + ad->AdUnitId() + " #" +
              std::to_string(ad->Id()));
    // A banner never enters the full-screen queue: showing it raises no event, uses no draw and
    // counts no show.
    if (ad->Format() == AdFormat::Banner) return;
    // Returns before the count and the draw, so showing an unloaded ad does not use up an entry of
    // the present sequence.
    if (!wasLoaded) {
      Raise(now, ad, label, ad->Format(),
            {AdSignal::FailedToShow, {"The ad is not ready to be shown."}, {}, {}});
      return;
    }
    SimulatedFormatSettings settings = config.SettingsFor(ad->Format(), ad->AdUnitId());
    size_t n = static_cast<size_t>(showsByUnit[ad->AdUnitId()]++);
    // Drawn even when the sequence decides, so scripting the shows of one unit does not shift the
    // draws that follow.
    double draw = Draw();
    // The rate here is a chance of failure, so the comparison is the reverse of the one for loads:
    // at 0.2 a draw of 0.1 fails and 0.2 presents. A rate of 0 never fails.
    bool presents = n < settings.PresentSequence.size() ? settings.PresentSequence[n]
                                                        : draw >= settings.PresentFailureRate;
    if (!presents) {
      Raise(now, ad, label, ad->Format(), {AdSignal::FailedToShow, {settings.PresentFailureMessage}, {}, {}});
      return;
    }
    Showing showing;
    showing.core = ad;
    showing.id = ad->Id();
    showing.format = ad->Format();
    showing.adUnitId = ad->AdUnitId();
    showing.rewarded = ad->Format() == AdFormat::Rewarded || ad->Format() == AdFormat::RewardedInterstitial;
    showing.reward = {settings.RewardType, settings.RewardAmount};
    showing.paid = PaidValue(settings);
    // Pushed before the size test, so a size of 1 means nothing else was up and this ad is
    // presented now. Otherwise CloseFront presents it when its turn comes.
    fullScreen.push_back(std::move(showing));
    if (fullScreen.size() == 1)
      Present(fullScreen.front());
    else
      RecordNow(label + " waits for the full-screen ad that is up");
  }

  // Expects the front of the queue. Display time starts here and not at Show, so waiting does not
  // count: an ad shown at 10, presented at 25 and closed at 29 was up for 4 seconds and misses a 5
  // second countdown.
  void Present(Showing& showing) {
    showing.shownAt = now;
    std::string label = Label(showing.format, showing.adUnitId, showing.id);
    Raise(now, showing.core, label, showing.format, {AdSignal::Opened, {}, {}, {}});
    // Presenting counts as the impression; a value of 0 raises no paid event.
    if (showing.paid.ValueMicros > 0)
      Raise(now, showing.core, label, showing.format, {AdSignal::Paid, {}, {}, showing.paid});
  }

  void Hide(const std::shared_ptr<AdCore>& ad) override {
    RecordNow("banner.hide " + ad->AdUnitId() + " #" + std::to_string(ad->Id()));
  }

  // Only records. An entry already in the full-screen queue stays there and still has to be
  // closed.
  void Destroyed(const AdCore& ad) override {
    RecordNow(std::string(ToString(ad.Format())) + ".destroy " + ad.AdUnitId() + " #" +
              std::to_string(ad.Id()));
  }

  // Leaves a trace of an operation on a destroyed ad, such as "interstitial.show <unit> #3
  // ignored: destroyed".
  void Ignored(const AdCore& ad, std::string_view operation) override {
    RecordNow(std::string(ToString(ad.Format())) + "." + std::string(operation) + " " + ad.AdUnitId() + " #" +
              std::to_string(ad.Id()) + " ignored: destroyed");
  }

  // Shared by the player's close and the automatic one; `how` is the wording for the record.
  // Returns false when nothing is on screen.
  bool CloseFront(const std::string& how) {
    if (fullScreen.empty()) return false;
    // Taken out before the events are raised, so that the front is already the next ad when
    // Present is called below.
    Showing showing = std::move(fullScreen.front());
    fullScreen.pop_front();
    double shown = now - showing.shownAt;
    // Closing exactly at the countdown pays. The countdown is read at this moment, so a change
    // made while the ad is up applies to it.
    bool pays = showing.rewarded && shown >= config.RewardCountdownSeconds;
    std::string label = Label(showing.format, showing.adUnitId, showing.id);
    RecordNow(label + " " + how + " after " + Seconds(shown) +
              (showing.rewarded ? (pays ? ", reward due" : ", before the reward countdown ended") : ""));
    // The reward is scheduled ahead of the close, both for the current time.
    if (pays)
      Raise(now, showing.core, label, showing.format, {AdSignal::EarnedReward, {}, showing.reward, {}});
    Raise(now, showing.core, label, showing.format, {AdSignal::Closed, {}, {}, {}});
    // The next ad goes up at the same instant, with its own display time starting from zero.
    if (!fullScreen.empty()) Present(fullScreen.front());
    return true;
  }

  // Where a banner of `placement` sits on the screen.
  SimulatedBanner Place(const AdCore& core) const {
    const BannerPlacement& placement = core.Placement;
    SimulatedBanner banner;
    banner.Id = core.Id();
    banner.AdUnitId = core.AdUnitId();
    banner.Size = placement.Size;
    int screenW = config.ScreenWidth, screenH = config.ScreenHeight;
    // A smart banner takes the full width and a height chosen by the screen's: up to 400 gives 32,
    // up to 720 gives 50, above that 90. The default height of 412 therefore gives 50.
    if (placement.Size.Smart) {
      banner.Width = screenW;
      banner.Height = screenH <= 400 ? 32 : screenH <= 720 ? 50 : 90;
    } else {
      banner.Width = placement.Size.Width;
      banner.Height = placement.Size.Height;
    }
    // Top-left corners for the anchored positions. A 320 by 50 banner on a 732 by 412 screen gets
    // centreX 206, right 412 and bottom 362.
    int centreX = (screenW - banner.Width) / 2, right = screenW - banner.Width,
        bottom = screenH - banner.Height;
    // Without an anchor the caller's coordinates are used as they are, with no clamping to the
    // screen.
    if (!placement.Position) {
      banner.X = placement.X;
      banner.Y = placement.Y;
    } else {
      switch (*placement.Position) {
        case AdPosition::Top:
          banner.X = centreX;
          banner.Y = 0;
          break;
        case AdPosition::Bottom:
          banner.X = centreX;
          banner.Y = bottom;
          break;
        case AdPosition::TopLeft:
          banner.X = 0;
          banner.Y = 0;
          break;
        case AdPosition::TopRight:
          banner.X = right;
          banner.Y = 0;
          break;
        case AdPosition::BottomLeft:
          banner.X = 0;
          banner.Y = bottom;
          break;
        case AdPosition::BottomRight:
          banner.X = right;
          banner.Y = bottom;
          break;
        case AdPosition::Center:
          banner.X = centreX;
          banner.Y = (screenH - banner.Height) / 2;
          break;
      }
    }
    banner.Loaded = core.Loaded();
    banner.Shown = core.Visible;
    return banner;
  }
};

SimulatedAdsSdk::SimulatedAdsSdk(SimulatedAdsConfig config)
    : state_(std::make_shared<State>(std::move(config))) {
  // The network's log callback holds the state weakly: a caller may keep the network longer than
  // the SDK, and its lines are then dropped.
  std::weak_ptr<State> weak = state_;
  // The network's seed is derived from the config's, so one seed repeats both, while the two are
  // never given the same value.
  network_ = std::make_shared<SimulatedSecondNetwork>(
      state_->config.SecondNetwork, state_->config.Seed ^ 0x5eed5eedu, [weak](const std::string& text) {
        if (auto state = weak.lock()) state->RecordNow(text);
      });
}

SimulatedAdsSdk::~SimulatedAdsSdk() = default;

Result<std::shared_ptr<SimulatedAdsSdk>> SimulatedAdsSdk::FromFile(const std::string& path) {
  Result<SimulatedAdsConfig> loaded = LoadSimulatedAdsConfig(path);
  if (!loaded) return Fail(loaded.error());
  return std::make_shared<SimulatedAdsSdk>(std::move(*loaded));
}

// Completion arrives through the main thread's queue and not inside this call. Without a callback
// the completion is still recorded.
void SimulatedAdsSdk::Initialize(std::function<void()> onComplete) {
  State& state = *state_;
  state.RecordNow("initialize");
  double due = state.now + state.config.InitializationSeconds;
  // Mutable so that the callback can be moved on to the main thread instead of being copied on the
  // worker.
  state.worker.Schedule(due, [&state, due, onComplete = std::move(onComplete)]() mutable {
    state.RecordAt(due, "initialization complete");
    if (onComplete) MainThread().Post(std::move(onComplete));
  });
}

// Kept for GetRequestConfiguration and recorded; it has no influence on how loads are decided.
void SimulatedAdsSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
  state_->configuration = configuration;
  state_->RecordNow("request_configuration " + Describe(configuration));
}

RequestConfiguration SimulatedAdsSdk::GetRequestConfiguration() const { return state_->configuration; }

// Creating a banner does not load it. The view receives the core, and the state keeps only a weak
// reference for Banners and ClickBanner.
std::unique_ptr<BannerView> SimulatedAdsSdk::CreateBanner(const std::string& adUnitId, AdSize size,
                                                          AdPosition position) {
  auto core = state_->MakeCore(AdFormat::Banner, adUnitId);
  core->Placement = {size, position, 0, 0};
  state_->banners.push_back(core);
  state_->RecordNow("banner.create " + adUnitId + " #" + std::to_string(core->Id()) + " " + ToString(size) +
                    " at " + std::string(ToString(position)));
  return std::make_unique<BannerView>(std::move(core));
}

std::unique_ptr<BannerView> SimulatedAdsSdk::CreateBanner(const std::string& adUnitId, AdSize size, int x,
                                                          int y) {
  auto core = state_->MakeCore(AdFormat::Banner, adUnitId);
  // The empty position makes Place use x and y.
  core->Placement = {size, std::nullopt, x, y};
  state_->banners.push_back(core);
  state_->RecordNow("banner.create " + adUnitId + " #" + std::to_string(core->Id()) + " " + ToString(size) +
                    " at " + std::to_string(x) + "," + std::to_string(y));
  return std::make_unique<BannerView>(std::move(core));
}

// Interstitial and rewarded ads get their core and id at creation, before any load. The two
// formats that go through LoadThenHandOver get theirs only after a fill.
std::unique_ptr<InterstitialAd> SimulatedAdsSdk::CreateInterstitial(const std::string& adUnitId) {
  auto core = state_->MakeCore(AdFormat::Interstitial, adUnitId);
  state_->RecordNow("interstitial.create " + adUnitId + " #" + std::to_string(core->Id()));
  return std::make_unique<InterstitialAd>(std::move(core));
}

std::unique_ptr<RewardedAd> SimulatedAdsSdk::CreateRewarded(const std::string& adUnitId) {
  auto core = state_->MakeCore(AdFormat::Rewarded, adUnitId);
  state_->RecordNow("rewarded.create " + adUnitId + " #" + std::to_string(core->Id()));
  return std::make_unique<RewardedAd>(std::move(core));
}

namespace {

// A load that makes its ad only once it has filled: the worker raises the outcome, and the main
// thread makes the ad and hands it to the completion.
template <typename Ad, typename Callback>
void LoadThenHandOver(const std::shared_ptr<SimulatedAdsSdk::State>& shared, AdFormat format,
                      const std::string& adUnitId, const std::string& extra, Callback onLoaded) {
  SimulatedAdsSdk::State& state = *shared;
  // Decided on the main thread, where the generator and the counts may be used; the tasks below
  // get a copy.
  auto decision = state.DecideLoad(format, adUnitId);
  state.RecordNow(std::string(ToString(format)) + ".load " + adUnitId + extra +
                  SimulatedAdsSdk::State::Outcome(decision));
  double due = state.now + decision.latency;
  std::weak_ptr<SimulatedAdsSdk::State> weak = shared;
  // The callback is moved on, never copied, so nothing the unit gave it is released off the main thread.
  state.worker.Schedule(due, [&state, weak, due, format, adUnitId, decision,
                              onLoaded = std::move(onLoaded)]() mutable {
    // The bare reference works here because the worker belongs to that state. The function posted
    // below can run later than the state lives, so it takes the weak pointer instead.
    state.RecordAt(due, Label(format, adUnitId, 0) + " " +
                            (decision.fill ? std::string("loaded") : "failed to load: " + decision.message));
    MainThread().Post([weak, format, adUnitId, decision, onLoaded = std::move(onLoaded)] {
      auto state = weak.lock();
      // If the SDK is gone by then, the callback is dropped without being called.
      if (!state || !onLoaded) return;
      if (!decision.fill) return onLoaded(nullptr, AdError{decision.message});
      // Made here and not in the worker task because MakeCore changes lastId, which has no lock. A
      // failed load uses no id.
      auto core = state->MakeCore(format, adUnitId);
      state->RecordNow(Label(format, adUnitId, core->Id()) + " handed over");
      // Given straight to the core, as this already runs on the main thread, so the ad has had its
      // Loaded signal before the callback receives it.
      core->Raise({AdSignal::Loaded, {}, {}, {}});
      // The callback gets either an ad and no error, or a null ad and an error.
      onLoaded(std::make_unique<Ad>(std::move(core)), std::nullopt);
    });
  });
}

}  // namespace

void SimulatedAdsSdk::LoadRewardedInterstitial(const std::string& adUnitId, const AdRequest&,
                                               RewardedInterstitialLoadCallback onLoaded) {
  LoadThenHandOver<RewardedInterstitialAd>(state_, AdFormat::RewardedInterstitial, adUnitId, "",
                                           std::move(onLoaded));
}

void SimulatedAdsSdk::LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation,
                                  const AdRequest&, AppOpenLoadCallback onLoaded) {
  // The orientation appears only in the record line and does not affect the load.
  LoadThenHandOver<AppOpenAd>(state_, AdFormat::AppOpen, adUnitId, " " + std::string(ToString(orientation)),
                              std::move(onLoaded));
}

// Always queued, never run inside the call, even when the caller is on the main thread. An empty
// step is ignored.
void SimulatedAdsSdk::RunOnMainThread(std::function<void()> step) {
  if (step) MainThread().Post(std::move(step));
}

// Takes the absolute time, not the time since the last call. An earlier value leaves the clock
// where it is: 5 followed by 3 stays at 5.
void SimulatedAdsSdk::Update(double seconds) {
  State& state = *state_;
  if (seconds > state.now) state.now = seconds;
  network_->Update(state.now);
  // Closes at most one ad per call; the ad that follows is presented at the current time and is
  // measured from there.
  if (state.autoClose && !state.fullScreen.empty() &&
      state.now - state.fullScreen.front().shownAt >= *state.autoClose)
    state.CloseFront("closed itself");
  // Comes last so that events just scheduled for the current time by the automatic close are
  // already with the worker when it gets the new time.
  state.worker.Advance(state.now);
}

double SimulatedAdsSdk::Now() const { return state_->now; }

std::shared_ptr<SimulatedSecondNetwork> SimulatedAdsSdk::SecondNetwork() const { return network_; }

std::vector<SimulatedBanner> SimulatedAdsSdk::Banners() const {
  std::vector<SimulatedBanner> banners;
  // Drops released and destroyed banners first. The method is const, but the list lives behind
  // state_ and can be changed.
  std::erase_if(state_->banners, [](const std::weak_ptr<AdCore>& weak) {
    auto core = weak.lock();
    return !core || core->Destroyed();
  });
  for (const auto& weak : state_->banners)
    if (auto core = weak.lock()) banners.push_back(state_->Place(*core));
  return banners;
}

bool SimulatedAdsSdk::ClickBanner(AdId banner) {
  for (const auto& weak : state_->banners) {
    auto core = weak.lock();
    // Only a live, loaded banner with this id can be clicked; otherwise the search runs out and
    // the result is false.
    if (!core || core->Id() != banner || core->Destroyed() || !core->Loaded()) continue;
    std::string label = Label(AdFormat::Banner, core->AdUnitId(), core->Id());
    state_->RecordNow(label + " clicked");
    // A click opens and closes at the same simulated time, as nothing models the player being
    // away.
    state_->Raise(state_->now, core, label, AdFormat::Banner, {AdSignal::Opened, {}, {}, {}});
    state_->Raise(state_->now, core, label, AdFormat::Banner, {AdSignal::Closed, {}, {}, {}});
    return true;
  }
  return false;
}

// Describes the front of the queue only; ads that wait behind it are not reported.
std::optional<SimulatedFullScreenAd> SimulatedAdsSdk::CurrentFullScreenAd() const {
  if (state_->fullScreen.empty()) return std::nullopt;
  const auto& showing = state_->fullScreen.front();
  return SimulatedFullScreenAd{showing.id,
                               showing.format,
                               showing.adUnitId,
                               showing.rewarded,
                               state_->now - showing.shownAt,
                               state_->config.RewardCountdownSeconds};
}

bool SimulatedAdsSdk::CloseFullScreenAd() { return state_->CloseFront("closed by the player"); }

// Tested at the next Update, also against an ad that is already up. An empty value turns automatic
// closing off.
void SimulatedAdsSdk::SetAutoClose(std::optional<double> seconds) { state_->autoClose = seconds; }
void SimulatedAdsSdk::SetRewardCountdown(double seconds) { state_->config.RewardCountdownSeconds = seconds; }
// Places are worked out on each Banners call, so anchored and smart banners follow the new size
// from the next call.
void SimulatedAdsSdk::SetScreenSize(int width, int height) {
  state_->config.ScreenWidth = width;
  state_->config.ScreenHeight = height;
}

// Returns a copy made under the lock, so the caller can walk through it while the worker keeps
// adding lines.
std::vector<SimulatedRecordEntry> SimulatedAdsSdk::Record() const {
  std::lock_guard lock(state_->recordMutex);
  return state_->record;
}

// Lines come in the order they were added, not sorted by time: a worker line carries its due time
// and can follow a line with a later one. A time of 1.5 prints as "[    1.500] ".
std::string SimulatedAdsSdk::RecordText() const {
  std::string text;
  for (const auto& entry : Record()) {
    char time[32];
    std::snprintf(time, sizeof time, "[%9.3f] ", entry.Time);
    text += time + entry.Text + "\n";
  }
  return text;
}

// Can be compared with the thread id in each record entry to see which lines the worker wrote.
std::thread::id SimulatedAdsSdk::WorkerThreadId() const { return state_->worker.ThreadId(); }

}  // namespace engine::ads
