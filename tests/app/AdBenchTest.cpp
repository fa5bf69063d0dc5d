#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ads/DemoFunctions.h"
#include "ads/LumoManager.h"
#include "ads/MRewarded.h"
#include "app/AdCard.h"
#include "app/AdsRuntime.h"
#include "app/AdsView.h"
#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/RegisterTypes.h"
#include "platform/ads/SimulatedAdsSdk.h"
#include "platform/ads/SimulatedSecondNetwork.h"
#include "platform/input/Input.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/image/PngDecoder.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiInput.h"
#include "tests/app/ProgramHarness.h"

namespace {

using namespace program_test;

struct Pixel {
  int r, g, b;
};
Pixel At(const engine::Texture& t, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * t.width + x) * 4;
  return {t.pixels[i], t.pixels[i + 1], t.pixels[i + 2]};
}

class AdBenchScreenshotTest : public ::testing::TestWithParam<std::pair<int, int>> {};

// After a few seconds the default banner (bottom centre) and the rect banner (top right) are on
// screen, drawn as light bars over the dark bench.
TEST_P(AdBenchScreenshotTest, ShowsTheBenchWithItsBannersAtTheAskedSize) {
  const auto [width, height] = GetParam();
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const TempFolder folder("adbench");
  const fs::path shot = folder / "shot.png", log = folder / "adbench.log", data = folder / "data";
  Child game = Spawn({OFFROAD_BINARY, "--headless", "--scene", "AdBench", "--seconds", "4", "--size", size,
                      "--screenshot", shot.string(), "--data-dir", data.string()},
                     {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, log);
  ASSERT_EQ(WaitExit(game, kPatience), 0) << ReadFile(log);
  EXPECT_NE(ReadFile(log).find("scene AdBench ran"), std::string::npos) << ReadFile(log);
  std::ifstream in(shot, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto frame = engine::DecodePng(bytes);
  ASSERT_TRUE(frame) << frame.error();
  ASSERT_EQ(frame->width, width);
  ASSERT_EQ(frame->height, height);
  const Pixel bottomBanner = At(*frame, width / 2 - height / 4, height - height / 60);
  const Pixel topRightBanner = At(*frame, width - height / 8, height / 60);
  const Pixel backdrop = At(*frame, width / 2, height * 865 / 1000);
  EXPECT_GT(bottomBanner.r + bottomBanner.g + bottomBanner.b, 600);
  EXPECT_GT(topRightBanner.r + topRightBanner.g + topRightBanner.b, 600);
  EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 120);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AdBenchScreenshotTest,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(2400, 1080)));

TEST(AdBenchTest, AMalformedAdsSettingsFileStopsTheGameWithItsReason) {
  const TempFolder folder("broken-assets");
  const fs::path assets = folder / "assets", log = folder / "broken-assets.log", data = folder / "data";
  fs::create_directories(assets / "ads");
  std::ofstream(assets / "ads" / "simulated.json") << "{ \"seed\": ";
  Child game = Spawn({OFFROAD_BINARY, "--headless", "--assets", assets.string(), "--data-dir", data.string()},
                     {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, log);
  EXPECT_EQ(WaitExit(game, kPatience), 1);
  EXPECT_NE(ReadFile(log).find("simulated.json"), std::string::npos) << ReadFile(log);
}

// The bench scene on the fixed 60 Hz clock, started as the game starts it (the simulated SDK and
// its view, the input, the store in a fresh data folder).
class AdBenchRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    data = folder / "data";
    CommandLine cl;
    cl.scene = "AdBench";
    cl.dataDir = data.string();
    auto started = GameSession::Start(cl, std::make_unique<engine::FixedStepClock>(1.0 / 60), nullptr);
    ASSERT_TRUE(started) << started.error();
    session = std::move(*started);
    eng = &session->engine();
  }
  void TearDown() override { session.reset(); }

  std::string Record() const { return session->ads().sdk().RecordText(); }

  TempFolder folder{"bench-run"};
  fs::path data;
  std::unique_ptr<GameSession> session;
  engine::Engine* eng = nullptr;
};

// Going to the background and coming back calls the manager's resume handler, which shows the
// loaded app-open advert.
TEST_F(AdBenchRunTest, ResumingTheAppShowsTheAppOpenAdvert) {
  eng->RunFor(4);
  ASSERT_NE(Record().find("app_open ca-app-pub-3940256099942544/3419835294 loaded"), std::string::npos)
      << Record();
  EXPECT_EQ(Record().find("app_open.show"), std::string::npos);

  eng->SetApplicationPaused(true);
  eng->RunFrames(2);
  eng->SetApplicationPaused(false);
  eng->RunFor(1);
  EXPECT_NE(Record().find("app_open.show"), std::string::npos) << Record();
}

// Pressed at start, "Show Rewarded" finds no video (the simulated SDK fails the first load) and
// the console says so; the bench's first retry comes after seconds, not 30, and the next press
// shows the video.
TEST_F(AdBenchRunTest, ShowRewardedAtStartSaysWhyNothingShowsAndAVideoIsReadyWithinSeconds) {
  eng->RunFor(1);
  DemoFunctions* demo = engine::FindObjectOfType<DemoFunctions>();
  LumoManager* manager = LumoManager::Instance();
  ASSERT_TRUE(demo && manager && manager->ConsoleText && manager->RewardedADS);
  demo->ShowRewarded();
  EXPECT_NE(manager->ConsoleText->text.find("No rewarded video ready yet (loading, or waiting to retry)\n"),
            std::string::npos)
      << manager->ConsoleText->text;

  double waited = 1;
  for (; waited < 12 && !manager->RewardedADS->IsLoaded(); waited += 1.0 / 60) eng->Step();
  EXPECT_LT(waited, 12) << Record();
  engine::LogCapture log;
  demo->ShowRewarded();
  eng->Step();
  EXPECT_NE(Record().find("rewarded.show"), std::string::npos) << Record();
  // The card says once when its countdown has run out, so that a player (or a test) knows that
  // closing it now pays.
  const std::string due = "ads view: the Rewarded Video advert's reward is due";
  for (int i = 0; i < 60 * 20 && !log.Contains(due); ++i) eng->Step();
  eng->RunFrames(60);
  EXPECT_EQ(log.Count(due), 1u) << ::testing::PrintToString(log.Texts());
}

// The second network's advert, which a show policy can fall back on, is drawn as a card too:
// the bench beneath stands still and takes no presses until its close control is clicked.
TEST_F(AdBenchRunTest, TheSecondNetworksAdvertCoversTheBenchUntilClosed) {
  auto network = session->ads().sdk().SecondNetwork();
  for (int i = 0; i < 60 * 20 && !network->IsReady(); ++i) eng->Step();
  ASSERT_TRUE(network->IsReady());
  network->Show();
  eng->Step();
  EXPECT_TRUE(engine::UiInput::blocked());
  const double gameTimeUnderTheAdvert = eng->time().gameTime;
  eng->RunFrames(60);
  EXPECT_EQ(eng->time().gameTime, gameTimeUnderTheAdvert);

  const AdCardLayout card = LayoutAdCard(1280, 720);
  const float x = card.close.x + card.close.width / 2, y = card.close.y + card.close.height / 2;
  engine::Input::FeedPointerDown(0, x, y);
  eng->Step();
  engine::Input::FeedPointerUp(0, x, y);
  eng->Step();
  EXPECT_FALSE(network->IsShowing());
  EXPECT_FALSE(engine::UiInput::blocked());
  eng->RunFrames(2);
  EXPECT_GT(eng->time().gameTime, gameTimeUnderTheAdvert);
}

}  // namespace
