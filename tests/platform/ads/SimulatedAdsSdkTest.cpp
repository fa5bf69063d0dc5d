/*
 * Runs the simulated ads SDK on a hand-driven clock and checks what game code would see of it. A
 * load is requested on the main thread, its outcome is raised on the SDK's worker once the clock
 * reaches the due time, and the event then waits in the main thread queue until a drain runs the
 * handlers. Tests therefore add handlers first, then load, then advance a frame. Full-screen ads
 * share one slot and take turns in it, while banners are kept in a list with their computed
 * places.
 */
#include "platform/ads/SimulatedAdsSdk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/MainThreadQueue.h"

namespace engine::ads {
namespace {

using ::testing::ElementsAre;

const std::string kUnit = "ca-app-pub-3940256099942544/1033173712";

// ASSERT macros need a function returning void, so bad settings are reported with EXPECT and the
// test carries on with the defaults.
SimulatedAdsConfig Config(const std::string& json) {
  auto parsed = ParseSimulatedAdsConfig(json, "test settings");
  EXPECT_TRUE(parsed) << parsed.error();
  return parsed ? *parsed : SimulatedAdsConfig{};
}

class SimulatedAdsSdkTest : public ::testing::Test {
 protected:
  // The queue is shared by the tests in this process, so it is emptied at both ends to keep one
  // test's events out of another's Pending() count.
  void SetUp() override { MainThread().Drain(); }
  void TearDown() override { MainThread().Drain(); }

  // One frame at `seconds`: the SDK hands over what is due, the frame drains it.
  static void Frame(SimulatedAdsSdk& sdk, double seconds) {
    // The time is absolute: a frame at 0.1 followed by one at 0.2 moves the clock by 0.1. Due
    // events must already be queued when Update returns, or the drain below would miss them.
    sdk.Update(seconds);
    MainThread().Drain();
  }

