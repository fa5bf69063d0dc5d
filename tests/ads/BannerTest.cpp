/*
 * Checks how banner units request, show, hide, replace and destroy their views, and how alternates
 * step in when the main unit fails. A test builds a manager with its units, runs the clock to the
 * wanted moment, answers the pending load through the scripted SDK and then reads the recorded
 * calls, the console or the unit's state. Timing carries these tests: alternate units are made
 * about one second after the first frame, and a view loads about five seconds after its request,
 * so an answer given before that finds no load.
 */
#include <algorithm>
#include <optional>

#include "ads/AdRequestBuilder.h"
#include "ads/MBanner.h"
#include "platform/core/Log.h"
#include "tests/ads/AdsFixture.h"

namespace {

using engine::ads::AdPosition;

class BannerTest : public AdsFixture {
 protected:
  // The "default" unit of a manager, requested at start-up (the first frame).
  MBanner* MakeDefault(bool testMode = false, int alternates = 0) {
    manager = MakeManager(testMode);
    MBanner* unit = AddUnit<MBanner>(manager, "Banner");
    unit->ID = "default";
    unit->AdUnitID = "main-bnr";
    unit->MultipleAlternates = alternates > 0;
    for (int k = 1; k <= alternates; ++k) {
      unit->Alternates.emplace_back();
      unit->Alternates.back().AdUnitID = "alt-bnr-" + std::to_string(k);
    }
    // The unit has to be listed before the first frame, because that frame requests what the list
    // holds. After the step the view already exists, but its load is still about five seconds
    // away.
    manager->BannerADS.push_back(unit);
    eng.Step();
    return unit;
  }

  // Keeps the list's order and passes over references whose unit is gone. The manager must be set
  // first.
  std::vector<std::string> ListedIds() const {
    std::vector<std::string> ids;
    for (const auto& unit : manager->BannerADS)
      if (unit) ids.push_back(unit->ID);
    return ids;
  }

