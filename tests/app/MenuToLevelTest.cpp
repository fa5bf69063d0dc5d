#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/AdsRuntime.h"
#include "app/GameSession.h"
#include "app/RegisterTypes.h"
#include "build_settings.h"
#include "gameplay/Autopilot.h"
#include "gameplay/GameManager.h"
#include "menu/MenuManager.h"
#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/RenderScale.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/Upgrades.h"
#include "platform/vehicle/Vehicle.h"
#include "tests/support/TempFolder.h"

namespace {

// The real game, headless on its fixed clock, opened on the real menu scene and played by
// pressing its controls where a player sees them.
class MenuToLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    CommandLine cl;
    cl.headless = true;
    cl.scene = "Menu";
    cl.dataDir = data_.Path().string();
    auto started = GameSession::Start(cl, std::make_unique<engine::FixedStepClock>(1.0 / 60), nullptr);
    ASSERT_TRUE(started) << started.error();
    session_ = std::move(*started);
    session_->ads().SetAutoClose(kHeadlessAutoCloseSeconds);
  }
  void TearDown() override { session_.reset(); }

  engine::GameObject* Find(const std::string& path) const {
    const size_t slash = path.find('/');
    for (engine::Scene* scene : session_->engine().LoadedScenes())
      for (engine::GameObject* root : scene->roots())
        if (root->name == path.substr(0, slash))
          return slash == std::string::npos ? root : root->FindChild(path.substr(slash + 1));
    return nullptr;
  }
  bool Shown(const std::string& path) const {
    engine::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }

  // Steps frames until `done`, at most `seconds` of game time.
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    for (long frame = 0; frame < static_cast<long>(seconds * 60); ++frame) {
      if (done()) return true;
      session_->engine().Step();
    }
    return done();
  }
  // The same while a scene loads in the background: its files are read on another thread, so
  // frames go at most at the game's own pace, for at most a minute of real time.
  bool StepWhileLoading(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      session_->engine().Step();
      std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    return true;
  }

  // Waits out any full-screen advert, then presses the control at the middle of its rectangle
  // and lets a frame pass, as a player's tap does.
  void Press(const std::string& path) {
    ASSERT_TRUE(StepUntil([] { return !engine::UiInput::blocked(); }, 20)) << "an advert stays up";
    auto* layout = Find(path) ? Find(path)->GetComponent<engine::RectLayout>() : nullptr;
    ASSERT_TRUE(layout && layout->canvas()) << path << " is not on screen";
    const engine::Rect r = layout->WorldRect();
    const float scale = layout->canvas()->scale();
    const float x = (r.x + r.width / 2) * scale;
    const float y = static_cast<float>(engine::Canvas::screenHeight()) - (r.y + r.height / 2) * scale;
    engine::Selectable* control = engine::UiInput::ControlAt(x, y);
    ASSERT_TRUE(control && &control->gameObject() == Find(path)) << path << " cannot be pressed";
    engine::UiInput::Click(x, y);
    session_->engine().Step();
  }

  TempFolder data_;
  std::unique_ptr<GameSession> session_;
};

