#include <optional>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "gameplay/NextLevelCall.h"
#include "menu/MenuTypes.h"
#include "menu/PrefsKeys.h"
#include "menu/RunState.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/os/Os.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/vehicle/DriveControls.h"

namespace {

using Calls = std::vector<std::string>;

// AsAuthored covers both looks on and both looks off. No test expects it, so a button left in that
// state fails whichever look a row asks for.
enum class Look { Selected, NotSelected, AsAuthored };

// What a mode button shows: child 0 is its selected look, child 1 its not-selected look.
Look LookOf(engine::GameObject* button) {
  // Reads each child's own flag, so the answer is the same when the panel around the button is
  // hidden. The button needs at least two children, in this order.
  const bool selected = button->children()[0]->activeSelf(),
             notSelected = button->children()[1]->activeSelf();
  if (selected && !notSelected) return Look::Selected;
  if (!selected && notSelected) return Look::NotSelected;
  return Look::AsAuthored;
}

}  // namespace

class GameFlowTest : public GameSceneTest {
 protected:
  // One engine at a time: the old one goes before the new one is made.
  void FreshEngine() {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>(1.0 / 60));
    engine::SetUpEngine(*engine_);
  }
  // Loads the level and runs its first frame, so the controller's start has run.
  void StartLevel() {
    LoadGame();
    engine_->Step();
  }
  engine::GameObject* Hud(const std::string& name) const { return Object("Canvas/GamePlayPanel/" + name); }
  engine::Toggle* SoundToggle() const { return Object("Canvas/SoundToggle")->GetComponent<engine::Toggle>(); }
  const engine::Sprite* ToggleSprite() const {
    return Object("Canvas/SoundToggle")->GetComponentInChildren<engine::Image>(true)->sprite.get();
  }
  bool Shown(const std::string& panel) const { return Object("Canvas/" + panel)->activeSelf(); }
};

// The controller's start reads the stored mode and lights its button. An absent mode is stored as
// Arrows, but an unknown one is kept as it is: "tilt" differs from "Tilt" only in case, stays in
// the store and lights none of the three.
TEST_F(GameFlowTest, StoredControlsLightTheirButtonAtStart) {
  struct Case {
    std::optional<std::string> stored;
    std::string afterStart;
    const char* lit;  // the button shown as selected, or null
  };
  const Case cases[] = {
      {std::nullopt, "Arrows", "ArrowButton"}, {"", "Arrows", "ArrowButton"},
      {"Arrows", "Arrows", "ArrowButton"},     {"Steering", "Steering", "SteeringButton"},
      {"Tilt", "Tilt", "TiltButton"},          {"tilt", "tilt", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? "\"" + *c.stored + "\"" : "absent");
    engine::ScopedPlayerStore store;
    if (c.stored) store.Store().SetString(PrefsKeys::Controls, *c.stored);
    FreshEngine();
    // The lambda loads the level and reads Steer before any frame has run. It has to come before
    // the Left and Right reads, which look at the same freshly loaded scene.
    const bool steerShown = [&] {
      LoadGame();
      return Hud("Steer")->activeSelf();
    }();
    const bool leftShown = Hud("Left")->activeSelf(), rightShown = Hud("Right")->activeSelf();
    engine_->Step();

    EXPECT_EQ(store.Store().GetString(PrefsKeys::Controls), c.afterStart);
    // A null lit means that all three buttons must show their not-selected look. The null test
    // comes first because a std::string cannot be built from a null pointer.
    for (const char* button : {"SteeringButton", "ArrowButton", "TiltButton"})
      EXPECT_EQ(LookOf(Hud(button)),
                c.lit && std::string(c.lit) == button ? Look::Selected : Look::NotSelected)
          << button;
    // The on-screen controls stay as the scene made them until a mode button is pressed.
    EXPECT_EQ(Hud("Steer")->activeSelf(), steerShown);
    EXPECT_EQ(Hud("Left")->activeSelf(), leftShown);
    EXPECT_EQ(Hud("Right")->activeSelf(), rightShown);
    // The engine goes while this row's store still exists; the store itself ends at the closing
    // brace.
    engine_.reset();
  }
}

