#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/BannerAdType.h"
#include "ads/CustomReward.h"
#include "ads/MBanner.h"
#include "ads/SMID.h"
#include "ads/TamSingleton.h"
#include "platform/core/Event.h"
#include "platform/core/TypeBuilder.h"

namespace engine {
class Text;
}
class MBanner;
class MInterstitial;
class MRewarded;
class MRewardedInterstitial;
class MOpenApp;
class RequestsManager;

// The single entry point of the ad layer: requests the first ad of every format at start-up,
// holds the reward record of the advert being shown, raises the reward notifications and
// writes the test console.
class LumoManager : public TamSingleton<LumoManager> {
 public:
  static constexpr const char* kTypeName = "LumoManager";

  using UserRewarded = std::function<void(CustomReward::Rewards rewartType, double rewardAmount)>;
  using UserRewardFailed = std::function<void(const std::string& rewartType, double rewardAmount)>;
  using SubscriptionId = std::uint64_t;

  bool TestMode = false;
  engine::Ref<engine::Text> rewardDetailsText;
  engine::Ref<engine::Text> ConsoleText;
  std::vector<engine::Ref<MBanner>> BannerADS;
  std::vector<engine::Ref<MInterstitial>> InterstitialADS;
  engine::Ref<MRewarded> RewardedADS;
  std::vector<engine::Ref<MRewardedInterstitial>> RewardedInterstitialADS;
  std::vector<engine::Ref<MOpenApp>> OpenAppADS;
  bool ShowOpenAppOnStart = true;
  bool isAppOpenDateBased = false;
  // A copy of the record the last rewarded show was given, not a reference to the caller's: that
  // record may be a temporary, or change after the show, and the reward paid is the one asked for.
  std::shared_ptr<CustomReward> Reward;
  engine::Event onUserRewarded;
  engine::Event onRewardFailed;
  engine::Ref<RequestsManager> requestsManager;
  float InterstitialRequestTimer = 30;
  float InterstitialRewardedRequestTimer = 30;
  float RewardedRequestTimer = 30;
  bool CanShowOpenApp = true;

  static void Describe(engine::TypeBuilder<LumoManager>& t);

  void Start() override;

  // The static reward notifications. Subscribers run in the order they subscribed.
  static SubscriptionId SubscribeOnUserRewarded(UserRewarded handler);
  static void UnsubscribeOnUserRewarded(SubscriptionId id);
  static SubscriptionId SubscribeOnUserRewardFailed(UserRewardFailed handler);
  static void UnsubscribeOnUserRewardFailed(SubscriptionId id);

  // A new id decoder at every read.
  SMID TestIDS() const { return SMID(); }

  // Appends a line to the test console; only in test mode and with a console set.
  void printx(const std::string& str);

  void RequestBanner(const std::string& bannerID);
  void RequestInterstitial(const std::string& id);
  void RequestRewarded();
  void RequestRewardedInterstitial(const std::string& id);
  void RequestOpenApp(const std::string& id);

  // Reports the held Reward as earned.
  void UserEarnedRewardCallback();

  // Closed when isAppOpenDateBased is set and today is 14/11/2021 or 15/11/2021.
  bool IsDateGateClosed() const;

  // Banner operations. A banner matches an id when its ID equals it, or when its ID in lower case
  // begins with the id in lower case (the empty id matches every banner).
  using BannerAdType = ::BannerAdType;
  static bool BannerIdMatches(const std::string& unitId, const std::string& bannerID);
  void ShowBanner(const std::string& bannerID);
  void HideBanner(const std::string& bannerID);
  void DestroyBanner(const std::string& bannerID);
  // Creates a banner unit named `id` under the manager's object and requests it.
  void ShowRectBanner(const std::string& AdunitID, bool hideDefaultBanner,
                      std::shared_ptr<BannerSettings> bannerSettings, const std::string& id);
  void ShowRectBanner(const std::string& AdunitID, bool hideDefaultBanner,
                      std::shared_ptr<BannerSettings> bannerSettings,
                      const MBanner::AlternateClass& secondInstence, const std::string& id);
  void DestroyAllRectBanners();
  void DestroyRectBanner(const std::string& id);
  bool defaultBannerShowing() const { return DefaultBannerShowing; }
  static void DescribeBanners(engine::TypeBuilder<LumoManager>& t);

 private:
  // While a rect banner asked for it: the default banner is hidden, then shown again.
  void HideDefaultBanner();
  void ShowDefaultBanner();

 public:
  // Show policies: each shows the first ready advert of its fixed order of preference.
  void ShowInterstitials();
  void ShowRewardConditional();
  void ShowRewardedAdsOnly(const CustomReward& reward);
  // Single-format shows: every matching unit of the list that is ready is shown.
  void ShowInterstitial();
  void ShowInterstitial(const std::string& id);
  void ShowRewardBasedVideo(const CustomReward& customReward);
  void ShowRewardedInterstitial(const CustomReward& customReward);
  void ShowRewardedInterstitial(const std::string& id, const CustomReward& customReward);
  void ShowOpenApp();
  void ShowOpenApp(const std::string& id);
  // On resume (paused false) shows the "default" app-open ad, if the gate allows it.
  void OnApplicationPause(bool paused) override;
  static void DescribeShows(engine::TypeBuilder<LumoManager>& t);

 private:
  bool DefaultBannerShowing = true;
};

// The reward text: "Rewarded With \n{kind}\n{amount}", the amount without trailing zeros.
std::string RewardText(CustomReward::Rewards kind, double amount);