TEST_F(MenuToLevelTest, BuyAndSelectVehicleTwoDriveLevelOneAndComeBackToTheMapWithLevelTwoOpen) {
  Prefs::SetInt(PrefsKeys::Coins, 600);  // what vehicle 2 costs (content/vehicles.json)
  session_->engine().Step();
  EXPECT_EQ(Find("Canvas/TopBar/Coins")->GetComponent<engine::Text>()->text, "600");

  Press("Canvas/MainMenu/Play");
  ASSERT_TRUE(Shown("Canvas/Garage/1"));
  Press("Canvas/Garage/1/Next");
  ASSERT_TRUE(Shown("Canvas/Garage/2"));
  EXPECT_TRUE(Shown("Garage/Turntable/Model2"));
  Press("Canvas/Garage/2/Buy");
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), 0);
  Press("Canvas/Garage/2/Select");
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Vehicles), 2);
  ASSERT_TRUE(Shown("Canvas/LevelMap"));

  Press("Canvas/LevelMap/Level1");
  ASSERT_TRUE(Shown("Canvas/LoadingPanel"));
  std::string lastPercent;
  ASSERT_TRUE(StepWhileLoading([&] {
    if (GameManager::instance) return true;
    if (auto* label = Find("Canvas/LoadingPanel/Percent"))
      lastPercent = label->GetComponent<engine::Text>()->text;
    return false;
  }));
  EXPECT_GT(std::stoi(lastPercent), 90) << lastPercent;
  EXPECT_FALSE(MenuManager::instance);
  ASSERT_TRUE(GameManager::instance->selectedVehicle);
  EXPECT_EQ(GameManager::instance->selectedVehicle->name, "Car2");
  EXPECT_TRUE(GameManager::instance->selectedVehicle->activeInHierarchy());
  EXPECT_TRUE(Find("LumoManager"));  // the ad manager survives the load

  // The autopilot drives the level to its finish, as a player would.
  auto* autopilot = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  ASSERT_TRUE(StepUntil([&] { return autopilot->outcome().has_value(); }, 240));
  ASSERT_EQ(*autopilot->outcome(), Autopilot::Outcome::Complete) << autopilot->report();
  ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/LevelCompletePanel/Card"); }, 5));  // whole
  Press("Canvas/LevelCompletePanel/Card/NextButton");
  // The menu opens on its level map from its first frame: the title screen never shows between.
  ASSERT_TRUE(StepUntil([&] { return MenuManager::instance.Get() != nullptr; }, 5));
  EXPECT_TRUE(Shown("Canvas/LevelMap"));
  EXPECT_FALSE(Shown("Canvas/MainMenu"));
  session_->engine().Step();
  EXPECT_TRUE(Find("Canvas/LevelMap/Level2")->GetComponent<engine::Button>()->interactable);
  EXPECT_FALSE(Find("Canvas/LevelMap/Level3")->GetComponent<engine::Button>()->interactable);

  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), 350);  // the finish paid
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Vehicles), 2);
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Level), 1);
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::RoboLevelCompleted), 2);
  EXPECT_EQ(Prefs::GetString(PrefsKeys::OwnershipKey(2)), "Unlocked");
}

TEST_F(MenuToLevelTest, TheTitleScreensCornerShowsTheBuildsVersion) {
  engine::GameObject* corner = engine::GameObject::Find("Canvas")->FindChild("MainMenu/Version");
  ASSERT_NE(corner, nullptr);
  EXPECT_TRUE(corner->activeInHierarchy());
  EXPECT_EQ(corner->GetComponent<engine::Text>()->text, std::string("v") + build_settings::kVersion);
}

TEST_F(MenuToLevelTest, TheSettingsPanelKeepsSoundAndControlsUnderTheLevelsKeys) {
  const auto CheckShown = [&] {
    return Find("Canvas/SettingsPanel/Card/Sound/Check")->GetComponent<engine::Image>()->enabled();
  };
  session_->engine().Step();
  Press("Canvas/MainMenu/Settings");
  ASSERT_TRUE(Shown("Canvas/SettingsPanel"));
  EXPECT_FALSE(Shown("Canvas/MainMenu"));
  EXPECT_TRUE(Shown("Canvas/SettingsPanel/Card/Arrows/Chosen"));  // what the level starts on
  EXPECT_TRUE(CheckShown());
  Press("Canvas/SettingsPanel/Card/Tilt");
  EXPECT_EQ(Prefs::GetString(PrefsKeys::Controls), "Tilt");
  EXPECT_TRUE(Shown("Canvas/SettingsPanel/Card/Tilt/Chosen"));
  EXPECT_FALSE(Shown("Canvas/SettingsPanel/Card/Arrows/Chosen"));
  Press("Canvas/SettingsPanel/Card/Sound");
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Volume), 2);
  EXPECT_FALSE(CheckShown());
  Press("Canvas/SettingsPanel/Card/Close");
  EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
  EXPECT_TRUE(Shown("Canvas/MainMenu"));
  Press("Canvas/MainMenu/Settings");
  EXPECT_TRUE(Shown("Canvas/SettingsPanel/Card/Tilt/Chosen"));
  EXPECT_FALSE(CheckShown());
}

