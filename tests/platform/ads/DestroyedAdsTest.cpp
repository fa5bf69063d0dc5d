// An ad that its unit destroys, or lets go of, never reports again, even events that the SDK had
// already handed to the main thread before the destroy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ads/AliveToken.h"
#include "platform/ads/ScriptedAdsSdk.h"
#include "platform/core/MainThreadQueue.h"

namespace engine::ads {
namespace {

const std::string kUnit = "ca-app-pub-0000000000000000/1111111111";

enum class Ending { Destroy, LetGo };

class DestroyedAds : public ::testing::TestWithParam<std::tuple<AdFormat, Ending>> {
 protected:
  void SetUp() override { MainThread().Drain(); }
  void TearDown() override { MainThread().Drain(); }
  ScriptedAdsSdk sdk;
};

// Ads made by a create call: the load's answer and the show events are already queued when the
// unit ends the ad.
TEST_P(DestroyedAds, QueuedEventsOfAnEndedAdReachNobody) {
  auto [format, ending] = GetParam();
  int events = 0;
  auto count = [&events](auto&&...) { ++events; };
  std::unique_ptr<AdObject> ad;
  auto load = [&](auto& typed) {
    typed->OnLoaded().Add(count);
    typed->OnFailedToLoad().Add(count);
    typed->OnOpening().Add(count);
    typed->OnClosed().Add(count);
    typed->OnPaid().Add(count);
    typed->Load(AdRequest{});
  };
  if (format == AdFormat::Banner) {
    auto banner = sdk.CreateBanner(kUnit, AdSize::Banner(), AdPosition::Bottom);
    load(banner);
    ad = std::move(banner);
  } else if (format == AdFormat::Interstitial) {
    auto interstitial = sdk.CreateInterstitial(kUnit);
    load(interstitial);
    interstitial->OnFailedToShow().Add(count);
    ad = std::move(interstitial);
  } else {
    auto rewarded = sdk.CreateRewarded(kUnit);
    load(rewarded);
    rewarded->OnFailedToShow().Add(count);
    rewarded->OnUserEarnedReward().Add(count);
    ad = std::move(rewarded);
  }
  AdId id = ad->Id();
  ASSERT_TRUE(sdk.FillLoad(kUnit));
  ASSERT_TRUE(sdk.Present(id));
  ASSERT_TRUE(sdk.EarnReward(id, {"coins", 1}));
  ASSERT_TRUE(sdk.Close(id));
  ASSERT_TRUE(sdk.Pay(id, {}));

  if (ending == Ending::Destroy)
    ad->Destroy();
  else
    ad.reset();
  MainThread().Drain();

  EXPECT_EQ(events, 0);
  EXPECT_TRUE(sdk.FindAd(id)->Destroyed);
  EXPECT_FALSE(sdk.Close(id));  // nothing left to address
}

INSTANTIATE_TEST_SUITE_P(EveryCreatedFormat, DestroyedAds,
                         ::testing::Combine(::testing::Values(AdFormat::Banner, AdFormat::Interstitial,
                                                              AdFormat::Rewarded),
                                            ::testing::Values(Ending::Destroy, Ending::LetGo)));

class EndedAds : public ::testing::Test {
 protected:
  void SetUp() override { MainThread().Drain(); }
  void TearDown() override { MainThread().Drain(); }
  ScriptedAdsSdk sdk;
};

TEST_F(EndedAds, HandedOverAdsStopReportingOnceDestroyedOrLetGo) {
  std::vector<std::unique_ptr<AppOpenAd>> appOpen;
  std::vector<std::unique_ptr<RewardedInterstitialAd>> rewardedInterstitial;
  for (int i = 0; i < 2; ++i) {
    sdk.LoadAppOpen(
        kUnit, ScreenOrientation::LandscapeLeft, AdRequest{},
        [&](std::unique_ptr<AppOpenAd> ad, std::optional<AdError>) { appOpen.push_back(std::move(ad)); });
    sdk.FillLoad(kUnit);
    MainThread().Drain();
  }
  for (int i = 0; i < 2; ++i) {
    sdk.LoadRewardedInterstitial(kUnit, AdRequest{},
                                 [&](std::unique_ptr<RewardedInterstitialAd> ad, std::optional<AdError>) {
                                   rewardedInterstitial.push_back(std::move(ad));
                                 });
    sdk.FillLoad(kUnit);
    MainThread().Drain();
  }
  ASSERT_EQ(appOpen.size(), 2u);
  ASSERT_EQ(rewardedInterstitial.size(), 2u);

  int events = 0;
  auto count = [&events](auto&&...) { ++events; };
  std::vector<AdId> ids;
  for (auto& ad : appOpen) {
    ad->OnPresented().Add(count);
    ad->OnDismissed().Add(count);
    ad->OnFailedToPresent().Add(count);
    ad->OnPaid().Add(count);
    ad->Show();
    ids.push_back(ad->Id());
  }
  for (auto& ad : rewardedInterstitial) {
    ad->OnPresented().Add(count);
    ad->OnDismissed().Add(count);
    ad->OnFailedToPresent().Add(count);
    ad->OnPaid().Add(count);
    ad->Show(count);
    ids.push_back(ad->Id());
  }
  for (AdId id : ids) {
    sdk.Present(id);
    sdk.EarnReward(id, {"coins", 1});
    sdk.FailToPresent(id, "x");
    sdk.Close(id);
    sdk.Pay(id, {});
  }
  appOpen[0]->Destroy();
  appOpen[1].reset();
  rewardedInterstitial[0]->Destroy();
  rewardedInterstitial[1].reset();
  MainThread().Drain();
  EXPECT_EQ(events, 0);
  EXPECT_EQ(sdk.DestroyedAds().size(), 4u);
}

// A handler that ends the ad (a unit re-requesting inside its own failure handler replaces the
// object it is being called from) stops the remaining handlers and later events.
TEST_F(EndedAds, AHandlerMayLetGoOfTheAdItIsCalledFrom) {
  auto interstitial = sdk.CreateInterstitial(kUnit);
  std::vector<std::string> calls;
  interstitial->OnFailedToLoad().Add([&](const AdError&) {
    calls.push_back("unit");
    interstitial = sdk.CreateInterstitial(kUnit);  // the old object is destroyed here
  });
  interstitial->OnFailedToLoad().Add([&](const AdError&) { calls.push_back("late handler"); });
  AdId first = interstitial->Id();
  interstitial->Load(AdRequest{});
  sdk.FailLoad(kUnit, "No fill.");
  MainThread().Drain();
  EXPECT_THAT(calls, ::testing::ElementsAre("unit"));
  EXPECT_TRUE(sdk.FindAd(first)->Destroyed);
  EXPECT_NE(interstitial->Id(), first);
}

// A load completion guarded by a unit's alive token does nothing once the unit is gone, and the
// ad it would have received is destroyed rather than left behind.
TEST_F(EndedAds, AGuardedCompletionOfAGoneUnitDropsTheAd) {
  bool called = false;
  {
    AliveToken unitAlive;
    sdk.LoadAppOpen(
        kUnit, ScreenOrientation::LandscapeLeft, AdRequest{},
        unitAlive.Guard([&](std::unique_ptr<AppOpenAd>, std::optional<AdError>) { called = true; }));
    sdk.FillLoad(kUnit);
  }
  MainThread().Drain();
  EXPECT_FALSE(called);
  ASSERT_EQ(sdk.Ads().size(), 1u);
  EXPECT_TRUE(sdk.Ads()[0].Destroyed);
}

}  // namespace
}  // namespace engine::ads
