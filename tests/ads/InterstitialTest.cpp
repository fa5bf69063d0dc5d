/*
 * Drives interstitial units through a manager while the test plays the ad network, answering load
 * requests with FillLoad or FailLoad. An answer takes effect when the engine is next stepped, so
 * checks follow a Step or a run of time. The main unit sits at index 0 of the manager's list and
 * its alternates come after it. Failures pass from the main unit along the alternates, and a pass
 * with no load ends in a timed retry of the main unit. Calls are counted from the start of the
 * test, so start-up requests are part of the totals.
 */
#include "ads/MInterstitial.h"
#include "ads/RequestsManager.h"
#include "tests/ads/AdsFixture.h"

namespace {

class InterstitialTest : public AdsFixture {
 protected:
  void SetUp() override {
    manager = MakeManager();
    main = AddUnit<MInterstitial>(manager, "Inter");
    main->ID = "default";
    main->AdUnitID = "main-int";
    main->MultipleAlternates = true;
    // Two entries let the alternate index be seen moving forward (0 to 1) and wrapping back (1 to
    // 0).
    main->Alternates.resize(2);
    main->Alternates[0].AdUnitID = "alt-int-1";
    main->Alternates[1].AdUnitID = "alt-int-2";
    manager->InterstitialADS.push_back(main);
    eng.RunFrames(2);  // start-up, then the alternates
  }

  // Main unit, then both alternates fail: a whole pass without a load.
  void FailPass() {
    // A fatal assertion returns from this helper alone, so the calling test carries on after it.
    // The Step after a failure is what makes the next unit ask for its ad; without it the next
    // FailLoad would have no request to answer.
    ASSERT_TRUE(sdk->FailLoad("main-int", "No fill."));
    eng.Step();
    ASSERT_TRUE(sdk->FailLoad("alt-int-1", "No fill."));
    eng.Step();
    ASSERT_TRUE(sdk->FailLoad("alt-int-2", "No fill."));
    eng.Step();
  }

