/*
 * Chooses and starts the manager's full-screen adverts. Three tables list the ad sources in order
 * of preference, and RunFirstMatch starts the first one that is ready, with the house ad as the
 * last resort. The calls by id work on the unit lists directly and print a console line when
 * nothing is loaded. Reward holds the record for the current rewarded show, so it is written
 * before that show starts. Asking for a rewarded advert through ShowRewardConditional or
 * ShowRewardedAdsOnly also clears CanShowOpenApp, which stops the app-open ad otherwise tried on
 * each resume.
 */
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ads/HouseAdFallback.h"
#include "ads/LumoManager.h"
#include "ads/MInterstitial.h"
#include "ads/MOpenApp.h"
#include "ads/MRewarded.h"
#include "ads/MRewardedInterstitial.h"
#include "ads/UnitLists.h"
#include "platform/ads/SecondAdNetwork.h"

namespace {

constexpr const char* kDefaultId = "default";

// One row of a first-match table: the first row whose check holds runs its action.
struct ShowRow {
  bool (*ready)(LumoManager&);
  void (*show)(LumoManager&);
};

// One action at most runs, and its outcome is not checked: a show that fails does not fall through
// to the next row. Without a ready row nothing happens, which is why each table ends with Always.
void RunFirstMatch(LumoManager& manager, std::span<const ShowRow> rows) {
  for (const ShowRow& row : rows) {
    if (row.ready(manager)) {
      row.show(manager);
      return;
    }
  }
}

// A position past the end of its list, or an empty slot, is not ready.
template <class Unit>
Unit* At(const std::vector<engine::Ref<Unit>>& list, std::size_t index) {
  return index < list.size() ? list[index].Get() : nullptr;
}

// For shows where no reward was asked for. Passing it on overwrites Reward, so the record of an
// earlier rewarded show is not left in place.
CustomReward ZeroCoins() { return CustomReward(CustomReward::Rewards::Coins, 0); }

template <std::size_t I>
bool InterstitialReady(LumoManager& m) {
  MInterstitial* unit = At(m.InterstitialADS, I);
  return unit && unit->IsLoaded();
}
template <std::size_t I>
void ShowInterstitialAt(LumoManager& m) {
  // No null check: this may run only after InterstitialReady with the same index has returned
  // true, as the table rows pair them.
  At(m.InterstitialADS, I)->Show();
}
template <std::size_t I>
bool RewardedInterstitialReady(LumoManager& m) {
  MRewardedInterstitial* unit = At(m.RewardedInterstitialADS, I);
  return unit && unit->IsLoaded();
}
template <std::size_t I>
void ShowRewardedInterstitialAt(LumoManager& m) {
  At(m.RewardedInterstitialADS, I)->Show();
}
bool RewardedVideoReady(LumoManager& m) { return m.RewardedADS && m.RewardedADS->IsLoaded(); }
bool SecondNetworkReady(LumoManager&) { return engine::ads::SecondNetwork().IsReady(); }
bool Always(LumoManager&) { return true; }

// The row's check looks at slot 0, but this show goes by the default id, so the pairing relies on
// the unit in slot 0 carrying a matching id.
void ShowDefaultInterstitials(LumoManager& m) { m.ShowInterstitial(); }
void ShowRewardedVideoZeroCoins(LumoManager& m) { m.ShowRewardBasedVideo(ZeroCoins()); }
void ShowRewardedInterstitialZeroCoins(LumoManager& m) { m.ShowRewardedInterstitial(ZeroCoins()); }
void ShowSecondRewardedInterstitialZeroCoins(LumoManager& m) {
  // Slot 1 is shown directly, past ShowRewardedInterstitial, so Reward has to be set here.
  m.Reward = std::make_shared<CustomReward>(ZeroCoins());
  ShowRewardedInterstitialAt<1>(m);
}
// Shows the record the policy has just put in Reward.
void ShowRewardedVideoHeldReward(LumoManager& m) { m.ShowRewardBasedVideo(CustomReward(*m.Reward)); }
void ShowSecondNetwork(LumoManager&) { engine::ads::SecondNetwork().Show(); }
// The second network reports nothing back, so the asked-for reward is paid as it starts.
void ShowSecondNetworkAndPay(LumoManager& m) {
  engine::ads::SecondNetwork().Show();
  m.UserEarnedRewardCallback();
}
void ShowHouseAd(LumoManager&) { ShowHouseAdFallback(); }

// With slot 0 empty and slot 1 loaded, the second row runs. Rewarded formats are reached only when
// all three interstitial slots are not ready, and then with zero coins.
constexpr std::array<ShowRow, 8> kInterstitialsFirst{{
    {InterstitialReady<0>, ShowDefaultInterstitials},
    {InterstitialReady<1>, ShowInterstitialAt<1>},
    {InterstitialReady<2>, ShowInterstitialAt<2>},
    {RewardedVideoReady, ShowRewardedVideoZeroCoins},
    {RewardedInterstitialReady<0>, ShowRewardedInterstitialZeroCoins},
    {RewardedInterstitialReady<1>, ShowSecondRewardedInterstitialZeroCoins},
    {SecondNetworkReady, ShowSecondNetwork},
    {Always, ShowHouseAd},
}};

constexpr std::array<ShowRow, 8> kRewardedFirst{{
    {RewardedVideoReady, ShowRewardedVideoZeroCoins},
    {RewardedInterstitialReady<0>, ShowRewardedInterstitialZeroCoins},
    {RewardedInterstitialReady<1>, ShowSecondRewardedInterstitialZeroCoins},
    {InterstitialReady<0>, ShowDefaultInterstitials},
    {InterstitialReady<1>, ShowInterstitialAt<1>},
    {InterstitialReady<2>, ShowInterstitialAt<2>},
    {SecondNetworkReady, ShowSecondNetwork},
    {Always, ShowHouseAd},
}};

// These rows keep the caller's Reward: the rewarded interstitials are shown by slot because
// ShowRewardedInterstitial would replace it. The second network stands ahead of the interstitials
// here, since its action pays the reward and theirs make no such call.
constexpr std::array<ShowRow, 8> kRewardedOnly{{
    {RewardedVideoReady, ShowRewardedVideoHeldReward},
    {RewardedInterstitialReady<0>, ShowRewardedInterstitialAt<0>},
    {RewardedInterstitialReady<1>, ShowRewardedInterstitialAt<1>},
    {SecondNetworkReady, ShowSecondNetworkAndPay},
    {InterstitialReady<0>, ShowDefaultInterstitials},
    {InterstitialReady<1>, ShowInterstitialAt<1>},
    {InterstitialReady<2>, ShowInterstitialAt<2>},
    {Always, ShowHouseAd},
}};

// The console line of a show that finds nothing to show, so that a tester sees why.
std::string NothingReady(const char* format) {
  return std::string("No ") + format + " ready yet (loading, or waiting to retry)";
}

template <class Unit>
bool AnyLoadedWithId(const std::vector<engine::Ref<Unit>>& units, const std::string& id) {
  bool any = false;
  // The loop has no early exit, but once one unit is loaded the others are no longer asked. An id
  // that matches no unit gives false, the same as one still loading.
  ForEachWithId(units, id, [&any](Unit& unit) { any = any || unit.IsLoaded(); });
  return any;
}

}  // namespace