TEST_F(GameFlowTest, ModeButtonsSwitchControlsStoreTheModeAndLightOneButton) {
  struct Case {
    void (GameManager::*press)();
    const char* stored;
    std::optional<bool> steer, arrows;  // nullopt: left as they were
    const char* lit;
  };
  // Steering shows the wheel and hides both arrows, Arrows does the reverse, and Tilt touches
  // neither. So Steering followed by Tilt must leave the wheel showing.
  const Case cases[] = {
      {&GameManager::Steering, "Steering", true, false, "SteeringButton"},
      {&GameManager::Arrows, "Arrows", false, true, "ArrowButton"},
      {&GameManager::TiltA, "Tilt", std::nullopt, std::nullopt, "TiltButton"},
  };
  // One loaded level serves all nine pairs, since each pair sets its own starting look with its
  // first press. Pairs of the same mode check that pressing twice changes nothing.
  StartLevel();
  // Each mode pressed after each other mode, so every row starts from every look.
  for (const Case& before : cases)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(before.stored) + " then " + c.stored);
      (Controller()->*before.press)();
      // Taken between the two presses, because a row with nullopt is compared with what the first
      // press left.
      const bool steerWas = Hud("Steer")->activeSelf(), leftWas = Hud("Left")->activeSelf(),
                 rightWas = Hud("Right")->activeSelf();
      (Controller()->*c.press)();
      EXPECT_EQ(store_.Store().GetString(PrefsKeys::Controls), c.stored);
      EXPECT_EQ(Hud("Steer")->activeSelf(), c.steer.value_or(steerWas));
      EXPECT_EQ(Hud("Left")->activeSelf(), c.arrows.value_or(leftWas));
      EXPECT_EQ(Hud("Right")->activeSelf(), c.arrows.value_or(rightWas));
      for (const char* button : {"SteeringButton", "ArrowButton", "TiltButton"})
        EXPECT_EQ(LookOf(Hud(button)), std::string(c.lit) == button ? Look::Selected : Look::NotSelected)
            << button;
    }
}

// The level's readers are handed what the store held when the level started; a mode chosen
// during the run goes to the driving controls and the store at once.
TEST_F(GameFlowTest, TheRunReadsItsSettingsOnceAtTheStartAndModeButtonsReachTheDrivingControls) {
  StoreChoice(3, 4);
  store_.Store().SetString(PrefsKeys::Controls, "Tilt");
  store_.Store().SetInt(PrefsKeys::Ghost, 0);
  StartLevel();
  const RunState& run = RunState::Current();
  EXPECT_EQ(run.level, 4);
  EXPECT_EQ(run.vehicle, 3);
  EXPECT_EQ(run.steeringMode, engine::SteeringMode::Tilt);
  EXPECT_FALSE(run.ghost);
  EXPECT_EQ(engine::DriveControls::Current().steeringMode(), engine::SteeringMode::Tilt);
  EXPECT_TRUE(LevelRoot(4)->activeSelf());

  store_.Store().SetInt(PrefsKeys::Level, 9);  // the level map is not open during a run
  engine_->Step();
  EXPECT_EQ(RunState::Current().level, 4);

  Controller()->Steering();
  EXPECT_EQ(engine::DriveControls::Current().steeringMode(), engine::SteeringMode::Steering);
  EXPECT_EQ(RunState::Current().steeringMode, engine::SteeringMode::Steering);
  EXPECT_EQ(store_.Store().GetString(PrefsKeys::Controls), "Steering");
}

