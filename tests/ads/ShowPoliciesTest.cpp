/*
 * Checks which advert each show policy picks, what it pays and when, and whether app-open adverts
 * stay allowed afterwards. Build makes a scene with the ad formats and the house-ad page. The
 * table test then readies one row of a policy's order with the rows below it, calls the policy and
 * compares the outcome with Expected. The later tests cover short lists, shared ids, the app-open
 * gate and the console lines. A fill reaches its unit only on an engine step, so loads are filled,
 * then stepped, and only then shown.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/MInterstitial.h"
#include "ads/MOpenApp.h"
#include "ads/MRewarded.h"
#include "ads/MRewardedInterstitial.h"
#include "houseads/NewAd.h"
#include "platform/ui/Canvas.h"
#include "tests/ads/AdsFixture.h"

namespace {

using Kind = CustomReward::Rewards;
using Payment = std::pair<Kind, double>;

// The ad sources a table reads, in a fixed order; each knows how to become ready and what a
// shown advert records.
enum Source { INT1, INT2, INT3, RV, RI1, RI2, NET, HOUSE };

// The second network and the house ad record no show call with the SDK, so they get an empty text
// here and the row test handles them apart.
const char* ShowCall(Source s) {
  switch (s) {
    case INT1: return "interstitial.show int-1";
    case INT2: return "interstitial.show int-2";
    case INT3: return "interstitial.show int-3";
    case RV: return "rewarded.show rv";
    case RI1: return "rewarded_interstitial.show ri1";
    case RI2: return "rewarded_interstitial.show ri2";
    default: return "";
  }
}

// A scene with every kind of unit, each on its own ad unit id, plus the house-ad page.
class ShowPoliciesFixture : public AdsFixture {
 protected:
  void Build() {
    manager = MakeManager();
    // Keeps the start of the scene from showing an app-open advert of its own among the calls the
    // tests look at.
    manager->ShowOpenAppOnStart = false;
    int1 = Interstitial("default", "int-1");
    int2 = Interstitial("int2", "int-2");
    int3 = Interstitial("int3", "int-3");
    rv = AddUnit<MRewarded>(manager, "RV");
    rv->AdUnitID = "rv";
    manager->RewardedADS = rv;
    ri1 = RewardedInterstitial("default", "ri1");
    ri2 = RewardedInterstitial("ri2", "ri2");
    openApp = AddUnit<MOpenApp>(manager, "OpenApp");
    openApp->ID = "default";
    openApp->AdUnitID = "oa";
    manager->OpenAppADS.push_back(openApp);

    engine::GameObject* house = engine::GameObject::Create("HouseAds");
    page = engine::GameObject::Create("Page", house)->AddComponent<engine::Canvas>();
    house->AddComponent<NewAd>()->fullscreenCanvas = page;

    eng.Step();
    // The default units and the rewarded video made their requests during the step above. These
    // three have to be asked, so that MakeReady finds a load to fill.
    int2->RequestInterstitial();
    int3->RequestInterstitial();
    ri2->RequestRewardedInterstitial();
    payments.clear();
    subscription = LumoManager::SubscribeOnUserRewarded(
        [this](Kind kind, double amount) { payments.emplace_back(kind, amount); });
  }
  // The handler captures this fixture, so it must not outlive it.
  ~ShowPoliciesFixture() override { LumoManager::UnsubscribeOnUserRewarded(subscription); }

  // The calls' order sets the units' positions in the manager's list, which are the positions the
  // policy tables go by.
  MInterstitial* Interstitial(const char* id, const char* unit) {
    auto* u = AddUnit<MInterstitial>(manager, unit);
    u->ID = id;
    u->AdUnitID = unit;
    manager->InterstitialADS.push_back(u);
    return u;
  }
  MRewardedInterstitial* RewardedInterstitial(const char* id, const char* unit) {
    auto* u = AddUnit<MRewardedInterstitial>(manager, unit);
    u->ID = id;
    u->AdUnitID = unit;
    manager->RewardedInterstitialADS.push_back(u);
    return u;
  }

  void MakeReady(Source s) {
    // Indexed by Source, so the names must follow the enum's order. NET has the value 6, the
    // length of this array, and is therefore the first source without an entry.
    static const char* units[] = {"int-1", "int-2", "int-3", "rv", "ri1", "ri2"};
    if (s == NET) network->SetReady(true);
    if (s < NET) {
      ASSERT_TRUE(sdk->FillLoad(units[s]));
    }
  }
  // Kept apart from MakeReady so that several fills can arrive in the same step.
  void MakeLoadsArrive() { eng.Step(); }

  // Every advert shown since the last ClearCalls, the second network's as "network.show".
  std::vector<std::string> Shown() const {
    // SDK calls are listed before the second network's, so the result does not tell which of the
    // two came first.
    std::vector<std::string> shown;
    for (const std::string& call : sdk->CallTexts())
      if (call.find(".show ") != std::string::npos) shown.push_back(call);
    for (const std::string& call : network->Calls())
      if (call == "show") shown.push_back("network.show");
    return shown;
  }

  // Plays the shown advert to its end as a player who watches it through.
  void WatchToTheEnd(Source s) {
    static const char* units[] = {"int-1", "int-2", "int-3", "rv", "ri1", "ri2"};
    if (s >= NET) return;
    // The SDK's own reward of 10 coins matches no expected payment, so a payment taken from it
    // instead of from the manager's record would be noticed.
    if (s == RV) sdk->EarnReward("rv", {"coins", 10});
    sdk->Present(units[s]);
    sdk->Close(units[s]);
    eng.Step();
  }

  LumoManager* manager = nullptr;
  MInterstitial *int1 = nullptr, *int2 = nullptr, *int3 = nullptr;
  MRewarded* rv = nullptr;
  MRewardedInterstitial *ri1 = nullptr, *ri2 = nullptr;
  MOpenApp* openApp = nullptr;
  engine::Canvas* page = nullptr;
  std::vector<Payment> payments;
  LumoManager::SubscriptionId subscription = 0;
};

enum class Policy { Interstitials, RewardConditional, RewardedAdsOnly };

struct Row {
  Policy policy;
  // Holds the whole order rather than only the source under test, because the rows below it must
  // be made ready too.
  std::vector<Source> order;  // the table's rows, top first
  std::size_t row;            // the row under test: it and every row below it are ready
};

struct Expectation {
  std::optional<Payment> reward;  // what Reward holds after the show
  // The payments made before the show call returns are kept apart from those made once the advert
  // is closed, since a source may pay at either moment.
  std::vector<Payment> paidAtOnce;
  std::vector<Payment> paidAtTheEnd;
  bool canShowOpenApp;
};

const std::vector<Source> kInterstitialsOrder{INT1, INT2, INT3, RV, RI1, RI2, NET, HOUSE};
const std::vector<Source> kConditionalOrder{RV, RI1, RI2, INT1, INT2, INT3, NET, HOUSE};
// Here the second network comes ahead of the interstitials, while in the other two orders it
// follows them.
const std::vector<Source> kRewardedOnlyOrder{RV, RI1, RI2, NET, INT1, INT2, INT3, HOUSE};

// Reward starts as Money 7 so that a row that leaves it alone is seen to.
Expectation Expected(Policy policy, Source shown) {
  const Payment before{Kind::Money, 7}, zero{Kind::Coins, 0}, asked{Kind::Coins, 100};
  bool rewardedAdvert = shown == RV || shown == RI1 || shown == RI2;
  switch (policy) {
    case Policy::Interstitials:
    case Policy::RewardConditional: {
      // Under these two policies a rewarded advert replaces the record with Coins 0 and pays that
      // zero at the end, while other sources leave Money 7 alone. Only the Interstitials policy
      // keeps the app-open gate open.
      Expectation e{rewardedAdvert ? zero : before, {}, {}, policy == Policy::Interstitials};
      if (rewardedAdvert) e.paidAtTheEnd = {zero};
      return e;
    }
    case Policy::RewardedAdsOnly: {
      // The record takes the asked reward whatever is shown, but not every source pays it:
      // rewarded adverts pay when closed, the second network at once, interstitials and the house
      // ad not at all.
      Expectation e{asked, {}, {}, false};
      if (rewardedAdvert) e.paidAtTheEnd = {asked};
      if (shown == NET) e.paidAtOnce = {asked};
      return e;
    }
  }
  // Reached only by a value outside the enum, as each case above returns.
  return {};
}

std::vector<Row> AllRows() {
  std::vector<Row> rows;
  // Three orders of eight sources give 24 rows, each one a test of its own.
  for (auto [policy, order] : {std::pair{Policy::Interstitials, kInterstitialsOrder},
                               std::pair{Policy::RewardConditional, kConditionalOrder},
                               std::pair{Policy::RewardedAdsOnly, kRewardedOnlyOrder}})
    for (std::size_t r = 0; r < order.size(); ++r) rows.push_back({policy, order, r});
  return rows;
}

class ShowPolicyRowTest : public ShowPoliciesFixture, public ::testing::WithParamInterface<Row> {};

TEST_P(ShowPolicyRowTest, ShowsTheFirstReadyRowAndPaysAsThatRowPays) {
  const Row& row = GetParam();
  Build();
  // Rows above the tested one stay unready, so a policy that skips a row or reads them in the
  // wrong order shows something else. For row 3 of the rewarded-only order, NET, INT1 to INT3 and
  // HOUSE are ready, and "network.show" is expected.
  for (std::size_t r = row.row; r < row.order.size(); ++r) MakeReady(row.order[r]);
  MakeLoadsArrive();
  // Turned on beforehand, so that the house-ad row can be recognised by the page being turned off.
  page->SetEnabled(true);
  manager->Reward = std::make_shared<CustomReward>(Kind::Money, 7);
  sdk->ClearCalls();

  switch (row.policy) {
    case Policy::Interstitials: manager->ShowInterstitials(); break;
    case Policy::RewardConditional: manager->ShowRewardConditional(); break;
    case Policy::RewardedAdsOnly: manager->ShowRewardedAdsOnly(CustomReward(Kind::Coins, 100)); break;
  }

  Source shown = row.order[row.row];
  Expectation e = Expected(row.policy, shown);
  std::vector<std::string> expectedShows;
  if (shown == NET)
    expectedShows = {"network.show"};
  else if (shown != HOUSE)
    expectedShows = {ShowCall(shown)};
  EXPECT_EQ(Shown(), expectedShows);
  EXPECT_EQ(page->enabled(), shown != HOUSE);  // with no feed fetched, the page is put away
  ASSERT_TRUE(manager->Reward);
  EXPECT_EQ(std::pair(manager->Reward->rewardType, manager->Reward->RewardAmount), *e.reward);
  // Must be checked before the advert is played to its end, or early and late payments could not
  // be told apart.
  EXPECT_EQ(payments, e.paidAtOnce);
  EXPECT_EQ(manager->CanShowOpenApp, e.canShowOpenApp);

  WatchToTheEnd(shown);
  // Payments add up over the test, so the last check expects both lists in order. It also catches
  // a second payment, for example by a rewarded advert that pays twice.
  std::vector<Payment> all = e.paidAtOnce;
  all.insert(all.end(), e.paidAtTheEnd.begin(), e.paidAtTheEnd.end());
  EXPECT_EQ(payments, all);
}

// GoogleTest needs unique names made of letters, digits and underscores. Row index 3 of the
// rewarded-only order becomes "RewardedAdsOnly_Row4_Network". Both arrays follow the order of
// their enums.
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  static const char* policies[] = {"Interstitials", "RewardConditional", "RewardedAdsOnly"};
  static const char* sources[] = {"INT1", "INT2", "INT3", "RV", "RI1", "RI2", "Network", "HouseAd"};
  return std::string(policies[static_cast<int>(info.param.policy)]) + "_Row" +
         std::to_string(info.param.row + 1) + "_" + sources[info.param.order[info.param.row]];
}

INSTANTIATE_TEST_SUITE_P(EveryRow, ShowPolicyRowTest, ::testing::ValuesIn(AllRows()), RowName);

// Build is left out on purpose: the manager has a single interstitial, never filled, and no
// rewarded units. Each policy must pass over the positions that do not exist and reach the second
// network.
TEST_F(ShowPoliciesFixture, MissingPositionsAreNotReady) {
  manager = MakeManager();
  auto* only = AddUnit<MInterstitial>(manager, "Only");
  only->ID = "default";
  only->AdUnitID = "only";
  manager->InterstitialADS.push_back(only);
  eng.Step();
  network->SetReady(true);
  manager->ShowInterstitials();
  manager->ShowRewardConditional();
  manager->ShowRewardedAdsOnly(CustomReward(Kind::Coins, 100));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"network.show", "network.show", "network.show"}));
}

TEST_F(ShowPoliciesFixture, TwoReadyDefaultInterstitialsAreBothShown) {
  Build();
  // Shares the id of int1 but has its own ad unit id, and joins the end of the list. INT2 is made
  // ready as well, to show that a ready unit with another id is left out.
  auto* second = Interstitial("default", "int-1b");
  second->RequestInterstitial();
  MakeReady(INT1);
  ASSERT_TRUE(sdk->FillLoad("int-1b"));
  MakeReady(INT2);
  MakeLoadsArrive();
  sdk->ClearCalls();
  manager->ShowInterstitial();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"interstitial.show int-1", "interstitial.show int-1b"}));
}

TEST_F(ShowPoliciesFixture, RewardConditionalClosesTheAppOpenGateForGood) {
  Build();
  ASSERT_TRUE(sdk->FillLoad("oa"));
  MakeLoadsArrive();
  // Without a loaded advert the count of zero below would prove nothing about the gate.
  ASSERT_TRUE(openApp->IsLoaded());
  sdk->ClearCalls();
  // No rewarded advert has been filled here: asking for one is enough to close the gate, both for
  // a direct show and for a resume.
  manager->ShowRewardConditional();
  manager->ShowOpenApp();
  eng.SetApplicationPaused(true);
  eng.SetApplicationPaused(false);
  eng.Step();
  EXPECT_EQ(Count("app_open.show"), 0u);
  EXPECT_FALSE(manager->CanShowOpenApp);
}

TEST_F(ShowPoliciesFixture, ResumeShowsTheLoadedAppOpenAdAndPauseDoesNot) {
  Build();
  ASSERT_TRUE(sdk->FillLoad("oa"));
  MakeLoadsArrive();
  sdk->ClearCalls();
  eng.SetApplicationPaused(true);
  // Stepped while still paused, so that a show set off by the pause itself would already be on
  // record.
  eng.Step();
  EXPECT_EQ(Count("app_open.show"), 0u);
  eng.SetApplicationPaused(false);
  eng.Step();
  EXPECT_EQ(Count("app_open.show oa"), 1u);
}

TEST_F(ShowPoliciesFixture, RewardedVideoNotLoadedShowsNothingButReplacesTheRecord) {
  Build();
  sdk->ClearCalls();
  // The video has been requested but not filled, and the record still changes to the reward asked
  // for.
  manager->ShowRewardBasedVideo(CustomReward(Kind::Diamond, 3));
  ASSERT_TRUE(manager->Reward);
  EXPECT_EQ(manager->Reward->rewardType, Kind::Diamond);
  EXPECT_EQ(manager->Reward->RewardAmount, 3);
}

// In test mode a single-format show that finds nothing ready says why on the console.
TEST_F(ShowPoliciesFixture, ShowsThatFindNothingReadySaySoOnTheConsole) {
  Build();
  // Switched on only after Build, when the requests have gone out under the units' own ids, so
  // MakeReady can still fill "int-1" below.
  manager->TestMode = true;
  struct Case {
    void (*show)(LumoManager&);
    const char* line;
  };
  const Case cases[] = {
      {[](LumoManager& m) { m.ShowInterstitial(); },
       "No interstitial ready yet (loading, or waiting to retry)"},
      {[](LumoManager& m) { m.ShowRewardBasedVideo(CustomReward(Kind::Coins, 500)); },
       "No rewarded video ready yet (loading, or waiting to retry)"},
      {[](LumoManager& m) { m.ShowRewardedInterstitial(CustomReward(Kind::Money, 3500)); },
       "No rewarded interstitial ready yet (loading, or waiting to retry)"},
      {[](LumoManager& m) { m.ShowOpenApp(); }, "No app-open ad ready yet (loading, or waiting to retry)"},
      {[](LumoManager& m) {
         // This case has to stay last: the gate remains closed on the shared manager, and the case
         // before it needs it open.
         m.CanShowOpenApp = false;
         m.ShowOpenApp();
       },
       "App-open ads are off for this run: a rewarded advert was asked for"},
  };
  for (const Case& c : cases) {
    // The whole text is compared, so lines from the case before must be gone.
    console->text.clear();
    c.show(*manager);
    EXPECT_EQ(console->text, std::string(c.line) + "\n");
  }
  MakeReady(INT1);
  MakeLoadsArrive();
  console->text.clear();
  manager->ShowInterstitial();
  EXPECT_EQ(console->text, "");
}

}  // namespace
