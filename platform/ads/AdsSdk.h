#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RequestConfiguration.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ads/RewardedInterstitialAd.h"

namespace engine::ads {

// Load completions of the two formats that exist only once loaded: exactly one of `ad` and
// `error` is set. A completion that drops the ad destroys it.
using RewardedInterstitialLoadCallback =
    std::function<void(std::unique_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error)>;
using AppOpenLoadCallback = std::function<void(std::unique_ptr<AppOpenAd> ad, std::optional<AdError> error)>;

// The mobile ads SDK. Call it on the main thread only. Every event and completion it reports
// reaches the caller on the main thread, through engine::MainThread(), never inside the call
// that caused it.
class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  virtual void Initialize(std::function<void()> onComplete) = 0;

  // Installs the global request configuration; loads made from then on carry it.
  virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
  virtual RequestConfiguration GetRequestConfiguration() const = 0;

  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) = 0;
  // With the view's top-left corner at x, y from the screen's top-left corner, in screen units.
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, int x,
                                                   int y) = 0;

  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) = 0;

  virtual void LoadRewardedInterstitial(const std::string& adUnitId, const AdRequest& request,
                                        RewardedInterstitialLoadCallback onLoaded) = 0;
  virtual void LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation,
                           const AdRequest& request, AppOpenLoadCallback onLoaded) = 0;

  // The SDK's main-thread executor: runs `step` on the main thread during the next frame.
  virtual void RunOnMainThread(std::function<void()> step) = 0;
};

// The SDK the game talks to: the one installed with SetSdk, or, while none is, a scripted SDK
// that records calls and never fills (a warning is logged at the first use).
AdsSdk& Sdk();
// Installs `sdk` (nullptr goes back to the fallback). Main thread only.
void SetSdk(std::shared_ptr<AdsSdk> sdk);

// Installs an SDK for as long as it lives, then puts back the one before.
class ScopedSdk {
 public:
  explicit ScopedSdk(std::shared_ptr<AdsSdk> sdk);
  ~ScopedSdk();
  ScopedSdk(const ScopedSdk&) = delete;
  ScopedSdk& operator=(const ScopedSdk&) = delete;

 private:
  std::shared_ptr<AdsSdk> previous_;
};

}  // namespace engine::ads