// Absent, 0 and 1 leave the sound on, while 2 and 5 mute it. An absent setting has to stay absent
// after an unmuted start.
TEST_F(GameFlowTest, StoredVolumeSetsMuteAndTheToggle) {
  struct Case {
    std::optional<int> volume;
    bool muted;
    std::optional<int> storedAfter;
  };
  // Switching the toggle off notifies like a press, so a muting value other than 2 is stored as 2.
  const Case cases[] = {
      {std::nullopt, false, std::nullopt}, {0, false, 0}, {1, false, 1}, {2, true, 2}, {5, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume ? std::to_string(*c.volume) : "absent");
    engine::ScopedPlayerStore store;
    if (c.volume) store.Store().SetInt(PrefsKeys::Volume, *c.volume);
    // The flag is static and outlives the engine, so it starts each row at the wrong value. A
    // start that failed to set it would be caught even if the row before wanted the same result.
    GameManager::mute = !c.muted;
    FreshEngine();
    StartLevel();

    EXPECT_EQ(GameManager::mute, c.muted);
    EXPECT_EQ(engine::AudioDevice::listenerVolume(), c.muted ? 0.0f : 1.0f);
    // The toggle is on when sound is on, the opposite of the mute flag.
    EXPECT_EQ(SoundToggle()->isOn, !c.muted);
    EXPECT_EQ(ToggleSprite(), (c.muted ? Controller()->toggle_Off : Controller()->toggle_On).get());
    // HasKey tells an absent setting from a stored 0, which are different rows of the table.
    EXPECT_EQ(store.Store().HasKey(PrefsKeys::Volume), c.storedAfter.has_value());
    if (c.storedAfter) {
      EXPECT_EQ(store.Store().GetInt(PrefsKeys::Volume), *c.storedAfter);
    }
    engine_.reset();
  }
}

TEST_F(GameFlowTest, SoundTogglePressStoresTheSettingAndSwapsTheImage) {
  StartLevel();
  // If both fields held the same sprite, the image checks below would pass without any swap.
  ASSERT_NE(Controller()->toggle_On, Controller()->toggle_Off);
  // With nothing stored the level starts with sound on, so the first press mutes and stores 2, and
  // the second brings the sound back and stores 1.
  SoundToggle()->OnClick();
  EXPECT_EQ(store_.Store().GetInt(PrefsKeys::Volume), 2);
  EXPECT_TRUE(GameManager::mute);
  EXPECT_EQ(engine::AudioDevice::listenerVolume(), 0.0f);
  EXPECT_EQ(ToggleSprite(), Controller()->toggle_Off.get());
  SoundToggle()->OnClick();
  EXPECT_EQ(store_.Store().GetInt(PrefsKeys::Volume), 1);
  EXPECT_FALSE(GameManager::mute);
  EXPECT_EQ(engine::AudioDevice::listenerVolume(), 1.0f);
  EXPECT_EQ(ToggleSprite(), Controller()->toggle_On.get());
}

TEST_F(GameFlowTest, CoinCounterShowsTheStoredBalanceEveryFrame) {
  StartLevel();
  engine::Text* coins = Hud("Coins")->GetComponentInChildren<engine::Text>(true);
  EXPECT_EQ(coins->text, "0");
  // Written straight to the store with no call to the controller, so the label can only follow if
  // the balance is read again in the next frame.
  store_.Store().SetInt(PrefsKeys::Coins, 1350);
  engine_->Step();
  EXPECT_EQ(coins->text, "1350");
}

