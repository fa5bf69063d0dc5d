#include <optional>
#include <string>

#include "menu/LevelStars.h"
#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"
#include "menu/UnlockWeapons.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/Graphics.h"
#include "tests/menu/MenuFixture.h"

namespace {

class LevelMapAndLocksTest : public MenuFixture {
 protected:
  // Opens the garage on one card, as browsing does; its lock starts in the next frame.
  void ShowCard(int number) {
    Menu()->Play();
    for (int card = 1; card <= 3; ++card) Menu()->thisWeapon(Object("Canvas/Garage/" + std::to_string(card)));
    Menu()->NextWeapon(Object("Canvas/Garage/" + std::to_string(number)));
    Frames(1);
  }
};

std::string Icon(int level) { return "Canvas/LevelMap/Level" + std::to_string(level); }

TEST_F(LevelMapAndLocksTest, IconsUpToTheHighestOpenLevelAreOpen) {
  struct Case {
    std::optional<int> stored;
    int open;
  };
  for (const Case& c : {Case{std::nullopt, 1}, Case{5, 5}, Case{26, 25}}) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "fresh install");
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>(1.0 / 60));
    engine::SetUpEngine(*engine_);
    if (c.stored) store_.Store().SetInt(PrefsKeys::RoboLevelCompleted, *c.stored);
    LoadMenu();
    Menu()->NextLevel();
    Frames(1);  // the icons start when the map is first shown
    for (int level = 1; level <= 25; ++level) {
      SCOPED_TRACE(level);
      const bool open = level <= c.open;
      EXPECT_EQ(Get<engine::Button>(Icon(level))->interactable, open);
      EXPECT_EQ(Object(Icon(level) + "/Open")->activeSelf(), open);
      EXPECT_EQ(Object(Icon(level) + "/LockMark")->activeSelf(), !open);
    }
    if (c.open < 25) {
      EXPECT_FALSE(Click(Icon(c.open + 1)));  // a closed icon cannot be pressed
    }
    EXPECT_FALSE(Active("Canvas/Loading"));
    EXPECT_TRUE(Click(Icon(c.open)));
    EXPECT_TRUE(Active("Canvas/Loading"));
  }
}

TEST_F(LevelMapAndLocksTest, TheMapReadsTheProgressOnceWhenItIsFirstShown) {
  LoadMenu();
  Menu()->NextLevel();
  Frames(1);
  // Written after the icons have started, so level 2 has to stay closed although progress 3 would
  // open it. Hiding and showing the map does not start the icons again.
  Prefs::SetInt(PrefsKeys::RoboLevelCompleted, 3);
  Menu()->Back();
  Menu()->NextLevel();
  Frames(2);
  EXPECT_FALSE(Get<engine::Button>(Icon(2))->interactable);
  EXPECT_TRUE(Object(Icon(2) + "/LockMark")->activeSelf());
}

// Levels 1 to 5 are open, each with par times of 60 s (three stars) and 80 s (two). Level 1 has
// runs in two vehicles, the better within the first par; level 2 one slow run, level 3 none; level
// 4's best is the second par to the tenth, level 5's a poor one; locked level 6 has a run from
// before the progress was reset.
TEST_F(LevelMapAndLocksTest, OpenIconsShowTheirLevelsBestTimeInAnyVehicleAndItsStars) {
  const auto run = [](float time) { return engine::BestRun{time, {}, {}}; };
  engine::BestRunTable& runs = engine::PlayerBestRuns();
  runs.Offer(1, 1, run(62.34f));
  runs.Offer(1, 3, run(58.02f));
  runs.Offer(2, 2, run(125.56f));
  runs.Offer(4, 1, run(80.0f));
  runs.Offer(4, 2, run(95.0f));
  runs.Offer(5, 1, run(600.0f));
  runs.Offer(6, 1, run(40.0f));
  store_.Store().SetInt(PrefsKeys::RoboLevelCompleted, 5);
  LoadMenu();
  Menu()->NextLevel();
  Frames(1);
  struct Expected {
    const char* time;
    int stars;  // lit; -1: the row is hidden
  };
  const Expected expected[] = {{"00:58.0", 3}, {"02:05.6", 1}, {"", 0},  {"01:20.0", 2},
                               {"10:00.0", 1}, {"", -1},       {"", -1}};
  for (int level = 1; level <= 7; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(Get<engine::Text>(Icon(level) + "/BestTime")->text, expected[level - 1].time);
    engine::GameObject* row = Object(Icon(level) + "/Stars");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->activeSelf(), expected[level - 1].stars >= 0);
    if (expected[level - 1].stars < 0) continue;
    for (int star = 1; star <= 3; ++star)
      EXPECT_EQ(Get<engine::Image>(Icon(level) + "/Stars/Star" + std::to_string(star))->color,
                star <= expected[level - 1].stars ? kStarLit : kStarDimOnLight)
          << "star " << star;
  }
}