  std::vector<std::string> events;
};

TEST_F(SimulatedAdsSdkTest, EventsAreRaisedOnTheWorkerAndArriveOnTheMainThreadWhenDue) {
  SimulatedAdsSdk sdk(Config(R"({"formats": {"interstitial": {"load_latency_seconds": 0.5}}})"));
  const auto mainThread = std::this_thread::get_id();
  ASSERT_NE(sdk.WorkerThreadId(), mainThread);

  auto ad = sdk.CreateInterstitial(kUnit);
  // A default id belongs to no thread, so the comparison below fails if the handler does not run.
  std::thread::id deliveredOn;
  ad->OnLoaded().Add([&] { deliveredOn = std::this_thread::get_id(); });
  ad->Load(AdRequest{});

  sdk.Update(0.49);
  EXPECT_EQ(MainThread().Pending(), 0u);
  sdk.Update(0.5);
  EXPECT_EQ(MainThread().Pending(), 1u);  // handed over, not yet run
  // The ad's own state changes with the drain, not with the handover, so game code sees no change
  // in the middle of a frame.
  EXPECT_FALSE(ad->IsLoaded());
  MainThread().Drain();
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(deliveredOn, mainThread);

  // Kept in a local so that begin, end and the iterator found all refer to the same container.
  auto record = sdk.Record();
  auto raised =
      std::find_if(record.begin(), record.end(), [](const auto& e) { return e.Text.ends_with(" loaded"); });
  ASSERT_NE(raised, record.end());
  EXPECT_EQ(raised->Thread, sdk.WorkerThreadId());
  EXPECT_DOUBLE_EQ(raised->Time, 0.5);
  EXPECT_EQ(record.front().Thread, mainThread);  // the load itself was recorded where it was made
}

TEST_F(SimulatedAdsSdkTest, TheLoadSequenceOfAnAdUnitIdComesFirstAndUnlistedIdsUseTheirFormat) {
  // The unit's id is spliced in as the key of its override. Its sequence covers three requests;
  // after that the format's fill rate of 1 decides.
  SimulatedAdsSdk sdk(
      Config(R"({
    "formats": {"interstitial": {"fill_rate": 1, "load_latency_seconds": 0.1, "failure_messages": ["Format says no."]},
                "rewarded": {"fill_rate": 0, "load_latency_seconds": 0.1, "failure_messages": ["No video."]}},
    "ad_units": {")" +
             kUnit + R"(": {"load_sequence": ["fail", "fail", "fail"], "failure_messages": ["No fill."]}}
  })"));
  std::vector<std::string> outcomes;
  double t = 0;
  // Main unit and both alternates ask for the same test id; the fourth request is the retry.
  for (int i = 0; i < 5; ++i) {
    // A new ad object each time: the place in the sequence belongs to the ad unit id, not to the
    // object.
    auto ad = sdk.CreateInterstitial(kUnit);
    ad->OnLoaded().Add([&] { outcomes.push_back("fill"); });
    ad->OnFailedToLoad().Add([&](const AdError& e) { outcomes.push_back(e.Message); });
    ad->Load(AdRequest{});
    // The step equals the load latency, so each outcome arrives while its ad is still alive; an ad
    // already let go would report nothing.
    Frame(sdk, t += 0.1);
  }
  EXPECT_THAT(outcomes, ElementsAre("No fill.", "No fill.", "No fill.", "fill", "fill"));

  // This id has no entry of its own, so the rewarded format's fill rate of 0 and its message
  // apply.
  auto rewarded = sdk.CreateRewarded("ca-app-pub-0000000000000000/0000000000");
  rewarded->OnFailedToLoad().Add([&](const AdError& e) { outcomes.push_back(e.Message); });
  rewarded->Load(AdRequest{});
  Frame(sdk, t += 0.1);
  EXPECT_EQ(outcomes.back(), "No video.");
}

// The same settings and the same calls at the same times give the same run, draw for draw.
TEST_F(SimulatedAdsSdkTest, ASeededRunRepeats) {
  auto run = [](std::uint32_t seed) {
    SimulatedAdsSdk sdk(Config(R"({"seed": )" + std::to_string(seed) + R"(,
      "formats": {"interstitial": {"fill_rate": 0.5, "load_latency_seconds": [0.1, 2],
                                   "failure_messages": ["A", "B", "C"]}}})"));
    // Keeps every ad alive to the end of the run, so that none drops out while its load is on the
    // way.
    std::vector<std::unique_ptr<InterstitialAd>> ads;
    for (int frame = 1; frame <= 120; ++frame) {
      // Twelve loads, at frames 10 to 120, spread over three ids: 10 % 3 = 1, 20 % 3 = 2, 30 % 3 =
      // 0.
      if (frame % 10 == 0) {
        ads.push_back(sdk.CreateInterstitial("unit/" + std::to_string(frame % 3)));
        ads.back()->Load(AdRequest{});
      }
      sdk.Update(frame / 30.0);
      MainThread().Drain();
    }
    // The last load is made just before 4 s and takes at most 2 s, so by 10 s every outcome has
    // arrived.
    sdk.Update(10);
    MainThread().Drain();
    return sdk.RecordText();
  };
  std::string first = run(7);
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
  // Both outcomes must occur, otherwise the equal runs would show little about the fill draws.
  EXPECT_THAT(first, ::testing::HasSubstr("-> fail in"));
  EXPECT_THAT(first, ::testing::HasSubstr("-> fill in"));
}

struct RewardCase {
  AdFormat format;
  // Seconds from the moment the ad is shown, not from the start of the clock.
  double closeAfter;
  bool pays;
};

class RewardCountdown : public SimulatedAdsSdkTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardCountdown, ARewardedAdPaysOnlyIfClosedAfterTheCountdown) {
  const RewardCase c = GetParam();
  SimulatedAdsSdk sdk(Config(R"({"reward_countdown_seconds": 5,
    "formats": {"rewarded": {"load_latency_seconds": 0.1, "reward_type": "coins", "reward_amount": 10},
                "rewarded_interstitial": {"load_latency_seconds": 0.1, "reward_type": "coins", "reward_amount": 10}}})"));
  std::unique_ptr<RewardedAd> rewarded;
  std::unique_ptr<RewardedInterstitialAd> rewardedInterstitial;
  // One handler serves both kinds: a rewarded ad takes it as an event handler, a rewarded
  // interstitial as an argument of Show. The cast drops decimals, so the amount reads "10".
  auto reward = [&](const Reward& r) {
    events.push_back("reward " + r.Type + " " + std::to_string(int(r.Amount)));
  };
  if (c.format == AdFormat::Rewarded) {
    rewarded = sdk.CreateRewarded("unit/rv");
    rewarded->OnUserEarnedReward().Add(reward);
    rewarded->OnClosed().Add([&] { events.push_back("closed"); });
    rewarded->Load(AdRequest{});
  } else {
    // This kind has no object to hold before loading; the ad itself arrives through the callback
    // when the frame drains.
    sdk.LoadRewardedInterstitial(
        "unit/ri", AdRequest{},
        [&](std::unique_ptr<RewardedInterstitialAd> ad, auto) { rewardedInterstitial = std::move(ad); });
  }
  Frame(sdk, 0.1);
  if (rewarded) {
    rewarded->Show();
  } else {
    ASSERT_TRUE(rewardedInterstitial);
    rewardedInterstitial->OnDismissed().Add([&] { events.push_back("closed"); });
    rewardedInterstitial->Show(reward);
  }
  Frame(sdk, 1);
  ASSERT_TRUE(sdk.CurrentFullScreenAd());
  EXPECT_TRUE(sdk.CurrentFullScreenAd()->Rewarded);
  EXPECT_DOUBLE_EQ(sdk.CurrentFullScreenAd()->SecondsShown, 0.9);  // shown at 0.1