TEST_F(GameFlowTest, PauseStopsTheVehicleAndTheCountdownResumeBringsThemBack) {
  // Vehicle 2 is not the default, so the checks on Car(2) also show that pausing acts on the
  // selected vehicle.
  StoreChoice(2, 1);
  StartLevel();
  Controller()->Pause();
  EXPECT_FALSE(Car(2)->activeSelf());
  EXPECT_TRUE(Shown("PausePanel"));
  EXPECT_FALSE(Shown("GamePlayPanel"));
  const float secondsAtPause = CountDown()->seconds;
  engine_->RunFrames(120);
  EXPECT_EQ(CountDown()->seconds, secondsAtPause);
  // Pausing hides the vehicle and holds the countdown without touching the time scale, so anything
  // else that runs on game time goes on during a pause.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  Controller()->Resume();
  EXPECT_TRUE(Car(2)->activeSelf());
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_TRUE(Shown("GamePlayPanel"));
  // Only the seconds are compared, so the countdown must not roll over into another minute during
  // these frames.
  engine_->RunFrames(60);
  EXPECT_LT(CountDown()->seconds, secondsAtPause);
}

// The back key (Escape, a phone's back button) pauses a level in play and resumes it from the
// pause panel, with the controls' ad calls; on the cards at either end of the level it goes back to
// the main menu as their "Main menu" does, also when the end came while the level was paused.
TEST_F(GameFlowTest, TheBackKeyPausesAndResumesAndLeavesTheEndsForTheMenu) {
  StoreChoice(2, 1);
  StartLevel();
  const auto pressBack = [&] {
    adCalls_.calls.clear();
    engine::Input::FeedKeyDown(engine::KeyCode::Escape);
    engine_->Step();
    engine::Input::EndFrame();  // this engine runs no input subsystem to end the key's frame
    engine::Input::FeedKeyUp(engine::KeyCode::Escape);
    engine_->Step();
  };
  pressBack();
  EXPECT_TRUE(Shown("PausePanel"));
  EXPECT_FALSE(Shown("GamePlayPanel"));
  EXPECT_FALSE(Car(2)->activeSelf());
  EXPECT_EQ(adCalls_.calls, std::vector<std::string>{"ShowInterstitials"});
  pressBack();
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_TRUE(Shown("GamePlayPanel"));
  EXPECT_TRUE(Car(2)->activeSelf());
  EXPECT_EQ(adCalls_.calls, std::vector<std::string>{"ShowInterstitials"});

  for (void (GameManager::*end)() : {&GameManager::LevelComplete, &GameManager::GameOverFunc})
    for (bool paused : {false, true}) {
      SCOPED_TRACE(paused ? "ended while paused" : "ended in play");
      FreshEngine();
      StartLevel();
      if (paused) pressBack();
      (Controller()->*end)();
      EXPECT_FALSE(Shown("PausePanel")) << "the end's card takes the pause card's place";
      pressBack();
      EXPECT_FALSE(Shown("PausePanel"));
      EXPECT_EQ(adCalls_.calls, (std::vector<std::string>{"ShowInterstitials", "ShowOpenApp"})) << "the main menu's";
    }
}

TEST_F(GameFlowTest, LevelCompleteOpensTheNextLevelUnlessAHigherOneIsOpen) {
  struct Case {
    std::optional<int> level, opened;
    int openedAfter;
  };
  const Case cases[] = {
      {3, 2, 4},
      {3, 3, 4},
      {3, 4, 4},
      {3, 7, 7},
      {3, std::nullopt, 4},
      {7, 7, 8},
      {25, 25, 26},
      {std::nullopt, std::nullopt, 1},  // compared with 1, stored as 0 + 1
      {std::nullopt, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Level " + (c.level ? std::to_string(*c.level) : "absent") + ", opened " +
                 (c.opened ? std::to_string(*c.opened) : "absent"));
    engine::ScopedPlayerStore store;
    if (c.opened) store.Store().SetInt(PrefsKeys::RoboLevelCompleted, *c.opened);
    // Stored before the level starts, as the level map does: the run reads it once, at set-up.
    if (c.level) store.Store().SetInt(PrefsKeys::Level, *c.level);
    FreshEngine();
    StartLevel();

    Controller()->LevelComplete();
    EXPECT_EQ(store.Store().GetInt(PrefsKeys::RoboLevelCompleted), c.openedAfter);
    Controller()->LevelComplete();  // a second completion finds the next level open already
    EXPECT_EQ(store.Store().GetInt(PrefsKeys::RoboLevelCompleted), c.openedAfter);
    EXPECT_FALSE(store.Store().HasKey(PrefsKeys::Coins));  // completing pays nothing itself
    engine_.reset();
  }
}