  LumoManager* manager = nullptr;
  MInterstitial* main = nullptr;
};

TEST_F(InterstitialTest, RotationRunsToTheEndOfACycleThenRetriesAfterGrowingDelays) {
  ASSERT_TRUE(sdk->FailLoad("main-int", "No fill."));
  eng.Step();
  // Asked by the scheduler and by the unit: the second object is the one held.
  EXPECT_EQ(Count("interstitial.create alt-int-1"), 2u);
  EXPECT_EQ(Count("interstitial.destroy alt-int-1"), 1u);
  EXPECT_EQ(manager->InterstitialADS[1]->heldAd()->Id(), sdk->LatestAd("alt-int-1")->Id);

  ASSERT_TRUE(sdk->FailLoad("alt-int-1", "No fill."));
  eng.Step();
  EXPECT_EQ(Count("interstitial.load alt-int-2"), 1u);
  EXPECT_EQ(main->currentAlternateIndex(), 1);

  ASSERT_TRUE(sdk->FailLoad("alt-int-2", "No fill."));
  eng.Step();
  // Failing the last alternate ends the cycle: the index wraps to 0 and both alternates give up
  // their ads before the timed retry starts.
  EXPECT_EQ(main->currentAlternateIndex(), 0);
  EXPECT_TRUE(sdk->LatestAd("alt-int-1")->Destroyed);
  EXPECT_TRUE(sdk->LatestAd("alt-int-2")->Destroyed);

  // The timer field holds the wait of the retry now pending and grows by 30 when that retry runs.
  // For a delay of 30, nothing is loaded at 29.5 seconds, one load has been made at 30.5, and the
  // field then reads 60.
  for (float delay : {30.f, 60.f, 90.f}) {
    EXPECT_FLOAT_EQ(manager->InterstitialRequestTimer, delay);
    size_t before = Count("interstitial.load main-int");
    eng.RunFor(delay - 0.5);
    EXPECT_EQ(Count("interstitial.load main-int"), before) << "retry came early, delay " << delay;
    eng.RunFor(1.0);
    EXPECT_EQ(Count("interstitial.load main-int"), before + 1) << "no retry after " << delay;
    EXPECT_FLOAT_EQ(manager->InterstitialRequestTimer, delay + 30);
    // The last round leaves the retried main request unanswered, because the code after the loop
    // fails it itself.
    if (delay < 90) FailPass();
  }

  // The retried main unit fails, its first alternate loads: the delay goes back to 30.
  ASSERT_TRUE(sdk->FailLoad("main-int", "No fill."));
  eng.Step();
  ASSERT_TRUE(sdk->FillLoad("alt-int-1"));
  eng.Step();
  // The timer stood at 120 after the loop (90 + 30), so 30 here can come from nothing but the
  // alternate's load.
  EXPECT_FLOAT_EQ(manager->InterstitialRequestTimer, 30);
  EXPECT_TRUE(main->Alternates[0].Loaded);
  EXPECT_TRUE(manager->InterstitialADS[1]->IsLoaded());

  manager->RequestInterstitial("default");
  FailPass();
  size_t before = Count("interstitial.load main-int");
  // A fresh failed pass now waits 30 seconds again; with the old 120 still in force no load would
  // appear by 30.5.
  eng.RunFor(30.5);
  EXPECT_EQ(Count("interstitial.load main-int"), before + 1);
}

TEST_F(InterstitialTest, AnAlternateOnScreenPlaysOutWhenTheMainUnitLoads) {
  ASSERT_TRUE(sdk->FailLoad("main-int", "No fill."));
  eng.Step();
  ASSERT_TRUE(sdk->FillLoad("alt-int-1"));
  eng.Step();
  MInterstitial* alternate = manager->InterstitialADS[1].Get();
  alternate->Show();
  // The main unit's start-up request has already ended in failure, so it needs a new one before it
  // can be filled.
  manager->RequestInterstitial("default");
  ASSERT_TRUE(sdk->FillLoad("main-int"));
  eng.Step();
  // The unit lets go of its ad as soon as the main unit loads, while the ad object itself lives on
  // until it is closed. The two states are therefore checked separately.
  EXPECT_FALSE(alternate->IsLoaded());
  EXPECT_FALSE(sdk->LatestAd("alt-int-1")->Destroyed) << "still on screen";
  ASSERT_TRUE(sdk->Close("alt-int-1"));
  eng.Step();
  EXPECT_TRUE(sdk->LatestAd("alt-int-1")->Destroyed);
}

TEST_F(InterstitialTest, ACloseRequestsTheMainUnitAtOnce) {
  ASSERT_TRUE(sdk->FillLoad("main-int"));
  eng.Step();
  main->Show();
  ASSERT_TRUE(sdk->Close("main-int"));
  eng.Step();
  // One load comes from start-up and one from the close. No time is run in between, so the second
  // does not depend on the retry delay.
  EXPECT_EQ(Count("interstitial.load main-int"), 2u);
}

// Set-ups the alternates pattern does not cover: the unit neither fails nor stays silent.
TEST_F(AdsFixture, InterstitialWithoutUsableAlternatesStillRetriesAfterAFailure) {
  LumoManager* manager = MakeManager();
  auto* unit = AddUnit<MInterstitial>(manager, "Inter");
  unit->ID = "default";
  unit->AdUnitID = "only-int";
  unit->MultipleAlternates = true;  // but no entries
  manager->InterstitialADS.push_back(unit);
  eng.RunFrames(2);
  ASSERT_TRUE(sdk->FailLoad("only-int", "No fill."));
  eng.Step();
  // With no alternate to take over, the failure has to lead to the timed retry; 30.5 seconds is
  // just past the first delay of 30.
  eng.RunFor(30.5);
  EXPECT_EQ(Count("interstitial.load only-int"), 2u);
}

TEST_F(AdsFixture, FailureBeforeTheAlternatesExistIsHandedOverOnceTheyDo) {
  LumoManager* manager = MakeManager();
  auto* unit = AddUnit<MInterstitial>(manager, "Inter");
  unit->ID = "default";
  unit->AdUnitID = "main-int";
  unit->MultipleAlternates = true;
  unit->Alternates.resize(1);
  unit->Alternates[0].AdUnitID = "alt-int-1";
  manager->InterstitialADS.push_back(unit);
  eng.Step();  // start-up: the request; the alternates follow next frame
  ASSERT_TRUE(sdk->FailLoad("main-int", "No fill."));
  eng.Step();  // the failure arrives first, then the alternates are made
  eng.Step();
  // A count of one shows that the early failure was neither lost nor handed over twice.
  EXPECT_EQ(Count("interstitial.load alt-int-1"), 1u);
}

TEST_F(AdsFixture, TestModeDecodesButRequestsTheTestUnit) {
  LumoManager* manager = MakeManager(true);
  auto* unit = AddUnit<MInterstitial>(manager, "Inter");
  unit->ID = "default";
  unit->AdUnitID = "own-unit";
  manager->InterstitialADS.push_back(unit);
  eng.Step();
  // Comparing the whole list of create calls also proves that "own-unit" was not requested beside
  // the test unit.
  EXPECT_EQ(sdk->CallTexts("interstitial.create"),
            std::vector<std::string>{"interstitial.create ca-app-pub-3940256099942544/1033173712"});
  ASSERT_TRUE(sdk->FillLoad(MInterstitial::InterstitialID));
  eng.Step();
  EXPECT_NE(ConsoleText().find("Inter id=default Ready\n"), std::string::npos);
}

TEST_F(AdsFixture, RequestByIdReachesEveryMatchingUnitInListOrder) {
  LumoManager* manager = MakeManager();
  for (const char* id : {"first", "second"}) {
    auto* unit = AddUnit<MInterstitial>(manager, id);
    // Both units share one ID and differ in AdUnitID, which is what tells their loads apart in the
    // call list.
    unit->ID = "default";
    unit->AdUnitID = id;
    manager->InterstitialADS.push_back(unit);
  }
  eng.Step();
  EXPECT_EQ(sdk->CallTexts("interstitial.load"),
            (std::vector<std::string>{"interstitial.load first", "interstitial.load second"}));
  // An id that no unit carries starts no load, so the count stays at the two from start-up.
  manager->RequestInterstitial("nothing");
  EXPECT_EQ(sdk->CallTexts("interstitial.load").size(), 2u);
}

}  // namespace
