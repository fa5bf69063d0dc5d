/*
 * Drives the scripted ads SDK by hand and checks both what it records and what reaches an ad's
 * handlers. Each test makes ads, starts loads, then answers them itself with FillLoad or FailLoad
 * and plays out a shown ad with calls such as Present, EarnReward and Close. Those calls only
 * queue events on the shared main thread queue, so a test has to drain it before it looks for a
 * handler's effect. The call log and the pending counts, by contrast, follow a call at once. The
 * last test covers the globally installed SDK and the fallback behind it.
 */
#include "platform/ads/ScriptedAdsSdk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ads/AliveToken.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

namespace engine::ads {
namespace {

using ::testing::ElementsAre;

// One id per format, since FillLoad, FailLoad, LastRequest, LatestAd and the event calls find
// their target by this string.
const std::string kBanner = "ca-app-pub-3940256099942544/6300978111";
const std::string kInterstitial = "ca-app-pub-3940256099942544/1033173712";
const std::string kRewarded = "ca-app-pub-3940256099942544/5224354917";
const std::string kRewardedInterstitial = "ca-app-pub-3940256099942544/5354046379";
const std::string kAppOpen = "ca-app-pub-3940256099942544/3419835294";

class ScriptedAdsSdkTest : public ::testing::Test {
 protected:
  // MainThread() is shared by the tests of the process, so anything an earlier one left queued
  // runs before this one starts.
  void SetUp() override { MainThread().Drain(); }
  // Runs leftovers while `sdk` and `events` still exist; the fixture's members are destroyed only
  // after TearDown returns.
  void TearDown() override { MainThread().Drain(); }