// The picture row: with nothing stored the choice made for the screen shows (Quality at 1280 x 720);
// each press stores its choice and the world is drawn at its scale from the next frame.
TEST_F(MenuToLevelTest, ThePictureChoiceIsStoredAndDrawsTheWorldAtItsScale) {
  session_->engine().Step();
  Press("Canvas/MainMenu/Settings");
  EXPECT_TRUE(Shown("Canvas/SettingsPanel/Card/Quality/Chosen"));
  EXPECT_FALSE(Prefs::HasKey(PrefsKeys::RenderQuality));
  const struct {
    const char* button;
    float scale;
  } choices[] = {{"Performance", 0.5f}, {"Balanced", 0.7f}, {"Quality", 1.0f}};
  for (const auto& c : choices) {
    Press(std::string("Canvas/SettingsPanel/Card/") + c.button);
    EXPECT_EQ(Prefs::GetString(PrefsKeys::RenderQuality), c.button);
    EXPECT_EQ(engine::WorldRenderScale(), c.scale);
    for (const char* other : {"Quality", "Balanced", "Performance"})
      EXPECT_EQ(Shown(std::string("Canvas/SettingsPanel/Card/") + other + "/Chosen"), other == std::string(c.button));
  }
}

// Every vehicle in the garage stands with its tyres on the turntable: none floats above it and
// none sinks into it (a sunk wheel shows as a half disc).
TEST_F(MenuToLevelTest, EveryGarageVehicleStandsOnTheTurntable) {
  session_->engine().Step();
  const engine::GameObject* disc = Find("Garage/Turntable/Disc");
  ASSERT_TRUE(disc);
  const float top = disc->transform().position().y + disc->GetComponent<engine::MeshRenderer>()->height / 2;
  for (int n = 1; n <= 10; ++n) {
    engine::GameObject* model = Find("Garage/Turntable/Model" + std::to_string(n));
    ASSERT_TRUE(model) << n;
    model->SetActive(true);
    session_->engine().RunFrames(3);
    const auto* vehicle = model->GetComponent<engine::Vehicle>();
    ASSERT_EQ(vehicle->wheelModels.size(), 4u) << model->name;
    float lowest = 1e9f;
    for (size_t i = 0; i < 4; ++i) {
      const float radius = i < 2 ? vehicle->front.wheelRadius : vehicle->rear.wheelRadius;
      lowest = std::min(lowest, vehicle->wheelModels[i].Get()->transform().position().y - radius);
    }
    EXPECT_NEAR(lowest, top, 0.02f) << model->name;
    model->SetActive(false);
  }
}