  // Shown at 0.1, so closeAfter 4.9 means a frame at 5.0 with 4.9 s shown, short of the countdown
  // of 5; closeAfter 5.0 reaches it exactly and pays.
  Frame(sdk, 0.1 + c.closeAfter);
  // Read before closing, since afterwards there is no current ad to ask.
  EXPECT_EQ(sdk.CurrentFullScreenAd()->RewardDue(), c.pays);
  EXPECT_TRUE(sdk.CloseFullScreenAd());
  EXPECT_FALSE(sdk.CurrentFullScreenAd());
  // Closing raises the last events; one more frame delivers them, the reward ahead of the close.
  Frame(sdk, 0.2 + c.closeAfter);
  if (c.pays)
    EXPECT_THAT(events, ElementsAre("reward coins 10", "closed"));
  else
    EXPECT_THAT(events, ElementsAre("closed"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardCountdown,
                         ::testing::Values(RewardCase{AdFormat::Rewarded, 4.9, false},
                                           RewardCase{AdFormat::Rewarded, 5.0, true},
                                           RewardCase{AdFormat::RewardedInterstitial, 4.9, false},
                                           RewardCase{AdFormat::RewardedInterstitial, 6.0, true}));

TEST_F(SimulatedAdsSdkTest, HeadlessFullScreenAdsCloseThemselvesOneAfterTheOther) {
  SimulatedAdsSdk sdk(Config(R"({"formats": {"interstitial": {"load_latency_seconds": 0}}})"));
  // Each ad closes 2 s after it appears, with no call to CloseFullScreenAd.
  sdk.SetAutoClose(2.0);
  auto first = sdk.CreateInterstitial("unit/a");
  auto second = sdk.CreateInterstitial("unit/b");
  for (auto* ad : {first.get(), second.get()}) {
    // Captured by value below, because this string is gone before the handlers run.
    std::string name = ad->AdUnitId();
    ad->OnOpening().Add([&, name] { events.push_back(name + " opening"); });
    ad->OnClosed().Add([&, name] { events.push_back(name + " closed"); });
    ad->Load(AdRequest{});
  }
  Frame(sdk, 0);
  first->Show();
  second->Show();  // waits for the first
  EXPECT_EQ(sdk.CurrentFullScreenAd()->AdUnitId, "unit/a");
  Frame(sdk, 1.9);
  EXPECT_THAT(events, ElementsAre("unit/a opening"));
  // The first ad ends at 2.0 and the second takes the slot in the same frame, so its own 2 s run
  // to 4.0.
  Frame(sdk, 2.0);
  EXPECT_EQ(sdk.CurrentFullScreenAd()->AdUnitId, "unit/b");
  Frame(sdk, 4.0);
  EXPECT_FALSE(sdk.CurrentFullScreenAd());
  EXPECT_THAT(events, ElementsAre("unit/a opening", "unit/a closed", "unit/b opening", "unit/b closed"));
}

TEST_F(SimulatedAdsSdkTest, PresentFailuresFollowTheSequenceAndAnUnloadedAdFailsToShow) {
  // The sequence is shared by both ads of the unit: the first to show fails, the second is
  // presented.
  SimulatedAdsSdk sdk(Config(R"({"formats": {"app_open": {"load_latency_seconds": 0,
    "present_sequence": ["fail", "present"], "present_failure_message": "Ad expired."}},
    "ad_units": {"unit/i": {"fill_rate": 0}}})"));
  std::vector<std::unique_ptr<AppOpenAd>> ads;
  for (int i = 0; i < 2; ++i)
    sdk.LoadAppOpen(
        "unit/o", ScreenOrientation::LandscapeLeft, AdRequest{},
        [&](std::unique_ptr<AppOpenAd> ad, std::optional<AdError>) { ads.push_back(std::move(ad)); });
  Frame(sdk, 0);
  ASSERT_EQ(ads.size(), 2u);
  for (auto& ad : ads) {
    ad->OnFailedToPresent().Add([&](const AdError& e) { events.push_back("failed: " + e.Message); });
    ad->OnPresented().Add([&] { events.push_back("presented"); });
    ad->Show();
  }
  // Load is not called on this ad, so the failure comes from Show itself and still arrives as an
  // event on the next frame.
  auto unloaded = sdk.CreateInterstitial("unit/i");
  unloaded->OnFailedToShow().Add([&](const AdError& e) { events.push_back("not shown: " + e.Message); });
  unloaded->Show();
  Frame(sdk, 0.1);
  EXPECT_THAT(events,
              ElementsAre("failed: Ad expired.", "presented", "not shown: The ad is not ready to be shown."));
}

struct PlacementCase {
  AdSize size;
  // Empty means the banner is placed by the explicit point 40, 60 instead of a named position.
  std::optional<AdPosition> position;
  int x, y, width, height;
};

class BannerPlacement : public SimulatedAdsSdkTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(BannerPlacement, BannersSitWhereTheRendererDrawsThem) {
  const PlacementCase c = GetParam();
  SimulatedAdsSdk sdk(Config(R"({"screen": {"width": 732, "height": 412},
                                 "formats": {"banner": {"load_latency_seconds": 0}}})"));
  auto banner = c.position ? sdk.CreateBanner("unit/b", c.size, *c.position)
                           : sdk.CreateBanner("unit/b", c.size, 40, 60);
  // A banner is listed from its creation on; OnScreen tells whether it is drawn.
  ASSERT_EQ(sdk.Banners().size(), 1u);
  EXPECT_FALSE(sdk.Banners()[0].OnScreen());  // not loaded yet
  banner->Load(AdRequest{});
  Frame(sdk, 0);
  SimulatedBanner placed = sdk.Banners()[0];
  EXPECT_EQ(placed.AdUnitId, "unit/b");
  EXPECT_EQ((std::vector<int>{placed.X, placed.Y, placed.Width, placed.Height}),
            (std::vector<int>{c.x, c.y, c.width, c.height}));
  EXPECT_TRUE(placed.OnScreen());
  // Hiding keeps the banner in the list, while Destroy below removes it.
  banner->Hide();
  EXPECT_FALSE(sdk.Banners()[0].OnScreen());
  banner->Destroy();
  EXPECT_TRUE(sdk.Banners().empty());
}

// On the 732 by 412 screen, bottom right gives 732 - 300 = 432 and 412 - 250 = 162. Centred gives
// (732 - 728) / 2 = 2 and (412 - 90) / 2 = 161. A smart banner takes the full width.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerPlacement,
    ::testing::Values(PlacementCase{AdSize::MediumRectangle(), AdPosition::BottomRight, 432, 162, 300, 250},
                      PlacementCase{AdSize::Banner(), AdPosition::Top, 206, 0, 320, 50},
                      PlacementCase{AdSize::Leaderboard(), AdPosition::Center, 2, 161, 728, 90},
                      PlacementCase{AdSize::SmartBanner(), AdPosition::Bottom, 0, 362, 732, 50},
                      PlacementCase{AdSize::FullBanner(), std::nullopt, 40, 60, 468, 60}));