  ScriptedAdsSdk sdk;
  // Handlers append here as they run, so one ElementsAre checks both which events arrived and
  // their order.
  std::vector<std::string> events;
};

// A recorded load keeps the configuration that was in force when it was made, so a later change
// must not show up in earlier entries.
TEST_F(ScriptedAdsSdkTest, RecordsEveryCallInOrderWithTheConfigurationEachLoadCarried) {
  auto banner = sdk.CreateBanner(kBanner, AdSize::MediumRectangle(), AdPosition::BottomRight);
  // Held in a variable although it is not used again: discarding the returned pointer would end
  // the ad on the spot.
  auto manual = sdk.CreateBanner(kBanner, AdSize::SmartBanner(), 10, 20);
  banner->Load(AdRequest{});

  RequestConfiguration child;
  child.TagForChildDirectedTreatment = Tag::True;
  child.TagForUnderAgeOfConsent = Tag::True;
  child.MaxAdContentRating = ContentRating::T;
  // Sits between the loads on purpose: the banner's load keeps the default configuration and the
  // loads below carry `child`.
  sdk.SetRequestConfiguration(child);

  auto interstitial = sdk.CreateInterstitial(kInterstitial);
  interstitial->Load(AdRequest{});
  // These two loads are never answered here, so they need no completion; only their log entries
  // matter.
  sdk.LoadAppOpen(kAppOpen, ScreenOrientation::LandscapeLeft, AdRequest{}, nullptr);
  sdk.LoadRewardedInterstitial(kRewardedInterstitial, AdRequest{}, nullptr);
  banner->Hide();
  banner->Show();
  interstitial->Destroy();
  sdk.RunOnMainThread([] {});

  // Twelve entries, one per call. The two handed-over formats log a load but no create, and
  // main_thread.run is logged without a drain.
  EXPECT_THAT(sdk.CallTexts(),
              ElementsAre("banner.create " + kBanner + " 300x250 at bottom_right",
                          "banner.create " + kBanner + " smart at 10,20",  //
                          "banner.load " + kBanner,
                          "request_configuration child_directed=true under_age_of_consent=true "
                          "max_ad_content_rating=T",
                          "interstitial.create " + kInterstitial, "interstitial.load " + kInterstitial,
                          "app_open.load " + kAppOpen + " landscape_left",
                          "rewarded_interstitial.load " + kRewardedInterstitial,  //
                          "banner.hide " + kBanner, "banner.show " + kBanner,
                          "interstitial.destroy " + kInterstitial, "main_thread.run"));

  // Index 2 is banner.load, after the two creates. The assertion guards the dereference on the
  // next line.
  ASSERT_TRUE(sdk.Calls()[2].Request);
  EXPECT_EQ(sdk.Calls()[2].Request->Configuration, RequestConfiguration{});
  ASSERT_TRUE(sdk.LastRequest(kInterstitial));
  EXPECT_EQ(sdk.LastRequest(kInterstitial)->Configuration, child);
  EXPECT_EQ(sdk.LastRequest(kAppOpen)->Configuration, child);
  // Nothing was loaded for this id, so there is no request to return.
  EXPECT_FALSE(sdk.LastRequest(kRewarded));
  EXPECT_THAT(sdk.CallTexts("banner.create"), ::testing::SizeIs(2));
}

TEST_F(ScriptedAdsSdkTest, LoadOutcomesArriveOnlyWhenTheQueueIsDrained) {
  auto interstitial = sdk.CreateInterstitial(kInterstitial);
  interstitial->OnLoaded().Add([&] { events.push_back("loaded"); });
  interstitial->OnFailedToLoad().Add([&](const AdError& e) { events.push_back("failed: " + e.Message); });

  // The result tells whether a pending load was found to answer.
  EXPECT_FALSE(sdk.FillLoad(kInterstitial));  // nothing pending yet
  interstitial->Load(AdRequest{});
  EXPECT_EQ(sdk.PendingLoads(kInterstitial), 1u);
  // Answering succeeds at once, but the event is only queued, so `events` stays empty until the
  // drain.
  EXPECT_TRUE(sdk.FailLoad(kInterstitial, "No fill."));
  EXPECT_TRUE(events.empty());
  MainThread().Drain();
  EXPECT_FALSE(interstitial->IsLoaded());

  // A failed load does not use the object up: the same ad loads again and can then be filled.
  interstitial->Load(AdRequest{});
  sdk.FillLoad(kInterstitial);
  MainThread().Drain();
  EXPECT_THAT(events, ElementsAre("failed: No fill.", "loaded"));
  EXPECT_TRUE(interstitial->IsLoaded());
  EXPECT_EQ(sdk.PendingLoads(), 0u);

  // Showing uses the advert up.
  interstitial->Show();
  EXPECT_FALSE(interstitial->IsLoaded());
  EXPECT_EQ(sdk.FindAd(interstitial->Id())->Shows, 1);
}

TEST_F(ScriptedAdsSdkTest, LoadsOfOneAdUnitIdAreAnsweredOldestFirst) {
  auto first = sdk.CreateInterstitial(kInterstitial);
  auto second = sdk.CreateInterstitial(kInterstitial);
  // Each ad listens only for the outcome it should get. If the answers went newest first, neither
  // handler would run and `events` would be empty.
  first->OnFailedToLoad().Add([&](const AdError&) { events.push_back("first failed"); });
  second->OnLoaded().Add([&] { events.push_back("second loaded"); });
  first->Load(AdRequest{});
  second->Load(AdRequest{});
  sdk.FailLoad(kInterstitial, "No fill.");
  sdk.FillLoad(kInterstitial);
  MainThread().Drain();
  EXPECT_THAT(events, ElementsAre("first failed", "second loaded"));
}

TEST_F(ScriptedAdsSdkTest, ShownAdsReportWhatTheTestScripts) {
  auto rewarded = sdk.CreateRewarded(kRewarded);
  rewarded->OnOpening().Add([&] { events.push_back("opening"); });
  rewarded->OnUserEarnedReward().Add(
      [&](const Reward& r) { events.push_back("reward " + r.Type + " " + std::to_string(int(r.Amount))); });
  rewarded->OnClosed().Add([&] { events.push_back("closed"); });
  rewarded->OnPaid().Add(
      [&](const AdValue& v) { events.push_back("paid " + std::to_string(v.ValueMicros)); });
  rewarded->OnFailedToShow().Add([&](const AdError& e) { events.push_back("failed to show: " + e.Message); });
  rewarded->Load(AdRequest{});
  sdk.FillLoad(kRewarded);
  MainThread().Drain();
  // Show alone brings none of these events; the test supplies each one below.
  rewarded->Show();
  sdk.Present(kRewarded);
  sdk.Pay(kRewarded, {5000, "USD", AdValuePrecision::Precise});
  sdk.EarnReward(kRewarded, {"coins", 10});
  sdk.Close(kRewarded);
  // The event calls take an ad unit id or, as here, one ad's Id(). The SDK plays whatever is
  // scripted, so even a failure after the close is delivered.
  sdk.FailToPresent(rewarded->Id(), "Already shown.");
  MainThread().Drain();
  EXPECT_THAT(events, ElementsAre("opening", "paid 5000", "reward coins 10", "closed",
                                  "failed to show: Already shown."));
}

TEST_F(ScriptedAdsSdkTest, RewardedInterstitialIsHandedOverLoadedAndPaysThroughItsShowCallback) {
  // The completion receives ownership, and an ad that is dropped is destroyed, so it has to be
  // kept here.
  std::unique_ptr<RewardedInterstitialAd> held;
  std::vector<std::string> errors;
  // Serves both loads and gets either an error or an ad. The null check keeps a failed load from
  // replacing an ad already held.
  auto onLoaded = [&](std::unique_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error) {
    if (error) errors.push_back(error->Message);
    if (ad) held = std::move(ad);
  };
  sdk.LoadRewardedInterstitial(kRewardedInterstitial, AdRequest{}, onLoaded);
  sdk.LoadRewardedInterstitial(kRewardedInterstitial, AdRequest{}, onLoaded);
  // Both loads share one id, so this answers the first and the fill below answers the second.
  sdk.FailLoad(kRewardedInterstitial, "No fill.");
  sdk.FillLoad(kRewardedInterstitial);
  EXPECT_FALSE(held);
  MainThread().Drain();
  ASSERT_TRUE(held);
  EXPECT_THAT(errors, ElementsAre("No fill."));
  // The ad arrives already loaded; this format has no Load call of its own.
  EXPECT_TRUE(sdk.FindAd(held->Id())->Loaded);

  held->OnPresented().Add([&] { events.push_back("presented"); });
  held->OnDismissed().Add([&] { events.push_back("dismissed"); });
  // The reward goes to the callback given to Show, not to an event as it does for a rewarded ad.
  held->Show([&](const Reward& r) { events.push_back("reward " + r.Type); });
  sdk.Present(kRewardedInterstitial);
  sdk.EarnReward(kRewardedInterstitial, {"coins", 1});
  sdk.Close(kRewardedInterstitial);
  MainThread().Drain();
  EXPECT_THAT(events, ElementsAre("presented", "reward coins", "dismissed"));
}

TEST_F(ScriptedAdsSdkTest, AppOpenLoadFailsOrHandsOverAnAdThatReportsPresentationFailures) {
  std::unique_ptr<AppOpenAd> held;
  sdk.LoadAppOpen(kAppOpen, ScreenOrientation::LandscapeLeft, AdRequest{},
                  [&](std::unique_ptr<AppOpenAd> ad, std::optional<AdError>) { held = std::move(ad); });
  sdk.SetAutoFill(true);
  MainThread().Drain();
  EXPECT_FALSE(held);  // the first load was made before auto-fill and is still pending
  // An explicit answer still works with auto-fill on and settles the older load.
  sdk.FillLoad(kAppOpen);
  MainThread().Drain();
  ASSERT_TRUE(held);
  held->OnFailedToPresent().Add([&](const AdError& e) { events.push_back(e.Message); });
  held->Show();
  sdk.FailToPresent(kAppOpen, "Ad expired.");
  MainThread().Drain();
  EXPECT_THAT(events, ElementsAre("Ad expired."));
}

TEST_F(ScriptedAdsSdkTest, QueriesTellWhichAdsExistAndWhichWereDestroyed) {
  auto banner = sdk.CreateBanner(kBanner, AdSize::Banner(), AdPosition::Top);
  auto interstitial = sdk.CreateInterstitial(kInterstitial);
  { auto dropped = sdk.CreateRewarded(kRewarded); }
  banner->Hide();
  // The SDK's record follows Hide and Show immediately, without a drain and without a load.
  EXPECT_FALSE(sdk.FindAd(banner->Id())->Visible);
  banner->Show();
  EXPECT_TRUE(sdk.FindAd(banner->Id())->Visible);
  EXPECT_EQ(sdk.FindAd(banner->Id())->Placement.Position, AdPosition::Top);
  banner->Destroy();
  banner->Destroy();  // harmless, not recorded twice

  // Destroyed ads stay in Ads(), so three were made while only the interstitial is live.
  ASSERT_EQ(sdk.Ads().size(), 3u);
  ASSERT_EQ(sdk.LiveAds().size(), 1u);
  EXPECT_EQ(sdk.LiveAds()[0].Id, interstitial->Id());
  // The order is that of creation: the banner comes first although the rewarded ad ended before
  // it.
  std::vector<AdFormat> destroyed;
  for (const auto& ad : sdk.DestroyedAds()) destroyed.push_back(ad.Format);
  EXPECT_THAT(destroyed, ElementsAre(AdFormat::Banner, AdFormat::Rewarded));
  EXPECT_THAT(sdk.CallTexts("banner.destroy"), ::testing::SizeIs(1));
  EXPECT_FALSE(sdk.FindAd(banner->Id())->Visible);
  EXPECT_EQ(sdk.LatestAd(kRewarded)->Format, AdFormat::Rewarded);
}

TEST_F(ScriptedAdsSdkTest, CallsOnADestroyedAdDoNothingAndAreRecordedAsIgnored) {
  auto interstitial = sdk.CreateInterstitial(kInterstitial);
  interstitial->Destroy();
  // The object outlives its Destroy, so later calls must leave no pending load and only add an
  // "ignored" entry to the log.
  interstitial->Load(AdRequest{});
  interstitial->Show();
  EXPECT_EQ(sdk.PendingLoads(), 0u);
  EXPECT_FALSE(interstitial->IsLoaded());
  EXPECT_THAT(sdk.CallTexts("interstitial.load"),
              ElementsAre("interstitial.load " + kInterstitial + " ignored: destroyed"));
  EXPECT_THAT(sdk.CallTexts("interstitial.show"),
              ElementsAre("interstitial.show " + kInterstitial + " ignored: destroyed"));
}

TEST_F(ScriptedAdsSdkTest, TheExecutorRunsItsStepOnTheNextDrain) {
  bool ran = false;
  // Does not run the step inline, even though the caller is the thread that drains the queue.
  sdk.RunOnMainThread([&] { ran = true; });
  EXPECT_FALSE(ran);
  MainThread().Drain();
  EXPECT_TRUE(ran);
}

TEST(ActiveSdk, ScopedInstallPutsBackThePreviousSdkAndTheFallbackNeverFills) {
  // Set up before Sdk() is called, so that it catches the line written when the fallback is
  // chosen.
  LogCapture log;
  AdsSdk& fallback = Sdk();
  EXPECT_TRUE(log.Contains("Ads: no ads SDK is installed; using a scripted SDK that never fills"));
  {
    auto scripted = std::make_shared<ScriptedAdsSdk>();
    ScopedSdk install(scripted);
    EXPECT_EQ(&Sdk(), scripted.get());
  }
  // Compares addresses: leaving the scope must bring back the very same fallback object, not a new
  // one.
  EXPECT_EQ(&Sdk(), &fallback);
  auto interstitial = Sdk().CreateInterstitial(kInterstitial);
  bool loaded = false;
  interstitial->OnLoaded().Add([&] { loaded = true; });
  interstitial->Load(AdRequest{});
  // Gives an answer the chance to arrive; without the drain `loaded` would be false whatever the
  // fallback did.
  MainThread().Drain();
  EXPECT_FALSE(loaded);
}

}  // namespace
}  // namespace engine::ads