// A drag across the whole width of the screen turns the garage's vehicle about once round, on a
// 1280 x 720 and on a 2400 x 1080 screen alike, easing out without ever turning back.
TEST_F(MenuToLevelTest, AFullWidthDragTurnsTheGaragesVehicleAboutOnceAtBothSizes) {
  session_->engine().Step();
  Press("Canvas/MainMenu/Play");
  engine::GameObject* turntable = Find("Garage/Turntable");
  ASSERT_TRUE(turntable);
  const auto yaw = [&] { return turntable->transform().eulerAngles().y; };
  for (auto [width, height] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
    SCOPED_TRACE(width);
    engine::Canvas::SetScreenSize(width, height);
    float turned = 0, last = yaw(), lastStep = 0;
    bool oneSigned = true;
    const auto step = [&] {
      session_->engine().Step();
      float d = yaw() - last;
      if (d > 180) d -= 360;
      if (d < -180) d += 360;
      last = yaw();
      turned += d;
      oneSigned = oneSigned && d <= 1e-3f;  // a drag to the right turns it one way only
      lastStep = d;
    };
    const float y = static_cast<float>(height) / 2;
    engine::Input::FeedPointerDown(0, 0, y);
    step();
    constexpr int kFrames = 30;  // half a second's drag
    for (int i = 1; i <= kFrames; ++i) {
      engine::Input::FeedPointerMove(static_cast<float>(width) * i / kFrames, y);
      step();
    }
    engine::Input::FeedPointerUp(0, static_cast<float>(width), y);
    for (int i = 0; i < 600 && (i < 2 || std::fabs(lastStep) > 1e-3f); ++i) step();
    EXPECT_LT(std::fabs(lastStep), 1e-3f) << "still turning";
    EXPECT_TRUE(oneSigned);
    EXPECT_NEAR(-turned, 360, 36);
    std::printf("garage at %dx%d: a full-width drag turned the vehicle %.1f degrees\n", width, height, -turned);
  }
  engine::Canvas::SetScreenSize(1280, 720);
}

// The back key (Escape, a phone's back button) closes Settings and leaves the garage and the level
// map for the title screen; on the title screen it does nothing.
TEST_F(MenuToLevelTest, TheBackKeyClosesTheOpenPanelOrGoesBackToTheTitle) {
  session_->engine().Step();
  ASSERT_TRUE(StepUntil([] { return !engine::UiInput::blocked(); }, 20));
  const auto pressBack = [&] {
    engine::Input::FeedKeyDown(engine::KeyCode::Escape);
    session_->engine().Step();
    engine::Input::FeedKeyUp(engine::KeyCode::Escape);
    session_->engine().Step();
  };
  struct Case {
    const char* screen;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"Canvas/SettingsPanel", [&] { Press("Canvas/MainMenu/Settings"); }},
      {"Canvas/Garage", [&] { Press("Canvas/MainMenu/Play"); }},
      {"Canvas/LevelMap", [&] { Press("Canvas/MainMenu/Play"); Press("Canvas/Garage/1/Select"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    c.open();
    ASSERT_TRUE(StepUntil([] { return !engine::UiInput::blocked(); }, 20));
    ASSERT_TRUE(Shown(c.screen));
    pressBack();
    EXPECT_FALSE(Shown(c.screen));
    EXPECT_TRUE(Shown("Canvas/MainMenu"));
  }
  pressBack();
  EXPECT_TRUE(Shown("Canvas/MainMenu"));
  EXPECT_FALSE(Shown("Canvas/Garage") || Shown("Canvas/LevelMap") || Shown("Canvas/SettingsPanel"));
}

// BUY with too few coins keeps its log line and shows why: the price turns red and a "Not enough
// coins" line offers the rewarded coins beside it; both go once the balance reaches the price, and
// when the player browses on.
TEST_F(MenuToLevelTest, BuyingWithTooFewCoinsShowsWhyUntilTheBalanceIsEnough) {
  engine::LogCapture log;
  Prefs::SetInt(PrefsKeys::Coins, 100);
  session_->engine().Step();
  Press("Canvas/MainMenu/Play");
  Press("Canvas/Garage/1/Next");
  auto* price = Find("Canvas/Garage/2/Buy/Price")->GetComponent<engine::Text>();
  const engine::Color authored = price->color;
  const int cost = std::stoi(price->text);
  Press("Canvas/Garage/2/Buy");
  EXPECT_EQ(log.Count("Your coins less than the vehcile price"), 1u);
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), 100);
  EXPECT_TRUE(Shown("Canvas/Garage/NotEnoughCoins"));
  EXPECT_TRUE(Shown("Canvas/Garage/NotEnoughCoins/FreeCoins"));
  EXPECT_GT(price->color.r, 0.8f);
  EXPECT_LT(price->color.g, 0.3f);
  Prefs::SetInt(PrefsKeys::Coins, cost);
  session_->engine().Step();
  EXPECT_FALSE(Shown("Canvas/Garage/NotEnoughCoins"));
  EXPECT_EQ(price->color, authored);

  Prefs::SetInt(PrefsKeys::Coins, 100);
  Press("Canvas/Garage/2/Buy");
  ASSERT_TRUE(Shown("Canvas/Garage/NotEnoughCoins"));
  Press("Canvas/Garage/2/Next");
  EXPECT_FALSE(Shown("Canvas/Garage/NotEnoughCoins"));
  EXPECT_EQ(price->color, authored);
}

