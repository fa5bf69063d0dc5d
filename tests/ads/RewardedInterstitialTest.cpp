/*
 * Takes one rewarded interstitial unit and its alternates through load errors, failed
 * presentations and a dismissal, with the SDK's answers scripted by the tests. Build registers the
 * unit and runs the engine until its first request is out and its alternates exist. The tests then
 * fill or fail loads by ad unit id and step the engine, so that the answer has reached the unit
 * before its state is read. Results are read from the unit, the manager, the recorded SDK calls
 * and the console text.
 */
#include "ads/MRewardedInterstitial.h"
#include "tests/ads/AdsFixture.h"

namespace {

class RewardedInterstitialTest : public AdsFixture {
 protected:
  // With alternates at 0 the unit has none and must retry by itself. Otherwise the alternates' ad
  // unit ids count from 1, so Alternates[0] is "alt-ri-1".
  void Build(bool testMode, int alternates) {
    manager = MakeManager(testMode);
    main = AddUnit<MRewardedInterstitial>(manager, "RInter");
    main->ID = "default";
    main->AdUnitID = "main-ri";
    main->MultipleAlternates = alternates > 0;
    main->Alternates.resize(alternates);
    for (int k = 0; k < alternates; ++k) main->Alternates[k].AdUnitID = "alt-ri-" + std::to_string(k + 1);
    // Registered before the first step, so that a load for "main-ri" is already waiting for an
    // answer when Build returns.
    manager->RewardedInterstitialADS.push_back(main);
    eng.Step();
    eng.RunFor(1.6);  // the alternates are made 1.5 s after the first request
  }

