/*
 * Makes the first ad requests, passes later ones on to the units, and spreads an earned reward to
 * the console, a text label, code subscribers and the component's own event. Code subscribers sit
 * in two static lists outside any manager object, so they can subscribe before a manager exists
 * and stay listed after it is gone, until removed by id. The show and banner operations add
 * themselves to the type description through DescribeShows and DescribeBanners.
 */
#include "ads/LumoManager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "ads/LocalDate.h"
#include "ads/MBanner.h"
#include "ads/MInterstitial.h"
#include "ads/MOpenApp.h"
#include "ads/MRewarded.h"
#include "ads/MRewardedInterstitial.h"
#include "ads/RequestsManager.h"
#include "ads/UnitLists.h"
#include "build_settings.h"
#include "platform/ads/SecondAdNetwork.h"
#include "platform/ui/Graphics.h"

namespace {

// A list of handlers in subscription order, each under its own id. Ids start at 1 and are not
// reused after a removal: add, add, remove 1, add gives 3. That leaves 0 free to mean "not
// subscribed", which GetRewards relies on. Removing an unknown id changes nothing.
template <class Handler>
struct Subscribers {
  std::vector<std::pair<LumoManager::SubscriptionId, Handler>> list;
  LumoManager::SubscriptionId lastId = 0;

  LumoManager::SubscriptionId Add(Handler handler) {
    list.emplace_back(++lastId, std::move(handler));
    return lastId;
  }
  void Remove(LumoManager::SubscriptionId id) {
    std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
  }
};

Subscribers<LumoManager::UserRewarded>& RewardedSubscribers() {
  // Built on first use, so a subscriber may arrive at any point of start-up.
  static Subscribers<LumoManager::UserRewarded> subscribers;
  return subscribers;
}

Subscribers<LumoManager::UserRewardFailed>& RewardFailedSubscribers() {
  static Subscribers<LumoManager::UserRewardFailed> subscribers;
  return subscribers;
}

std::string PlainNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10f", value);
  std::string s = text;
  // 2.5 is printed as "2.5000000000" and loses its zeros; 500 becomes "500." and then loses the
  // point as well. Text without a point, such as "inf", is left alone.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A tiny negative amount rounds to "-0.0000000000", which the stripping above turns into "-0".
  if (s == "-0") s = "0";
  return s;
}

}  // namespace

std::string RewardText(CustomReward::Rewards kind, double amount) {
  return "Rewarded With \n" + RewardKindName(kind) + "\n" + PlainNumber(amount);
}

void LumoManager::Describe(engine::TypeBuilder<LumoManager>& t) {
  t.Field("TestMode", &LumoManager::TestMode)
      .Field("rewardDetailsText", &LumoManager::rewardDetailsText)
      .Field("ConsoleText", &LumoManager::ConsoleText)
      .Field("BannerADS", &LumoManager::BannerADS)
      .Field("InterstitialADS", &LumoManager::InterstitialADS)
      .Field("RewardedADS", &LumoManager::RewardedADS)
      .Field("RewardedInterstitialADS", &LumoManager::RewardedInterstitialADS)
      .Field("OpenAppADS", &LumoManager::OpenAppADS)
      .Field("ShowOpenAppOnStart", &LumoManager::ShowOpenAppOnStart)
      .Field("isAppOpenDateBased", &LumoManager::isAppOpenDateBased)
      .Field("Reward", &LumoManager::Reward)
      .Field("onUserRewarded", &LumoManager::onUserRewarded)
      .Field("onRewardFailed", &LumoManager::onRewardFailed)
      .Field("InterstitialRequestTimer", &LumoManager::InterstitialRequestTimer)
      .Field("InterstitialRewardedRequestTimer", &LumoManager::InterstitialRewardedRequestTimer)
      .Field("RewardedRequestTimer", &LumoManager::RewardedRequestTimer)
      .Field("CanShowOpenApp", &LumoManager::CanShowOpenApp)
      .Op("RequestRewarded", &LumoManager::RequestRewarded)
      .Op("RequestBanner", &LumoManager::RequestBanner)
      .Op("RequestInterstitial", &LumoManager::RequestInterstitial)
      .Op("RequestRewardedInterstitial", &LumoManager::RequestRewardedInterstitial)
      .Op("RequestOpenApp", &LumoManager::RequestOpenApp)
      .Op("UserEarnedRewardCallback", &LumoManager::UserEarnedRewardCallback)
      .Op("printx", &LumoManager::printx);
  DescribeShows(t);
  DescribeBanners(t);
}