TEST_F(GameFlowTest, BothEndsShowTheirPanelAndStopTheLevel) {
  // Both ends share every check except which panel opens, and that is decided by comparing the
  // member pointer.
  for (void (GameManager::*end)() : {&GameManager::LevelComplete, &GameManager::GameOverFunc}) {
    const bool complete = end == &GameManager::LevelComplete;
    SCOPED_TRACE(complete ? "LevelComplete" : "GameOverFunc");
    // Not read here, but it keeps the level number that LevelComplete stores out of the
    // GameOverFunc pass.
    engine::ScopedPlayerStore store;
    FreshEngine();
    StartLevel();
    (Controller()->*end)();
    EXPECT_FALSE(Car(1)->activeSelf());
    EXPECT_FALSE(Shown("GamePlayPanel"));
    EXPECT_EQ(Shown("LevelCompletePanel"), complete);
    EXPECT_EQ(Shown("GameOverPanel"), !complete);
    EXPECT_FALSE(Shown("PausePanel"));
    const float seconds = CountDown()->seconds;
    // The countdown is read right after the end and again 30 frames later, so a timer that still
    // ran would show.
    engine_->RunFrames(30);
    EXPECT_EQ(CountDown()->seconds, seconds);
    engine_.reset();
  }
}

// Neither end undoes the other: the later call adds its panel and leaves the first one up. Making
// the two exclusive would change behaviour this test fixes in place.
TEST_F(GameFlowTest, AGameOverAfterCompletionShowsBothPanels) {
  StartLevel();
  Controller()->LevelComplete();
  Controller()->GameOverFunc();
  EXPECT_TRUE(Shown("LevelCompletePanel"));
  EXPECT_TRUE(Shown("GameOverPanel"));
}

// The ad manager operations of every moment of the level, in the order they are called.
TEST_F(GameFlowTest, AdPointsCallTheManagerAtTheirMoments) {
  StartLevel();
  // Take returns the calls made since the last Take and empties the list, so each check below sees
  // only its own moment.
  EXPECT_EQ(adCalls_.Take(), (Calls{"ShowInterstitials", "ShowOpenApp"})) << "level start";

  struct Case {
    const char* moment;
    void (GameManager::*op)();
    Calls calls;
  };
  // The rows run in this order on one level without a reload, so the last one presses a mode
  // button after the level has ended.
  const Case cases[] = {
      {"pause", &GameManager::Pause, {"ShowInterstitials"}},
      {"resume", &GameManager::Resume, {"ShowInterstitials"}},
      {"level completion", &GameManager::LevelComplete, {"ShowInterstitials"}},
      {"game over", &GameManager::GameOverFunc, {"ShowRewardConditional", "ShowOpenApp"}},
      {"mode and sound controls", &GameManager::Steering, {}},
  };
  for (const Case& c : cases) {
    (Controller()->*c.op)();
    EXPECT_EQ(adCalls_.Take(), c.calls) << c.moment;
  }
  Controller()->Arrows();
  Controller()->TiltA();
  SoundToggle()->OnClick();
  EXPECT_EQ(adCalls_.Take(), Calls{}) << "mode and sound controls";

  // Leaving the level: each call in the frame it is pressed, then the new scene's own start.
  WriteScene("Menu", nlohmann::json{{"objects", nlohmann::json::array()}});
  LoadEditedGame([](nlohmann::json&) {});
  engine_->Step();
  // Drops the ad calls of the level's start, so that the restart is checked alone.
  adCalls_.Take();
  Controller()->Restart();
  EXPECT_EQ(adCalls_.Take(), Calls{"ShowInterstitials"}) << "restart";
  engine_->Step();  // the new level replaces the old one at the end of this frame
  EXPECT_EQ(adCalls_.Take(), Calls{});
  // The new controller's start runs in this second frame, and its ad calls come with it.
  engine_->Step();
  EXPECT_EQ(adCalls_.Take(), (Calls{"ShowInterstitials", "ShowOpenApp"})) << "the restarted level's start";

  Controller()->MainMenu();
  EXPECT_EQ(adCalls_.Take(), (Calls{"ShowInterstitials", "ShowOpenApp"})) << "main menu";
  engine_->Step();
  EXPECT_EQ(Controller(), nullptr);

  engine::SceneManager::LoadScene("Game");
  // The first frame swaps the scene in and the second runs the controller's start, whose ad calls
  // are then dropped.
  engine_->RunFrames(2);
  adCalls_.Take();
  Controller()->Next();
  EXPECT_EQ(adCalls_.Take(), Calls{"ShowInterstitials"}) << "next";
  // Long enough for the delayed call that Next leaves behind to fire; this menu has no objects to
  // receive it.
  engine_->RunFrames(60);
  EXPECT_EQ(adCalls_.Take(), Calls{}) << "after next";
}

