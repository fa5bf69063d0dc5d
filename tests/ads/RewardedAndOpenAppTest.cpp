/*
 * Follows rewarded video and app-open ads from request to close, with the test answering for the
 * ad SDK. A unit holds one current ad; an ad it lets go of while on screen plays out on its own
 * and is destroyed after closing. The tests tell the two apart by asking the unit what it holds
 * and the SDK what became of the ad object. SDK events are handled when the engine is stepped or
 * run, so each check comes after that.
 */
#include "ads/MOpenApp.h"
#include "ads/MRewarded.h"
#include "tests/ads/AdsFixture.h"

namespace {

TEST_F(AdsFixture, RewardedVideoRetriesAfterAFailureAndPaysOnceThroughTheScheduler) {
  LumoManager* manager = MakeManager();
  auto* rewarded = AddUnit<MRewarded>(manager, "Rewarded");
  rewarded->AdUnitID = "rv";
  manager->RewardedADS = rewarded;
  eng.Step();
  EXPECT_EQ(Count("rewarded.load rv"), 1u);

  ASSERT_TRUE(sdk->FailLoad("rv", "No fill."));
  // The failure is handled within this run. The retry waits 30 seconds: no second load at 29.5,
  // one by 30.5, after which the timer reads 60.
  eng.RunFor(29.5);
  EXPECT_EQ(Count("rewarded.load rv"), 1u);
  eng.RunFor(1);
  EXPECT_EQ(Count("rewarded.load rv"), 2u);
  EXPECT_FLOAT_EQ(manager->RewardedRequestTimer, 60);

  ASSERT_TRUE(sdk->FillLoad("rv"));
  eng.Step();
  EXPECT_TRUE(rewarded->IsLoaded());
  EXPECT_FLOAT_EQ(manager->RewardedRequestTimer, 30);  // a loaded video resets the delay

  // The unit is shown directly below, without going through the manager, so the reward record has
  // to be set by hand.
  manager->Reward = std::make_shared<CustomReward>(CustomReward::Rewards::Money, 2.5);
  int payments = 0;
  auto id = LumoManager::SubscribeOnUserRewarded([&](CustomReward::Rewards kind, double amount) {
    ++payments;
    EXPECT_EQ(kind, CustomReward::Rewards::Money);
    EXPECT_EQ(amount, 2.5);
  });
  // Remembered before the show, because the unit holds a different ad once the reward is earned
  // and the old one can then be reached by its id alone.
  engine::ads::AdId shown = rewarded->heldAd()->Id();
  rewarded->Show();
  // The SDK reports 10 coins, but subscribers are paid the manager's record, Money 2.5; the SDK's
  // kind and amount are not used.
  ASSERT_TRUE(sdk->EarnReward(shown, {"coins", 10}));
  eng.Step();
  // The next video is asked for at once; the one on screen plays out.
  EXPECT_EQ(Count("rewarded.load rv"), 3u);
  EXPECT_NE(rewarded->heldAd()->Id(), shown);
  EXPECT_FALSE(sdk->FindAd(shown)->Destroyed);
  EXPECT_EQ(rewarded->playingOut(), 1u);
  ASSERT_TRUE(sdk->Close(shown));
  eng.Step();
  LumoManager::UnsubscribeOnUserRewarded(id);
  EXPECT_TRUE(sdk->FindAd(shown)->Destroyed) << "destroyed once it has closed";
  EXPECT_EQ(rewarded->playingOut(), 0u);
  EXPECT_EQ(payments, 1);
  EXPECT_EQ(Count("rewarded.load rv"), 3u) << "the let-go video's close reaches no one";
}

TEST_F(AdsFixture, FirstAppOpenAdIsShownOnceAtStart) {
  LumoManager* manager = MakeManager(true);
  auto* openApp = AddUnit<MOpenApp>(manager, "OpenApp");
  openApp->ID = "default";
  manager->OpenAppADS.push_back(openApp);
  eng.Step();
  // The unit has no AdUnitID of its own; in test mode the request goes out with this one.
  std::string unit = MOpenApp::TestID;
  EXPECT_EQ(Count("app_open.load " + unit + " landscape_left"), 1u);

  ASSERT_TRUE(sdk->FillLoad(unit));
  eng.Step();
  // Nobody calls show here: the load alone triggers it while ShowOpenAppOnStart is set, and the
  // flag is then cleared.
  EXPECT_EQ(Count("app_open.show " + unit), 1u);
  EXPECT_FALSE(manager->ShowOpenAppOnStart);
  ASSERT_TRUE(sdk->Present(unit));
  ASSERT_TRUE(sdk->Close(unit));
  eng.Step();
  EXPECT_EQ(Count("app_open.load " + unit + " landscape_left"), 2u);
  EXPECT_FALSE(openApp->IsLoaded());

  // The ad requested after the close is loaded and kept. The show count stays at 1 because the
  // start flag is already off.
  ASSERT_TRUE(sdk->FillLoad(unit));
  eng.Step();
  EXPECT_TRUE(openApp->IsLoaded());
  EXPECT_EQ(Count("app_open.show " + unit), 1u);
  EXPECT_NE(ConsoleText().find(
                "OpenAppAd -> Loaded\nDisplayed app open ad\nClosed app open ad\nOpenAppAd -> Loaded\n"),
            std::string::npos)
      << ConsoleText();
}

// A manager that shows nothing at start, with an app-open main unit "default" ("main-oa") and
// `alternates` alternates ("alt-oa-1", ...), made by the time it returns.
class OpenAppTest : public AdsFixture {
 protected:
  void Build(int alternates) {
    manager = MakeManager();
    // With the flag left on, the first filled ad would be shown by itself, and the tests could not
    // choose the moment.
    manager->ShowOpenAppOnStart = false;
    openApp = AddUnit<MOpenApp>(manager, "OpenApp");
    openApp->ID = "default";
    openApp->AdUnitID = "main-oa";
    openApp->MultipleAlternates = true;
    openApp->Alternates.resize(alternates);
    for (int k = 0; k < alternates; ++k) openApp->Alternates[k].AdUnitID = "alt-oa-" + std::to_string(k + 1);
    manager->OpenAppADS.push_back(openApp);
    eng.Step();
    // The frame above makes the main request; the alternates are created later, and this run
    // leaves time for them.
    eng.RunFor(1.6);
  }