  LumoManager* manager = nullptr;
  MRewardedInterstitial* main = nullptr;
};

TEST_F(RewardedInterstitialTest, LoadErrorChangesNothing) {
  Build(false, 1);
  // The alternate joins the manager's own list behind the main unit, which stays at index 0.
  ASSERT_EQ(manager->RewardedInterstitialADS.size(), 2u);
  EXPECT_EQ(manager->RewardedInterstitialADS[1]->ID, "defaultaltri1");
  ASSERT_TRUE(sdk->FillLoad("main-ri"));
  eng.Step();
  engine::ads::RewardedInterstitialAd* held = main->heldAd();
  ASSERT_TRUE(held);

  // Asks for a second ad while the first is still held, so the error that follows hits a unit that
  // has something to lose.
  manager->RequestRewardedInterstitial("default");
  ASSERT_TRUE(sdk->FailLoad("main-ri", "No fill."));
  // Twice the 30 s retry delay, long enough for an unwanted retry or alternate request to show up
  // in the counts below.
  eng.RunFor(60);
  EXPECT_EQ(main->heldAd(), held);
  EXPECT_TRUE(main->IsLoaded());
  EXPECT_TRUE(main->cached());
  EXPECT_TRUE(main->mainLoaded());
  EXPECT_EQ(main->currentAlternateIndex(), 0);
  EXPECT_EQ(Count("rewarded_interstitial.load alt-ri-1"), 0u);
  EXPECT_EQ(Count("rewarded_interstitial.load main-ri"), 2u);
}

// A unit left holding no ad, with nothing that would request it again, retries after the
// format's delay: after a load error while it holds nothing, and after a failure to present
// without alternates.
TEST_F(RewardedInterstitialTest, AUnitLeftWithoutAnAdRetriesAfterTheDelay) {
  Build(false, 0);
  ASSERT_TRUE(sdk->FailLoad("main-ri", "No fill."));
  // 29.5 s and then 1 s more bracket the 30 s delay: one load is on record just before it ends,
  // two just after.
  eng.RunFor(29.5);
  EXPECT_EQ(Count("rewarded_interstitial.load main-ri"), 1u);
  EXPECT_EQ(ConsoleText().find("main-ri"), std::string::npos) << "a load error writes no line";
  eng.RunFor(1);
  EXPECT_EQ(Count("rewarded_interstitial.load main-ri"), 2u);

  ASSERT_TRUE(sdk->FillLoad("main-ri"));
  eng.Step();
  main->Show();
  ASSERT_TRUE(sdk->FailToPresent("main-ri", "Ad was already used."));
  eng.Step();
  EXPECT_FALSE(main->IsLoaded());
  eng.RunFor(29.5);
  EXPECT_EQ(Count("rewarded_interstitial.load main-ri"), 2u);
  eng.RunFor(1);
  EXPECT_EQ(Count("rewarded_interstitial.load main-ri"), 3u);
}

TEST_F(RewardedInterstitialTest, FailureToPresentTellsTheSchedulerThenRaisesThenDropsTheAd) {
  Build(false, 2);
  ASSERT_TRUE(sdk->FillLoad("main-ri"));
  eng.Step();
  bool alternateAskedFirst = false, stillLoadedWhenRaised = false;
  // The listener samples the state inside the callback, because the ad is already dropped by the
  // time the step returns.
  main->OnFailedToLoad.AddListener([&] {
    alternateAskedFirst = Count("rewarded_interstitial.load alt-ri-1") == 1;
    stillLoadedWhenRaised = main->IsLoaded();
  });
  main->Show();
  EXPECT_EQ(Count("rewarded_interstitial.show main-ri"), 1u);
  ASSERT_TRUE(sdk->FailToPresent("main-ri", "Ad was already used."));
  eng.Step();
  EXPECT_TRUE(alternateAskedFirst);
  EXPECT_TRUE(stillLoadedWhenRaised);
  EXPECT_FALSE(main->IsLoaded());
  EXPECT_FALSE(main->cached());
  EXPECT_FALSE(main->mainLoaded());

  // Each alternate in turn loads and fails to present; the first keeps its ad while the
  // second is tried, and the second's failure ends the cycle.
  MRewardedInterstitial* first = manager->RewardedInterstitialADS[1].Get();
  MRewardedInterstitial* second = manager->RewardedInterstitialADS[2].Get();
  ASSERT_TRUE(sdk->FillLoad("alt-ri-1"));
  eng.Step();
  EXPECT_TRUE(main->Alternates[0].Loaded);
  first->Show();
  ASSERT_TRUE(sdk->FailToPresent("alt-ri-1", "Ad was already used."));
  eng.Step();
  // The unit still holds its ad although the main unit's entry for it is no longer marked as
  // loaded; the two flags are separate.
  EXPECT_TRUE(first->IsLoaded());
  EXPECT_FALSE(main->Alternates[0].Loaded);
  EXPECT_EQ(Count("rewarded_interstitial.load alt-ri-2"), 1u);

  ASSERT_TRUE(sdk->FillLoad("alt-ri-2"));
  eng.Step();
  second->Show();
  ASSERT_TRUE(sdk->FailToPresent("alt-ri-2", "Ad was already used."));
  eng.Step();
  // The end of the cycle also drops the ad the first alternate had kept, and the index returns to
  // the start.
  EXPECT_FALSE(first->IsLoaded());
  EXPECT_EQ(main->currentAlternateIndex(), 0);
  eng.RunFor(29.5);
  // The main unit was not requested while the alternates had their turn. Its 30 s run from the
  // last alternate's failure.
  EXPECT_EQ(Count("rewarded_interstitial.load main-ri"), 1u);
  eng.RunFor(1);
  EXPECT_EQ(Count("rewarded_interstitial.load main-ri"), 2u);
  // The wait has grown from the 30 s just measured to 60, and a fill sets it back to 30.
  EXPECT_FLOAT_EQ(manager->InterstitialRewardedRequestTimer, 60);
  ASSERT_TRUE(sdk->FillLoad("main-ri"));
  eng.Step();
  EXPECT_FLOAT_EQ(manager->InterstitialRewardedRequestTimer, 30);
}

TEST_F(RewardedInterstitialTest, DismissalRequestsAgainThenPaysTheHeldReward) {
  // In test mode the unit loads under TestID instead of "main-ri", so the SDK is scripted with
  // that id below.
  Build(true, 0);
  main->Show();
  EXPECT_NE(ConsoleText().find("Rewarded ad is not ready yet.\n"), std::string::npos);

  manager->Reward = std::make_shared<CustomReward>(CustomReward::Rewards::Coins, 100);
  std::vector<std::pair<CustomReward::Rewards, double>> paid;
  size_t loadsWhenPaid = 0;
  auto id = LumoManager::SubscribeOnUserRewarded([&](CustomReward::Rewards kind, double amount) {
    paid.emplace_back(kind, amount);
    // Two loads at this moment, the first request and the one made on dismissal, prove that the
    // new request went out before the payment.
    loadsWhenPaid = Count("rewarded_interstitial.load");
  });
  ASSERT_TRUE(sdk->FillLoad(MRewardedInterstitial::TestID));
  eng.Step();
  main->Show();
  ASSERT_TRUE(sdk->Present(MRewardedInterstitial::TestID));
  ASSERT_TRUE(sdk->Close(MRewardedInterstitial::TestID));
  eng.Step();
  // The subscription is static and its handler refers to locals of this test, so it must end
  // before they go out of scope.
  LumoManager::UnsubscribeOnUserRewarded(id);

  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0], std::make_pair(CustomReward::Rewards::Coins, 100.0));
  EXPECT_EQ(loadsWhenPaid, 2u);
  EXPECT_NE(ConsoleText().find("Rewarded interstitial ad has presented.\nRewarded With \nCoins\n100\n"
                               "Rewarded interstitial ad has dismissed presentation.\n"),
            std::string::npos)
      << ConsoleText();
}

}  // namespace