TEST_F(SimulatedAdsSdkTest, AClickedBannerReportsOpeningThenClosed) {
  SimulatedAdsSdk sdk(Config(R"({"formats": {"banner": {"load_latency_seconds": 0}}})"));
  auto banner = sdk.CreateBanner("unit/b", AdSize::Banner(), AdPosition::Bottom);
  banner->OnOpening().Add([&] { events.push_back("opening"); });
  banner->OnClosed().Add([&] { events.push_back("closed"); });
  EXPECT_FALSE(sdk.ClickBanner(banner->Id()));  // nothing to click before it loads
  banner->Load(AdRequest{});
  Frame(sdk, 0);
  EXPECT_TRUE(sdk.ClickBanner(banner->Id()));
  Frame(sdk, 0.1);
  EXPECT_THAT(events, ElementsAre("opening", "closed"));
}

TEST_F(SimulatedAdsSdkTest, AnAdLetGoWhileItsLoadIsOnTheWayNeverReports) {
  SimulatedAdsSdk sdk(Config(R"({"formats": {"interstitial": {"load_latency_seconds": 1}}})"));
  bool reported = false;
  auto ad = sdk.CreateInterstitial(kUnit);
  ad->OnLoaded().Add([&] { reported = true; });
  ad->Load(AdRequest{});
  sdk.Update(1);  // handed to the main thread...
  ad.reset();     // ...and let go before the frame drains
  // The event is still queued here and must find its ad gone instead of calling into a destroyed
  // object.
  MainThread().Drain();
  EXPECT_FALSE(reported);
}

TEST_F(SimulatedAdsSdkTest, InitialisationCompletesAfterItsTime) {
  SimulatedAdsSdk sdk(Config(R"({"initialization_seconds": 0.2})"));
  bool done = false;
  sdk.Initialize([&] { done = true; });
  // Half of the 0.2 s has passed, so even a drained queue must not bring the callback yet.
  Frame(sdk, 0.1);
  EXPECT_FALSE(done);
  Frame(sdk, 0.2);
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace engine::ads