  LumoManager* manager = nullptr;
};

TEST_F(BannerTest, SizeAndPlaceFollowTheSettings) {
  struct Case {
    int adType;
    bool useNumerical;
    AdPosition position;
    std::string expected;
  };
  // The rows with 7 and -1 lie outside the known types and fall back to 320x50. With UseNumerical
  // on, ManualX and ManualY win over BannerPosition, so type 2 lands at 40,70 and not at
  // bottom_right.
  const Case cases[] = {
      {0, false, AdPosition::Top, "banner.create main-bnr smart at top"},
      {1, false, AdPosition::Bottom, "banner.create main-bnr 320x50 at bottom"},
      {2, false, AdPosition::BottomRight, "banner.create main-bnr 300x250 at bottom_right"},
      {3, false, AdPosition::TopLeft, "banner.create main-bnr 468x60 at top_left"},
      {4, false, AdPosition::Center, "banner.create main-bnr 728x90 at center"},
      {2, true, AdPosition::BottomRight, "banner.create main-bnr 300x250 at 40,70"},
      {7, false, AdPosition::TopRight, "banner.create main-bnr 320x50 at top_right"},
      {-1, true, AdPosition::Top, "banner.create main-bnr 320x50 at 40,70"},
  };
  MBanner* unit = MakeDefault();
  for (const Case& c : cases) {
    unit->Settings->AdType = static_cast<BannerAdType>(c.adType);
    unit->Settings->UseNumerical = c.useNumerical;
    unit->Settings->BannerPosition = c.position;
    unit->Settings->ManualX = 40;
    unit->Settings->ManualY = 70;
    // Drops the create call of start-up or of the row before, so the comparison sees this row's
    // single call.
    sdk->ClearCalls();
    unit->RequestBanner(false);
    EXPECT_EQ(sdk->CallTexts("banner.create"), std::vector<std::string>{c.expected}) << "AdType " << c.adType;
  }
}

TEST_F(BannerTest, ViewExistsAtOnceAndLoadsAfterTheDelay) {
  engine::LogCapture log;
  MakeDefault();
  EXPECT_EQ(Count("banner.create main-bnr"), 1u);
  // The two runs bracket the five-second wait: nothing has loaded at 4.9 s, and exactly one load
  // is there by 5.1 s.
  eng.RunFor(4.9);
  EXPECT_EQ(Count("banner.load main-bnr"), 0u);
  EXPECT_FALSE(log.Contains("Loading Banner Ad"));
  eng.RunFor(0.2);
  EXPECT_EQ(Count("banner.load main-bnr"), 1u);
  EXPECT_EQ(log.Count("Loading Banner Ad"), 1u);
}

TEST_F(BannerTest, TestModeRequestsThePublicTestUnit) {
  MBanner* unit = MakeDefault(true);
  EXPECT_TRUE(unit->testMode());
  // In test mode the unit's own AdUnitID must not reach the SDK; BannerID goes in its place, while
  // the console line still names the unit by its ID.
  EXPECT_EQ(Count("banner.create main-bnr"), 0u);
  EXPECT_EQ(Count(std::string("banner.create ") + MBanner::BannerID), 1u);
  EXPECT_NE(ConsoleText().find("Banner Request for ID=default\n"), std::string::npos);
}

TEST_F(BannerTest, HideByDefaultKeepsTheLoadedBannerHiddenUntilShown) {
  manager = MakeManager();
  MBanner* unit = AddUnit<MBanner>(manager, "Banner");
  unit->ID = "default";
  unit->AdUnitID = "main-bnr";
  unit->HideByDefault = true;
  manager->BannerADS.push_back(unit);
  sdk->SetAutoFill(true);
  // Long enough for the first frame, the five-second wait and the automatic fill, so the banner is
  // loaded by the time its visibility is read.
  eng.RunFor(5.2);
  ASSERT_EQ(Count("banner.load main-bnr"), 1u);
  EXPECT_FALSE(sdk->LatestAd("main-bnr")->Visible);
  // The unit hides its view with one recorded call; ShowBanner on the manager then overrides
  // HideByDefault.
  EXPECT_EQ(Count("banner.hide main-bnr"), 1u);
  manager->ShowBanner("default");
  EXPECT_TRUE(sdk->LatestAd("main-bnr")->Visible);
}

// Walks one unit through load, click, return and a failed second request. A frame runs after each
// SDK answer, before the next one, so that the lines come in a fixed order.
TEST_F(BannerTest, HandlersWriteTheirLinesInOrder) {
  engine::LogCapture log;
  MakeDefault(true);
  const std::string unitId = MBanner::BannerID;
  eng.RunFor(5.1);
  ASSERT_TRUE(sdk->FillLoad(unitId));
  eng.Step();
  ASSERT_TRUE(sdk->Present(unitId));
  eng.Step();
  ASSERT_TRUE(sdk->Close(unitId));
  eng.Step();
  manager->RequestBanner("default");
  eng.RunFor(5.1);
  ASSERT_TRUE(sdk->FailLoad(unitId, "No fill."));
  eng.Step();
  // The request line comes before the initialisation line because banners are requested first at
  // start-up. No "Banner Destroyed" line appears, neither when the second request replaces the
  // view nor after the failure, as this unit has no alternates.
  EXPECT_EQ(ConsoleText(),
            "Banner Request for ID=default\nInitilization Started\nBanner Loaded for id=default\n"
            "You Clicked on Banner\nWelcome Back\nBanner Request for ID=default\n"
            "Banner Loading Failed id=default \nERROR\nNo fill.\n");
  EXPECT_TRUE(log.Contains("HandleAdOpened event received"));
  EXPECT_TRUE(log.Contains("HandleAdClosed event received"));
  EXPECT_TRUE(log.Contains("HandleFailedToReceiveAd event received with message: No fill."));
}

TEST_F(BannerTest, ANewRequestDestroysTheViewItReplaces) {
  MBanner* unit = MakeDefault(true);
  eng.RunFor(5.1);
  // Both views carry the same unit ID, so the first must be remembered by its own Id; LatestAd
  // will mean the new one after the next request.
  const engine::ads::AdId first = sdk->LatestAd(MBanner::BannerID)->Id;
  manager->RequestBanner("default");
  EXPECT_TRUE(sdk->FindAd(first)->Destroyed);
  EXPECT_EQ(sdk->LiveAds().size(), 1u);
  EXPECT_EQ(unit->bannerInstance()->Id(), sdk->LatestAd(MBanner::BannerID)->Id);
  // The old view's load went with it: there is nothing left to answer.
  EXPECT_FALSE(sdk->FailLoad(MBanner::BannerID, "late"));
}

// Three destroy calls, two on the unit and one through the manager, must reach the SDK as a single
// "banner.destroy". Showing and hiding afterwards must do nothing to the destroyed view.
TEST_F(BannerTest, DestroyingTwiceIsHarmlessAndTheUnitsDestructionDestroysItsView) {
  MBanner* unit = MakeDefault(true);
  unit->DestroyBanner();
  unit->DestroyBanner();
  manager->DestroyBanner("default");
  EXPECT_EQ(Count("banner.destroy"), 1u);
  EXPECT_EQ(sdk->LiveAds().size(), 0u);
  unit->ShowBanner();
  unit->HideBanner();
  EXPECT_FALSE(sdk->LatestAd(MBanner::BannerID)->Visible);

  manager->RequestBanner("default");
  ASSERT_EQ(sdk->LiveAds().size(), 1u);
  // Destroying the object without calling DestroyBanner must still release the view, or it would
  // stay on screen with no unit to control it.
  engine::Destroy(&unit->gameObject());
  eng.Step();
  EXPECT_EQ(sdk->LiveAds().size(), 0u);
}

// The failures go main, alt 1, alt 2, alt 1, and each one requests the next alternate, wrapping
// from the last back to the first.
TEST_F(BannerTest, MainWithTwoFailingAlternatesRotatesWithoutEnd) {
  MBanner* unit = MakeDefault(false, 2);
  // Just past the one-second mark at which the alternate units are made. Their names are the main
  // unit's ID plus "altbnr" and a number from 1.
  eng.RunFor(1.1);
  ASSERT_EQ(ListedIds(), (std::vector<std::string>{"default", "defaultaltbnr1", "defaultaltbnr2"}));
  EXPECT_EQ(manager->gameObject().FindChild("defaultaltbnr2"), &manager->BannerADS[2]->gameObject());
  EXPECT_TRUE(manager->BannerADS[1]->isAlternate);
  EXPECT_EQ(Count("banner.create alt-bnr"), 0u) << "alternates stay idle until needed";

  // Brings the total to 5.1 s, when the main unit's load is pending and can be failed.
  eng.RunFor(4.0);
  ASSERT_TRUE(sdk->FailLoad("main-bnr", "No fill."));
  eng.Step();
  EXPECT_TRUE(sdk->LatestAd("main-bnr")->Destroyed);
  EXPECT_EQ(Count("banner.create alt-bnr-1"), 1u);

  const char* order[] = {"alt-bnr-1", "alt-bnr-2", "alt-bnr-1", "alt-bnr-2"};
  // Pass 0 fails alt 1 and creates alt 2, pass 1 fails alt 2 and creates alt 1 again, pass 2 fails
  // alt 1 and creates alt 2 again. That makes two creations each and leaves the zero-based index
  // at 1. Three passes read order up to index 3, its last entry.
  for (int i = 0; i < 3; ++i) {
    eng.RunFor(5.1);
    ASSERT_TRUE(sdk->FailLoad(order[i], "No fill.")) << i;
    eng.Step();
    EXPECT_EQ(sdk->LatestAd(order[i + 1])->Loads, 0) << "next one requested, not yet loaded";
    EXPECT_FALSE(sdk->LatestAd(order[i + 1])->Destroyed);
  }
  EXPECT_EQ(Count("banner.create alt-bnr-1"), 2u);
  EXPECT_EQ(Count("banner.create alt-bnr-2"), 2u);
  EXPECT_EQ(unit->currentAlternateIndex(), 1);
  EXPECT_EQ(Count("banner.create main-bnr"), 1u) << "RequestAfterFailed is off";
}

TEST_F(BannerTest, DestroyedLineOfAFailingMainUnitWithAlternates) {
  MakeDefault(true, 2);
  eng.RunFor(5.1);
  ASSERT_TRUE(sdk->FailLoad(MBanner::BannerID, "No fill."));
  eng.Step();
  // The main unit's view is destroyed before the alternate is requested, and the console lines
  // must follow each other directly in that order.
  EXPECT_NE(ConsoleText().find("Banner Destroyed for id=default\nBanner Request for ID=defaultaltbnr1\n"),
            std::string::npos);
}

// The main unit loads once, then fails on a second request. An alternate that fills after that is
// destroyed at once, unlike in the next test, where the main unit never loaded.
TEST_F(BannerTest, AnAlternateThatLoadsAfterTheMainUnitHadLoadedIsDestroyedWithIt) {
  MBanner* unit = MakeDefault(false, 2);
  int mainLoaded = 0;
  unit->OnBannerLoaded.AddListener([&mainLoaded] { ++mainLoaded; });
  eng.RunFor(5.1);
  ASSERT_TRUE(sdk->FillLoad("main-bnr"));
  eng.Step();
  EXPECT_TRUE(unit->mainLoaded());
  EXPECT_EQ(mainLoaded, 1) << "main units raise OnBannerLoaded too";

  manager->RequestBanner("default");
  eng.RunFor(5.1);
  ASSERT_TRUE(sdk->FailLoad("main-bnr", "No fill."));
  eng.Step();
  eng.RunFor(5.1);
  ASSERT_TRUE(sdk->FillLoad("alt-bnr-1"));
  eng.Step();
  EXPECT_TRUE(sdk->LatestAd("alt-bnr-1")->Destroyed);
  // The alternate's record still counts as loaded and the index stays at 0, although its view is
  // gone. With the main view destroyed by its failure, no live advert remains.
  EXPECT_TRUE(unit->Alternates[0].BannerLoaded);
  EXPECT_EQ(unit->currentAlternateIndex(), 0);
  EXPECT_EQ(sdk->LiveAds().size(), 0u);
}

TEST_F(BannerTest, AnAlternateThatLoadsWhileTheMainNeverDidStaysOnScreen) {
  MBanner* unit = MakeDefault(false, 1);
  int failures = 0;
  unit->OnBannerFailedToLoad.AddListener([&failures] { ++failures; });
  eng.RunFor(5.1);
  ASSERT_TRUE(sdk->FailLoad("main-bnr", "No fill."));
  // No separate step follows the failure, so the extra 0.2 s leaves room for the frame that
  // handles it and requests the alternate.
  eng.RunFor(5.2);
  ASSERT_TRUE(sdk->FillLoad("alt-bnr-1"));
  eng.Step();
  EXPECT_TRUE(sdk->LatestAd("alt-bnr-1")->Visible);
  EXPECT_TRUE(unit->Alternates[0].BannerLoaded);
  EXPECT_EQ(failures, 0) << "only alternates raise OnBannerFailedToLoad";
}

// The pointers are compared, not the values: a change to the main unit's settings must reach
// alternates that already exist.
TEST_F(BannerTest, AlternatesShareTheMainUnitsSettingsRecord) {
  MBanner* unit = MakeDefault(false, 2);
  eng.RunFor(1.1);
  ASSERT_EQ(manager->BannerADS.size(), 3u);
  EXPECT_EQ(manager->BannerADS[1]->Settings.get(), unit->Settings.get());
  EXPECT_EQ(unit->Alternates[0].bannerSetting.get(), unit->Settings.get());
  // Changed after the alternates are made but before one is requested, so the new size and place
  // can only reach alt 1 through the shared record.
  unit->Settings->AdType = BannerAdType::Tablets_IAB_MRect_300x250;
  unit->Settings->BannerPosition = AdPosition::BottomLeft;
  eng.RunFor(4.0);
  ASSERT_TRUE(sdk->FailLoad("main-bnr", "No fill."));
  eng.Step();
  EXPECT_EQ(sdk->CallTexts("banner.create alt-bnr-1"),
            std::vector<std::string>{"banner.create alt-bnr-1 300x250 at bottom_left"});
}

// Two leftover units already bear the name the routine will use for its first alternate. Both must
// leave the list, but only the first object is destroyed.
TEST_F(BannerTest, AlternatesRoutineReplacesSameNamedUnitsAndObjects) {
  manager = MakeManager();
  MBanner* unit = AddUnit<MBanner>(manager, "Banner");
  unit->ID = "default";
  unit->AdUnitID = "main-bnr";
  unit->MultipleAlternates = true;
  unit->Alternates.resize(2);
  manager->BannerADS.push_back(unit);
  // These references turn false once their unit is destroyed, which lets the test tell a destroyed
  // unit from one merely taken off the list.
  engine::Ref<MBanner> stale[2];
  for (auto& s : stale) {
    s = AddUnit<MBanner>(manager, "defaultaltbnr1");
    s->ID = "defaultaltbnr1";
    manager->BannerADS.push_back(s);
  }
  eng.RunFor(1.2);
  EXPECT_EQ(ListedIds(), (std::vector<std::string>{"default", "defaultaltbnr1", "defaultaltbnr2"}));
  EXPECT_FALSE(stale[0]) << "the child object of that name is destroyed";
  EXPECT_TRUE(stale[1]) << "only the first child of that name goes";
  // The listed unit has the same ID as the leftovers, so only comparing pointers proves that it is
  // a new one.
  EXPECT_NE(manager->BannerADS[1].Get(), stale[1].Get());
}

// Engines made one after another at one address, as successive test fixtures make them: while the
// first goes, its banners' teardown looks the manager up again; the next engine's new manager is
// still its own instance and requests its banner.
TEST(BannerEngineLifetimeTest, AManagerLookedUpWhileItsEngineWentIsNotTheNextEnginesInstance) {
  engine::RegisterUiTypes();
  RegisterAdsTypes();
  // Declared before the engine so that it outlives it, as banners still destroy their views while
  // the engine goes.
  auto sdk = std::make_shared<engine::ads::ScriptedAdsSdk>();
  engine::ads::ScopedSdk scopedSdk{sdk};
  engine::ads::ScopedSecondNetwork scopedNetwork{std::make_shared<engine::ads::ScriptedSecondNetwork>()};
  // The optional builds both engines in the same storage, which gives the second one the first
  // one's address.
  std::optional<engine::Engine> eng;
  for (int round = 0; round < 2; ++round) {
    eng.emplace(std::make_unique<engine::FixedStepClock>(1.0 / 60));
    sdk->ClearCalls();
    // The second engine's objects are made in another order, so its handles name other components.
    if (round == 1) engine::GameObject::Create("Config")->AddComponent<AdRequestBuilder>();
    engine::GameObject* object = engine::GameObject::Create("Ads");
    LumoManager* manager = object->AddComponent<LumoManager>();
    MBanner* unit = engine::GameObject::Create("Banner", object)->AddComponent<MBanner>();
    unit->ID = "default";
    unit->AdUnitID = "main-bnr";
    unit->MultipleAlternates = true;
    unit->Alternates.emplace_back();
    unit->Alternates.back().AdUnitID = "alt-bnr-1";
    manager->BannerADS.push_back(unit);
    eng->RunFor(5.2);
    // In round 1 this fails if anything cached during the first engine's teardown is taken for the
    // new manager.
    EXPECT_EQ(LumoManager::Instance(), manager) << "round " << round;
    ASSERT_EQ(sdk->CallTexts("banner.load main-bnr").size(), 1u) << "round " << round;
    // The main unit loads, then fails once, and an alternate loads while it stands: the shape
    // of teardown that looks the manager up from the banners' destroy handlers.
    ASSERT_TRUE(sdk->FillLoad("main-bnr"));
    eng->Step();
    manager->RequestBanner("default");
    eng->RunFor(5.1);
    ASSERT_TRUE(sdk->FailLoad("main-bnr", "No fill."));
    eng->RunFor(5.2);
    ASSERT_TRUE(sdk->FillLoad("alt-bnr-1"));
    eng->Step();
    // Ends the engine while its manager and banners still exist, so their teardown runs here and
    // not at the end of the test.
    eng.reset();
  }
}

}  // namespace