TEST_F(GameFlowTest, RestartLoadsTheLevelAfreshAndMainMenuLoadsTheMenu) {
  WriteScene("Menu", nlohmann::json{{"objects", {{{"name", "MenuRoot"}}}}});
  StoreChoice(1, 2);
  LoadEditedGame([](nlohmann::json&) {});
  engine_->RunFrames(30);
  // A mark on the old controller: reading 0 after the restart shows that a new one took its place.
  Controller()->cp_count = 2;
  const float seconds = CountDown()->seconds;

  Controller()->Restart();
  engine_->Step();
  EXPECT_EQ(Controller()->cp_count, 0);
  EXPECT_GT(CountDown()->seconds, seconds);  // a fresh countdown

  Controller()->MainMenu();
  engine_->Step();
  EXPECT_NE(Object("MenuRoot"), nullptr);
  EXPECT_EQ(Object("GameManager"), nullptr);
}

TEST_F(GameFlowTest, QuitAsksTheAppToEnd) {
  // The request is kept outside the engine, so it is cleared before the test to rule out an
  // earlier one and again afterwards so that later tests do not see it.
  engine::Os::ClearQuitRequest();
  StartLevel();
  Controller()->Quit();
  EXPECT_TRUE(engine::Os::QuitRequested());
  engine::Os::ClearQuitRequest();
}

// The level map shows from the menu's first frame (the title screen never shows in between), and
// the menu is still asked for it half a second after Next, when the holder of the call goes.
TEST_F(GameFlowTest, NextShowsTheNewMenusLevelMapFromItsFirstFrameAndAsksAgainHalfASecondLater) {
  RegisterMenuTypes();
  WriteScene("Menu", nlohmann::json::parse(R"({"objects": [{"name": "Menu",
      "components": [{"type": "MenuManager", "mainMenu": "Menu/Main", "levelSelectionPanel": "Menu/Levels"}],
      "children": [{"name": "Main"}, {"name": "Levels", "active": false}]}]})"));
  LoadEditedGame([](nlohmann::json&) {});
  engine_->RunFrames(10);
  const double pressedAt = engine::Time::time();

  Controller()->Next();
  engine_->Step();
  ASSERT_NE(Object("Menu"), nullptr);  // loaded at the end of that frame, not yet started
  auto levelMapShown = [&] {
    return Object("Menu/Levels")->activeSelf() && !Object("Menu/Main")->activeSelf();
  };
  engine_->Step();
  EXPECT_TRUE(levelMapShown()) << "the menu's first frame";
  Object("Menu/Levels")->SetActive(false);  // to see the call that is due
  Object("Menu/Main")->SetActive(true);
  while (engine::GameObject::Find("NextLevelCall") && engine::Time::time() < pressedAt + 2) engine_->Step();
  EXPECT_TRUE(levelMapShown());
  EXPECT_NEAR(engine::Time::time() - pressedAt, NextLevelCall::kDelaySeconds, 1.5 / 60);
}