// The level hides the ghost while "Ghost" is 0; before the first press nothing is stored and it shows.
TEST_F(MenuToLevelTest, TheGhostSettingIsKeptUnderTheKeyTheLevelReads) {
  const auto Checked = [&] {
    return Find("Canvas/SettingsPanel/Card/Ghost/Check")->GetComponent<engine::Image>()->enabled();
  };
  session_->engine().Step();
  Press("Canvas/MainMenu/Settings");
  ASSERT_TRUE(Shown("Canvas/SettingsPanel/Card/Ghost"));
  EXPECT_TRUE(Checked());
  EXPECT_FALSE(Prefs::HasKey(PrefsKeys::Ghost));
  for (const bool on : {false, true, false}) {
    Press("Canvas/SettingsPanel/Card/Ghost");
    EXPECT_EQ(Prefs::GetInt(PrefsKeys::Ghost, -1), on ? 1 : 0);
    EXPECT_EQ(Checked(), on);
  }
  // Off, as it was left, when the panel opens again.
  Press("Canvas/SettingsPanel/Card/Close");
  Press("Canvas/MainMenu/Settings");
  EXPECT_FALSE(Checked());
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Volume), 0) << "the sound setting is its own";
}

// Each vehicle of the garage is drawn whole: what it adds to the picture of the empty turntable
// (the vehicle and its shadow) lies inside the screen, left of its card, below the top bar and above
// the banner, at 1280 x 720 and 2400 x 1080, turned as it first shows, side on and nose on. With
// OFFROAD_MENU_SHOTS set, the ten as they first show are kept there on one sheet a size, five to a
// row at a fifth of their size (menu-garage-every-vehicle-WxH.png).
TEST_F(MenuToLevelTest, EveryGarageVehicleIsDrawnWholeClearOfItsCard) {
  const char* keep = std::getenv("OFFROAD_MENU_SHOTS");
  session_->engine().RunFor(3);
  ASSERT_TRUE(StepUntil([] { return !engine::UiInput::blocked(); }, 20));
  Press("Canvas/MainMenu/Play");
  session_->engine().RunFor(2);  // the camera glides from the title's framing to the garage's
  engine::GameObject* turntable = Find("Garage/Turntable");
  const engine::Quaternion authored = turntable->transform().rotation();
  for (auto [width, height] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
    engine::Canvas::SetScreenSize(width, height);
    engine::OffscreenRenderer offscreen(width, height);
    ASSERT_EQ(offscreen.error(), "");
    const auto* card = Find("Canvas/Garage/1/Info")->GetComponent<engine::RectLayout>();
    const float scale = card->canvas()->scale();
    const engine::Rect info = card->WorldRect();
    const int cardLeft = static_cast<int>(info.x * scale);
    const int top = static_cast<int>(100 * scale), bottom = height - static_cast<int>(96 * scale);
    constexpr int kShrink = 5;
    engine::Texture sheet{5 * (width / kShrink), 2 * (height / kShrink), {}, "sheet"};
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    for (int n = 1; n <= 10; ++n) {
      SCOPED_TRACE("vehicle " + std::to_string(n) + " at " + std::to_string(width));
      engine::GameObject* model = Find("Garage/Turntable/Model" + std::to_string(n));
      for (int other = 1; other <= 10; ++other) {
        Find("Garage/Turntable/Model" + std::to_string(other))->SetActive(false);
        Find("Canvas/Garage/" + std::to_string(other))->SetActive(other == n);  // its own card
      }
      for (float turn : {0.0f, 90.0f, 145.0f}) {
        turntable->transform().SetRotation(engine::Quaternion::AngleAxis(turn, {0, 1, 0}) * authored);
        model->SetActive(false);
        session_->engine().Step();
        const engine::Texture empty = offscreen.RenderFrame();  // the turntable as turned, empty
        model->SetActive(true);
        session_->engine().RunFrames(2);
        const engine::Texture frame = offscreen.RenderFrame();
        if (turn == 0) {  // the vehicle's tile of the sheet: each pixel the mean of a square of the frame
          const int ox = ((n - 1) % 5) * (width / kShrink), oy = ((n - 1) / 5) * (height / kShrink);
          for (int ty = 0; ty < height / kShrink; ++ty)
            for (int tx = 0; tx < width / kShrink; ++tx)
              for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kShrink; ++dy)
                  for (int dx = 0; dx < kShrink; ++dx)
                    sum += frame.pixels[(static_cast<size_t>(ty * kShrink + dy) * width + tx * kShrink + dx) * 4 + c];
                sheet.pixels[(static_cast<size_t>(oy + ty) * sheet.width + ox + tx) * 4 + c] =
                    static_cast<std::uint8_t>(sum / (kShrink * kShrink));
              }
        }
        int left = width, right = -1, high = height, low = -1;
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) {
            const size_t i = (static_cast<size_t>(y) * width + x) * 4;
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(frame.pixels[i + c]) - int(empty.pixels[i + c])));
            if (d < 24) continue;
            left = std::min(left, x), right = std::max(right, x), high = std::min(high, y), low = std::max(low, y);
          }
        ASSERT_GE(right, 0) << "the vehicle is not drawn";
        EXPECT_GT(left, 0) << "turned " << turn;
        EXPECT_LT(right, cardLeft) << "turned " << turn << ": under the card";
        EXPECT_GT(high, top) << "turned " << turn << ": under the top bar";
        EXPECT_LT(low, bottom) << "turned " << turn << ": over the banner";
        std::printf("vehicle %d at %dx%d turned %.0f: x %d..%d (card at %d), y %d..%d (%d..%d free)\n", n, width,
                    height, turn, left, right, cardLeft, high, low, top, bottom);
      }
      model->SetActive(false);
    }
    if (keep) {
      const std::string file = "menu-garage-every-vehicle-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
      ASSERT_EQ(engine::SavePng(sheet, std::filesystem::path(keep) / file).error(), "");
    }
  }
  engine::Canvas::SetScreenSize(1280, 720);
  turntable->transform().SetRotation(authored);
  Find("Canvas/Garage/1")->SetActive(true);
  for (int other = 2; other <= 10; ++other) Find("Canvas/Garage/" + std::to_string(other))->SetActive(false);
  Find("Garage/Turntable/Model1")->SetActive(true);
}

