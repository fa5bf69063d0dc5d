#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdsSdk.h"

namespace engine::ads {

// A load's request and the global configuration in force when it was made.
struct RecordedRequest {
  AdRequest Request;
  RequestConfiguration Configuration;
};

// One call a unit made on the SDK or on an ad object, in readable form:
//   "initialize", "request_configuration child_directed=true under_age_of_consent=true max_ad_content_rating=T",
//   "banner.create <unit> 320x50 at bottom", "banner.create <unit> smart at 10,20",
//   "<format>.create <unit>", "<format>.load <unit>", "app_open.load <unit> landscape_left",
//   "<format>.show <unit>", "banner.hide <unit>", "<format>.destroy <unit>",
//   "<format>.<operation> <unit> ignored: destroyed", "main_thread.run"
// where <format> is ToString(AdFormat).
struct ScriptedCall {
  std::string Text;
  AdId Ad = 0;                             // 0: the SDK itself, or a load that has no ad object yet
  std::optional<RecordedRequest> Request;  // set on loads
};

// What the scripted SDK knows of one ad object it made.
struct ScriptedAd {
  AdId Id = 0;
  AdFormat Format = AdFormat::Banner;
  std::string AdUnitId;
  bool Destroyed = false;
  bool Loaded = false;   // loaded (as delivered to the main thread) and not yet shown
  bool Visible = false;  // banners: created or shown, and neither hidden nor destroyed
  BannerPlacement Placement;
  int Loads = 0;
  int Shows = 0;
};

// An SDK for tests. It records every call and answers nothing by itself: the test decides when a
// load fills or fails and what a shown ad does. Every answer is posted to engine::MainThread(),
// so it arrives when the test drains the queue, as a frame would.
//
// Loads are answered oldest first among those of an ad unit id (a new load of the same ad object
// replaces its pending one; a destroyed ad's pending load is dropped). Events of shown ads go to
// the live ad of that ad unit id shown last, or, if none of them was shown, the newest live one.
// Each answer returns false, and posts nothing, when it finds no such load or ad.
class ScriptedAdsSdk : public AdsSdk {
 public:
  ScriptedAdsSdk();
  ~ScriptedAdsSdk() override;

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

  // The record.
  const std::vector<ScriptedCall>& Calls() const;
  std::vector<std::string> CallTexts() const;
  // Calls whose text starts with `prefix`, e.g. "interstitial.load".
  std::vector<std::string> CallTexts(std::string_view prefix) const;
  void ClearCalls();
  std::optional<RecordedRequest> LastRequest(std::string_view adUnitId) const;

  // The ad objects, in the order they were made.
  std::vector<ScriptedAd> Ads() const;
  std::vector<ScriptedAd> LiveAds() const;
  std::vector<ScriptedAd> DestroyedAds() const;
  std::optional<ScriptedAd> FindAd(AdId id) const;
  // The newest ad of that ad unit id, destroyed or not.
  std::optional<ScriptedAd> LatestAd(std::string_view adUnitId) const;
  // Loads not yet answered, of one ad unit id, or of all when empty.
  size_t PendingLoads(std::string_view adUnitId = {}) const;

  // Load outcomes.
  bool FillLoad(std::string_view adUnitId);
  bool FailLoad(std::string_view adUnitId, std::string message);
  // While on, every load fills as soon as it is made (still delivered through the queue).
  void SetAutoFill(bool on);

  // Events of shown ads; by ad unit id (see above) or by ad id.
  bool Present(std::string_view adUnitId);  // opening, or presented
  bool FailToPresent(std::string_view adUnitId, std::string message);
  bool Close(std::string_view adUnitId);  // closed, or dismissed
  bool EarnReward(std::string_view adUnitId, Reward reward);
  bool Pay(std::string_view adUnitId, AdValue value);
  bool Present(AdId ad);
  bool FailToPresent(AdId ad, std::string message);
  bool Close(AdId ad);
  bool EarnReward(AdId ad, Reward reward);
  bool Pay(AdId ad, AdValue value);

  class State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine::ads