void LumoManager::DescribeShows(engine::TypeBuilder<LumoManager>& t) {
  // The casts pick the overload without parameters; the bare name would be ambiguous.
  t.Op("ShowInterstitials", &LumoManager::ShowInterstitials)
      .Op("ShowRewardConditional", &LumoManager::ShowRewardConditional)
      .Op("ShowInterstitial", static_cast<void (LumoManager::*)()>(&LumoManager::ShowInterstitial))
      .Op("ShowOpenApp", static_cast<void (LumoManager::*)()>(&LumoManager::ShowOpenApp));
}

void LumoManager::ShowInterstitials() { RunFirstMatch(*this, kInterstitialsFirst); }

void LumoManager::ShowRewardConditional() {
  // Cleared before the table runs, so it holds whichever row is chosen, even the house ad.
  CanShowOpenApp = false;
  RunFirstMatch(*this, kRewardedFirst);
}

void LumoManager::ShowRewardedAdsOnly(const CustomReward& reward) {
  // Must come before the table runs: its first row dereferences Reward.
  Reward = std::make_shared<CustomReward>(reward);
  CanShowOpenApp = false;
  RunFirstMatch(*this, kRewardedOnly);
}

void LumoManager::ShowInterstitial() { ShowInterstitial(kDefaultId); }

void LumoManager::ShowInterstitial(const std::string& id) {
  // Only informs the tester; the loop below still runs and shows every loaded unit with this id,
  // not just the first.
  if (!AnyLoadedWithId(InterstitialADS, id)) printx(NothingReady("interstitial"));
  ForEachWithId(InterstitialADS, id, [](MInterstitial& unit) {
    if (unit.IsLoaded()) unit.Show();
  });
}

void LumoManager::ShowRewardBasedVideo(const CustomReward& customReward) {
  Reward = std::make_shared<CustomReward>(customReward);
  if (!RewardedADS || !RewardedADS->IsLoaded()) printx(NothingReady("rewarded video"));
  // Show is called even when the unit is not loaded, so that case is left to the unit.
  if (RewardedADS) RewardedADS->Show();
}

void LumoManager::ShowRewardedInterstitial(const CustomReward& customReward) {
  ShowRewardedInterstitial(kDefaultId, customReward);
}

void LumoManager::ShowRewardedInterstitial(const std::string& id, const CustomReward& customReward) {
  Reward = std::make_shared<CustomReward>(customReward);
  if (!AnyLoadedWithId(RewardedInterstitialADS, id)) printx(NothingReady("rewarded interstitial"));
  ForEachWithId(RewardedInterstitialADS, id, [](MRewardedInterstitial& unit) {
    if (unit.IsLoaded()) unit.Show();
  });
}

void LumoManager::ShowOpenApp() { ShowOpenApp(kDefaultId); }

void LumoManager::ShowOpenApp(const std::string& id) {
  if (!CanShowOpenApp) {
    printx("App-open ads are off for this run: a rewarded advert was asked for");
    return;
  }
  if (!AnyLoadedWithId(OpenAppADS, id)) printx(NothingReady("app-open ad"));
  // Unlike the interstitial loops, this one does not filter on IsLoaded.
  ForEachWithId(OpenAppADS, id, [](MOpenApp& unit) { unit.ShowOpenApp(); });
}

void LumoManager::OnApplicationPause(bool paused) {
  // Only the return to the foreground counts, and only for the active instance, so a duplicate
  // manager does not ask for a second ad.
  if (!IsTheInstance() || paused) return;
  ShowOpenApp();
}