// Each screen of the menu at a phone's two common sizes. With OFFROAD_MENU_SHOTS set to a folder,
// the pictures are kept there (the README's come from it); else they go to a temporary folder.
TEST_F(MenuToLevelTest, EveryScreenDrawsAtBothSizes) {
  const char* keep = std::getenv("OFFROAD_MENU_SHOTS");
  TempFolder scratch;
  const std::filesystem::path folder = keep ? std::filesystem::path(keep) : scratch.Path();
  Prefs::SetInt(PrefsKeys::Coins, 1250);
  Prefs::SetInt(PrefsKeys::RoboLevelCompleted, 6);
  // Best times on the first four levels' icons; levels 5 and 6 are open without one.
  for (const auto& [level, time] :
       {std::pair{1, 41.3f}, std::pair{2, 63.8f}, std::pair{3, 75.2f}, std::pair{4, 58.6f}})
    engine::PlayerBestRuns().Offer(level, 2, {time, {}, {}});
  session_->engine().RunFor(3);  // the app-open advert of the start shows, then closes by itself
  ASSERT_TRUE(StepUntil([] { return !engine::UiInput::blocked(); }, 20));
  struct Shot {
    const char* name;
    std::function<void()> reach;
    const char* control;  // drawn in its own colour where it is
    int minimumRed, minimumGreen;
  };
  const Shot shots[] = {
      {"title", [] {}, "Canvas/MainMenu/Play", 0, 140},
      {"settings", [&] { Press("Canvas/MainMenu/Settings"); }, "Canvas/SettingsPanel/Card/Close", 0, 140},
      {"garage",
       [&] {
         Press("Canvas/SettingsPanel/Card/Close");
         Press("Canvas/MainMenu/Play");
         Press("Canvas/Garage/1/Next");
       },
       "Canvas/Garage/2/Buy", 200, 140},
      {"levelmap",
       [&] {
         Press("Canvas/Garage/2/Prev");
         Press("Canvas/Garage/1/Select");
       },
       "Canvas/LevelMap/Level1/Open", 0, 110},
      {"loading",
       [&] {
         Press("Canvas/LevelMap/Level6");
         session_->engine().RunFor(0.9);
       },
       "Canvas/LoadingPanel/Bar", 0, 140},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    shot.reach();
    ASSERT_TRUE(Shown(shot.control));
    if (std::string(shot.name) == "levelmap") {
      EXPECT_EQ(Find("Canvas/LevelMap/Level2/BestTime")->GetComponent<engine::Text>()->text, "01:03.8");
    }
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
      engine::Canvas::SetScreenSize(width, height);
      engine::OffscreenRenderer offscreen(width, height);
      ASSERT_EQ(offscreen.error(), "");
      const engine::Texture frame = offscreen.RenderFrame();
      ASSERT_EQ(frame.width, width);
      const std::string file = std::string("menu-") + shot.name + "-" + std::to_string(width) + "x" +
                               std::to_string(height) + ".png";
      ASSERT_EQ(engine::SavePng(frame, folder / file).error(), "");
      auto* layout = Find(shot.control)->GetComponent<engine::RectLayout>();
      const engine::Rect r = layout->WorldRect();
      const float scale = layout->canvas()->scale();
      const int x = static_cast<int>((r.x + r.width * 0.03f) * scale);
      const int y = height - static_cast<int>((r.y + r.height * 0.15f) * scale);
      const std::uint8_t* pixel = &frame.pixels[(static_cast<size_t>(y) * width + x) * 4];
      EXPECT_GE(pixel[0], shot.minimumRed) << file;
      EXPECT_GE(pixel[1], shot.minimumGreen) << file;
    }
    engine::Canvas::SetScreenSize(1280, 720);
  }
}

}  // namespace