TEST_F(LevelMapAndLocksTest, AnIconWithFewerChildrenHandlesTheOnesItHas) {
  nlohmann::json document = MenuDocument();
  for (auto& root : document["objects"])
    if (root["name"] == "Canvas")
      for (auto& panel : root["children"])
        if (panel["name"] == "LevelMap") {
          panel["children"][0]["children"].erase(1);                   // Level1: only its open look
          panel["children"][1]["children"] = nlohmann::json::array();  // Level2: no children
          panel["children"][1]["components"][3].erase("bestTime");     // and so no best time text
          panel["children"][1]["components"][3].erase("stars");        // nor stars
        }
  store_.Store().SetInt(PrefsKeys::RoboLevelCompleted, 2);
  LoadMenu(document);
  Menu()->NextLevel();
  Frames(1);
  EXPECT_TRUE(Object(Icon(1) + "/Open")->activeSelf());
  EXPECT_TRUE(Get<engine::Button>(Icon(2))->interactable);
}

TEST_F(LevelMapAndLocksTest, AnOwnedCardLosesItsLockAndPriceAtStart) {
  store_.Store().SetString(PrefsKeys::OwnershipKey(3), "Unlocked");
  LoadMenu();
  ShowCard(3);
  // The lock object itself is gone, while the price is only switched off and can still be looked
  // up.
  EXPECT_FALSE(Object("Canvas/Garage/3/Lock"));  // destroyed
  EXPECT_FALSE(Object("Canvas/Garage/3/Buy")->activeSelf());
  EXPECT_TRUE(Get<engine::Image>("Canvas/Garage/3/Select")->enabled());
  // The card not owned keeps its authored look.
  ShowCard(2);
  // An ASSERT, because the next line reads a component of this object.
  ASSERT_TRUE(Object("Canvas/Garage/2/Lock"));
  EXPECT_TRUE(Get<engine::Image>("Canvas/Garage/2/Lock")->enabled());
  EXPECT_TRUE(Object("Canvas/Garage/2/Buy")->activeSelf());
  EXPECT_FALSE(Get<engine::Image>("Canvas/Garage/2/Select")->enabled());
}

TEST_F(LevelMapAndLocksTest, OnlyTheExactWordUnlockedCountsAsOwned) {
  for (const char* stored : {"unlocked", "UNLOCKED", "Unlocked ", "locked"}) {
    SCOPED_TRACE(stored);
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>(1.0 / 60));
    engine::SetUpEngine(*engine_);
    store_.Store().SetString(PrefsKeys::OwnershipKey(3), stored);
    LoadMenu();
    ShowCard(3);
    ASSERT_TRUE(Object("Canvas/Garage/3/Lock"));
    EXPECT_TRUE(Object("Canvas/Garage/3/Buy")->activeSelf());
    EXPECT_FALSE(Get<engine::Image>("Canvas/Garage/3/Select")->enabled());
  }
}

}  // namespace