void LumoManager::Start() {
  // The engine still starts a copy that destroyed its object in this frame.
  if (!IsTheInstance()) return;
  // Added before the requests below, so requestsManager is already set when the units start
  // requesting.
  requestsManager = gameObject().AddComponent<RequestsManager>();
  // A closed gate holds back only the app-open ad and the banner; the other formats are requested
  // on any date.
  if (!IsDateGateClosed()) {
    RequestOpenApp("default");
    RequestBanner("default");
  }
  RequestInterstitial("default");
  if (RewardedADS) RequestRewarded();
  RequestRewardedInterstitial("default");
  engine::ads::SecondNetwork().Initialize(build_settings::kSecondNetworkGameId);
  printx("Initilization Started");
}

// With the flag off the gate is open and the date is not read. The dates are compared as text, so
// this depends on LocalDate::Today keeping its zero-padded, day-first form.
bool LumoManager::IsDateGateClosed() const {
  if (!isAppOpenDateBased) return false;
  std::string today = LocalDate::Today();
  return today == "14/11/2021" || today == "15/11/2021";
}

LumoManager::SubscriptionId LumoManager::SubscribeOnUserRewarded(UserRewarded handler) {
  return RewardedSubscribers().Add(std::move(handler));
}
void LumoManager::UnsubscribeOnUserRewarded(SubscriptionId id) { RewardedSubscribers().Remove(id); }
LumoManager::SubscriptionId LumoManager::SubscribeOnUserRewardFailed(UserRewardFailed handler) {
  return RewardFailedSubscribers().Add(std::move(handler));
}
void LumoManager::UnsubscribeOnUserRewardFailed(SubscriptionId id) { RewardFailedSubscribers().Remove(id); }

void LumoManager::printx(const std::string& str) {
  if (!TestMode || !ConsoleText) return;
  ConsoleText->text += str + "\n";
}

void LumoManager::RequestBanner(const std::string& bannerID) {
  // Banners are handed the test mode as it stands at this call; ResolveAdUnitId reads it from the
  // manager itself.
  ForEachWithId(BannerADS, bannerID, [this](MBanner& unit) { unit.RequestBanner(TestMode); });
}

void LumoManager::RequestInterstitial(const std::string& id) {
  ForEachWithId(InterstitialADS, id, [](MInterstitial& unit) { unit.RequestInterstitial(); });
}

// There is a single rewarded unit and not a list, so no id is taken.
void LumoManager::RequestRewarded() {
  if (RewardedADS) RewardedADS->RequestRewarded();
}

void LumoManager::RequestRewardedInterstitial(const std::string& id) {
  ForEachWithId(RewardedInterstitialADS, id,
                [](MRewardedInterstitial& unit) { unit.RequestRewardedInterstitial(); });
}

void LumoManager::RequestOpenApp(const std::string& id) {
  ForEachWithId(OpenAppADS, id, [](MOpenApp& unit) { unit.RequestOpenApp(); });
}

void LumoManager::UserEarnedRewardCallback() {
  // Without a held record there is no kind or amount to report, so neither subscribers nor the
  // event hear of it. The record is not cleared here: a second call reports the same reward again.
  if (!Reward) return;
  // The record may be replaced by a subscriber; report what was held when the reward came.
  std::shared_ptr<CustomReward> reward = Reward;
  std::string text = RewardText(reward->rewardType, reward->RewardAmount);
  printx(text);
  if (rewardDetailsText) rewardDetailsText->text = text;
  // The loop runs over a copy because a handler may subscribe or unsubscribe, which would
  // invalidate iteration over the real list; a handler added meanwhile first hears the next
  // reward.
  auto subscribers = RewardedSubscribers().list;
  for (const auto& [id, handler] : subscribers) handler(reward->rewardType, reward->RewardAmount);
  // Raised last, so its listeners run after the code subscribers have handled the reward.
  onUserRewarded.Invoke();
}