TEST_F(GameFlowTest, NextWithoutAMenuControllerDoesNothingLater) {
  WriteScene("Menu", nlohmann::json{{"objects", {{{"name", "Empty"}}}}});
  LoadEditedGame([](nlohmann::json&) {});
  engine_->Step();
  Controller()->Next();
  // Runs past the delay, so the call has had its turn: it must leave the scene alone and still
  // remove its holder.
  engine_->RunFrames(60);
  EXPECT_NE(Object("Empty"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("NextLevelCall"), nullptr);
}

// Every control of the HUD and the panels reaches the controller operation it is labelled with.
TEST_F(GameFlowTest, TheSceneControlsAreBoundToTheController) {
  WriteScene("Menu", nlohmann::json{{"objects", nlohmann::json::array()}});
  LoadEditedGame([](nlohmann::json&) {});
  engine_->Step();
  // Goes through the button's own click, so a wrong binding in the scene fails here even if the
  // operation works. ASSERT_NE leaves only this lambda, so after a missing button the test carries
  // on with the next press.
  auto press = [&](const std::string& path) {
    engine::Button* button = Object("Canvas/" + path)->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    button->OnClick();
  };
  press("GamePlayPanel/SteeringButton");
  EXPECT_EQ(store_.Store().GetString(PrefsKeys::Controls), "Steering");
  press("GamePlayPanel/TiltButton");
  EXPECT_EQ(store_.Store().GetString(PrefsKeys::Controls), "Tilt");
  press("GamePlayPanel/ArrowButton");
  EXPECT_EQ(store_.Store().GetString(PrefsKeys::Controls), "Arrows");
  {
    engine::LogCapture log;
    // Three presses with no frame between them, and the controller must log nothing.
    for (int i = 0; i < 3; ++i) press("GamePlayPanel/HornButton");  // one-shots that overlap
    EXPECT_EQ(log.Count("GameManager:"), 0u);
    EXPECT_NE(Controller()->impact, nullptr);
  }
  adCalls_.Take();

  press("GamePlayPanel/PauseButton");
  EXPECT_TRUE(Shown("PausePanel"));
  press("PausePanel/Card/ResumeButton");
  EXPECT_TRUE(Shown("GamePlayPanel"));
  EXPECT_EQ(adCalls_.Take(), (Calls{"ShowInterstitials", "ShowInterstitials"}));

  // The buttons are pressed without opening their panels first, since OnClick is called directly.
  // Each press leaves the level, so every row loads the game again.
  const struct {
    const char* button;
    Calls calls;
  } leaving[] = {
      {"PausePanel/Card/RestartButton", {"ShowInterstitials"}},
      {"PausePanel/Card/MainMenuButton", {"ShowInterstitials", "ShowOpenApp"}},
      {"LevelCompletePanel/Card/NextButton", {"ShowInterstitials"}},
      {"LevelCompletePanel/Card/RestartButton", {"ShowInterstitials"}},
      {"LevelCompletePanel/Card/MainMenuButton", {"ShowInterstitials", "ShowOpenApp"}},
      {"GameOverPanel/Card/RestartButton", {"ShowInterstitials"}},
      {"GameOverPanel/Card/MainMenuButton", {"ShowInterstitials", "ShowOpenApp"}},
  };
  for (const auto& c : leaving) {
    SCOPED_TRACE(c.button);
    engine::SceneManager::LoadScene("Game");
    engine_->RunFrames(2);
    adCalls_.Take();
    press(c.button);
    EXPECT_EQ(adCalls_.Take(), c.calls);
  }
}