namespace {

// The upgrade card: on the owned vehicle on show, ENGINE's control buys the next step for its price
// (coins and step together, in the player's store), the pip lights, the price moves to the next
// step's, and the speed and power bars show the gain beyond the stock; a vehicle not owned shows no
// card. The level then drives the vehicle with the upgrade. With OFFROAD_MENU_SHOTS set, the card
// is kept there at both sizes (menu-garage-upgrades-WxH.png).
TEST_F(MenuToLevelTest, TheUpgradeCardBuysAStepThatShowsOnTheBarsAndOnTheRoad) {
  Prefs::SetInt(PrefsKeys::Coins, 1000);
  session_->engine().RunFor(1);
  Press("Canvas/MainMenu/Play");
  ASSERT_TRUE(Shown("Canvas/Garage/Upgrades/Rows"));
  auto* price = Find("Canvas/Garage/Upgrades/Rows/Engine/Buy/Text")->GetComponent<engine::Text>();
  const int first = std::stoi(price->text);
  auto fill = [&](const std::string& path) { return Find(path)->GetComponent<engine::Image>()->fillAmount; };
  EXPECT_FLOAT_EQ(fill("Canvas/Garage/1/Info/Speed/Gain"), fill("Canvas/Garage/1/Info/Speed/Bar"));
  Press("Canvas/Garage/Upgrades/Rows/Engine/Buy");
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), 1000 - first);
  EXPECT_EQ(engine::PlayerUpgrades().Level(1, "engine"), 1);
  session_->engine().Step();
  EXPECT_GT(std::stoi(price->text), first) << "the next step costs more";
  const auto* pip = Find("Canvas/Garage/Upgrades/Rows/Engine/Pip1")->GetComponent<engine::Image>();
  const auto* unlit = Find("Canvas/Garage/Upgrades/Rows/Engine/Pip2")->GetComponent<engine::Image>();
  EXPECT_NE(pip->color, unlit->color);
  EXPECT_GT(fill("Canvas/Garage/1/Info/Power/Gain"), fill("Canvas/Garage/1/Info/Power/Bar"));
  EXPECT_FLOAT_EQ(fill("Canvas/Garage/1/Info/Grip/Gain"), fill("Canvas/Garage/1/Info/Grip/Bar"));
  // Too few coins for the tyres' step: nothing bought, and the garage says why.
  Prefs::SetInt(PrefsKeys::Coins, 10);
  Press("Canvas/Garage/Upgrades/Rows/Tyres/Buy");
  EXPECT_EQ(engine::PlayerUpgrades().Level(1, "tyres"), 0);
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), 10);
  EXPECT_TRUE(Shown("Canvas/Garage/NotEnoughCoins"));
  Prefs::SetInt(PrefsKeys::Coins, 1000);
  session_->engine().Step();

  EXPECT_FALSE(Shown("Canvas/Garage/NotEnoughCoins")) << "the balance is enough again";

  if (const char* keep = std::getenv("OFFROAD_MENU_SHOTS")) {
    Press("Canvas/Garage/Upgrades/Rows/Tyres/Buy");
    ASSERT_TRUE(StepUntil([] { return !engine::UiInput::blocked(); }, 20));
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
      engine::Canvas::SetScreenSize(width, height);
      engine::OffscreenRenderer offscreen(width, height);
      session_->engine().RunFrames(2);
      const std::string file = "menu-garage-upgrades-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
      ASSERT_EQ(engine::SavePng(offscreen.RenderFrame(), std::filesystem::path(keep) / file).error(), "");
    }
    engine::Canvas::SetScreenSize(1280, 720);
  }

  Press("Canvas/Garage/1/Next");
  EXPECT_FALSE(Shown("Canvas/Garage/Upgrades/Rows")) << "vehicle 2 is not owned";
  Press("Canvas/Garage/2/Prev");
  EXPECT_TRUE(Shown("Canvas/Garage/Upgrades/Rows"));
  Press("Canvas/Garage/1/Select");
  Press("Canvas/LevelMap/Level1");
  ASSERT_TRUE(StepWhileLoading([&] { return !MenuManager::instance && GameManager::instance; }));
  engine::GameObject* car = GameManager::instance->selectedVehicle.Get();
  ASSERT_NE(car, nullptr);
  const engine::Vehicle* drive = car->GetComponent<engine::Vehicle>();
  EXPECT_FLOAT_EQ(drive->tuning().power, engine::TuningFor({1, engine::PlayerUpgrades().Level(1, "tyres"), 0}).power);
  EXPECT_GT(drive->tuning().power, 1.0f);
}

}  // namespace
