#pragma once
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdsSdk.h"
#include "platform/ads/SimulatedAdsConfig.h"

namespace engine::ads {

class SimulatedSecondNetwork;

// A banner view as the screen shows it, placed on the simulated screen.
struct SimulatedBanner {
  AdId Id = 0;
  std::string AdUnitId;
  AdSize Size;
  int X = 0, Y = 0, Width = 0, Height = 0;  // screen units, from the top-left corner
  bool Loaded = false;
  bool Shown = false;  // not hidden
  bool OnScreen() const { return Loaded && Shown; }
};

// The full-screen ad that is up, which the desktop app draws until the player closes it.
struct SimulatedFullScreenAd {
  AdId Id = 0;
  AdFormat Format = AdFormat::Interstitial;
  std::string AdUnitId;
  bool Rewarded = false;
  double SecondsShown = 0;
  double RewardCountdownSeconds = 0;
  // Closing now pays the reward.
  bool RewardDue() const { return Rewarded && SecondsShown >= RewardCountdownSeconds; }
};

// One line of the simulated SDK's own record: what units asked for and what it answered.
struct SimulatedRecordEntry {
  double Time = 0;
  std::string Text;
  std::thread::id Thread;  // where the entry was written: events come from the worker thread
};

// The SDK of the app. It answers each format and ad unit id as assets/ads/simulated.json says,
// with a random generator seeded from the file and drawn only on the main thread, in call order.
//
// Time is the clock the frame loop passes to Update (real time since start-up in the app; the
// fixed clock in headless runs and tests): a load made at time t with a latency of 0.8 s is
// answered by the first Update at or after t + 0.8. Update lets a worker thread raise every event
// that is due, and the worker hands each to engine::MainThread(), so the units see it during the
// next frame's drain. A run with the same file and the same calls at the same times repeats
// exactly.
//
// Full-screen ads are shown one at a time; a second one shown meanwhile waits for the first to
// close. The shown ad stays up until CloseFullScreenAd, or until the auto-close time passes.
// A rewarded ad pays (its reward event, then its close) only when closed after the countdown.
class SimulatedAdsSdk : public AdsSdk {
 public:
  explicit SimulatedAdsSdk(SimulatedAdsConfig config);
  ~SimulatedAdsSdk() override;

  // The SDK of a settings file, or the failure naming the file and the reason.
  static Result<std::shared_ptr<SimulatedAdsSdk>> FromFile(const std::string& path);

  void Initialize(std::function<void()> onComplete) override;
  void SetRequestConfiguration(const RequestConfiguration& configuration) override;
  RequestConfiguration GetRequestConfiguration() const override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, int x, int y) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::unique_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) override;
  void LoadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                RewardedInterstitialLoadCallback onLoaded) override;
  void LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                   AppOpenLoadCallback onLoaded) override;
  void RunOnMainThread(std::function<void()> step) override;

  // Called by the frame loop every frame with the clock's seconds (never going back).
  void Update(double seconds);
  double Now() const;

  // The second network of the same file, on the same clock and record.
  std::shared_ptr<SimulatedSecondNetwork> SecondNetwork() const;

  // Live banner views, in creation order.
  std::vector<SimulatedBanner> Banners() const;
  // The player taps a banner: it reports opening, then closed. False if there is no such loaded banner.
  bool ClickBanner(AdId banner);

  std::optional<SimulatedFullScreenAd> CurrentFullScreenAd() const;
  // The player closes the ad that is up. False if none is.
  bool CloseFullScreenAd();
  // Headless runs: an ad that is up closes itself after `seconds`; nullopt turns this off.
  void SetAutoClose(std::optional<double> seconds);
  void SetRewardCountdown(double seconds);
  void SetScreenSize(int width, int height);

  std::vector<SimulatedRecordEntry> Record() const;
  // The record as text, one "[   12.300] ..." line per entry.
  std::string RecordText() const;
  std::thread::id WorkerThreadId() const;

  class State;

 private:
  std::shared_ptr<State> state_;
  std::shared_ptr<SimulatedSecondNetwork> network_;
};

}  // namespace engine::ads