  LumoManager* manager = nullptr;
  MOpenApp* openApp = nullptr;
};

TEST_F(OpenAppTest, FailureToPresentFallsToTheFirstAlternate) {
  Build(2);
  // One main unit and two alternates. An alternate's ID is the main ID followed by "altoa" and its
  // number, counted from 1.
  ASSERT_EQ(manager->OpenAppADS.size(), 3u);
  EXPECT_EQ(manager->OpenAppADS[2]->ID, "defaultaltoa2");

  // The second round shows that a failure to present starts again at the first alternate instead
  // of moving on: "alt-oa-1" has as many loads as rounds, and "alt-oa-2" has none.
  for (int round = 1; round <= 2; ++round) {
    ASSERT_TRUE(sdk->FillLoad("main-oa"));
    eng.Step();
    openApp->ShowOpenApp();
    ASSERT_TRUE(sdk->FailToPresent("main-oa", "The app is in the background."));
    eng.Step();
    EXPECT_FALSE(openApp->IsLoaded());
    EXPECT_EQ(Count("app_open.load alt-oa-1 landscape_left"), static_cast<size_t>(round));
    // Gives the main unit a new request for the next round's FillLoad to answer.
    manager->RequestOpenApp("default");
  }
  EXPECT_EQ(Count("app_open.load alt-oa-2 landscape_left"), 0u);
}

// Letting go of an app-open ad drops it from the unit; one on screen stays there until the player
// closes it, and only then is it destroyed.
TEST_F(OpenAppTest, AnAlternateOnScreenPlaysOutWhenTheMainUnitLoads) {
  Build(1);
  MOpenApp* alternate = manager->OpenAppADS[1].Get();
  // Asks for the alternate directly instead of failing the main unit, so the main unit's start-up
  // request stays open and can be filled further down.
  openApp->RequestAlternate();
  ASSERT_TRUE(sdk->FillLoad("alt-oa-1"));
  eng.Step();
  alternate->ShowOpenApp();
  ASSERT_TRUE(sdk->Present("alt-oa-1"));
  eng.Step();

  ASSERT_TRUE(sdk->FillLoad("main-oa"));
  eng.Step();
  EXPECT_FALSE(alternate->IsLoaded());
  EXPECT_FALSE(sdk->LatestAd("alt-oa-1")->Destroyed);
  ASSERT_TRUE(sdk->Close("alt-oa-1"));
  eng.Step();
  EXPECT_TRUE(sdk->LatestAd("alt-oa-1")->Destroyed);

  // One that is not on screen goes at once.
  openApp->DestroyInstence();
  // Checked without a Step in between: a loaded ad that is not showing is destroyed within the
  // call itself.
  EXPECT_TRUE(sdk->LatestAd("main-oa")->Destroyed);
  EXPECT_FALSE(openApp->IsLoaded());
}

}  // namespace
