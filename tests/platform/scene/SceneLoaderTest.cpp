#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiTypes.h"
#include "tests/platform/core/Recorder.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiTypes();
    RegisterRecorder();
    Recorder::journal = &journal;
    dir = fs::temp_directory_path() / ("offroad-scenes-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "scenes");
    SceneManager::SetAssetsFolder(dir);
  }
  void TearDown() override {
    Recorder::journal = nullptr;
    fs::remove_all(dir);
  }
  void Write(const std::string& name, const std::string& json) { std::ofstream(dir / "scenes" / (name + ".json")) << json; }

  std::vector<std::string> journal;
  fs::path dir;
  Engine engine;
};

const char* kMenu = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectLayout", "sizeDelta": [200, 80]},
      {"type": "Image", "color": "#336699"},
      {"type": "Button", "onClick": [
        {"target": "Logic", "component": "Recorder", "call": "Ping"},
        {"target": "Logic", "component": "Recorder", "call": "Say", "arg": "hello"},
        {"target": "Canvas/Hidden", "call": "SetActive", "arg": true}]}]},
    {"name": "Hidden", "active": false}]},
  {"name": "Logic", "position": [1, 2, 3], "components": [{"type": "Recorder", "label": "logic"}]}
]})";

TEST_F(SceneLoaderTest, LoadsObjectsFieldsReferencesAndBoundCalls) {
  Write("Menu", kMenu);
  ASSERT_EQ(SceneManager::LoadSceneNow("Menu"), std::nullopt);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  GameObject* logic = GameObject::Find("Logic");
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->transform().position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(journal, (std::vector<std::string>{"logic.Awake", "logic.OnEnable"}));

  engine.Step();
  UiInput::Click(640, 360);  // the button sits at the centre of a 1280 x 720 screen
  EXPECT_EQ(logic->GetComponent<Recorder>()->pings, 1);
  EXPECT_EQ(journal.back(), "logic.Say:hello");
  EXPECT_NE(GameObject::Find("Hidden"), nullptr);
}

TEST_F(SceneLoaderTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndSurvivorsStay) {
  Write("Menu", kMenu);
  Write("Game", R"({"objects": [{"name": "Level"}]})");
  ASSERT_EQ(SceneManager::LoadSceneNow("Menu"), std::nullopt);
  GameObject* keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  ObjectRef logic = GameObject::Find("Logic");
  SceneManager::LoadScene("Game");
  EXPECT_TRUE(logic);  // not before the end of the frame
  engine.Step();
  EXPECT_FALSE(logic);
  EXPECT_NE(GameObject::Find("Level"), nullptr);
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
}

TEST_F(SceneLoaderTest, BackgroundLoadReplacesTheSceneWhenReady) {
  Write("Menu", kMenu);
  Write("Game", R"({"objects": [{"name": "Level"}]})");
  ASSERT_EQ(SceneManager::LoadSceneNow("Menu"), std::nullopt);
  auto op = SceneManager::LoadSceneAsync("Game");
  // The file is read on a worker thread: give it real time, bounded.
  for (int i = 0; i < 5000 && !op->isDone(); ++i) {
    engine.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_NE(GameObject::Find("Level"), nullptr);
  EXPECT_EQ(GameObject::Find("Logic"), nullptr);
}

struct BadScene {
  const char* label;
  const char* json;
  const char* message;
};

class SceneErrorTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneErrorTest, IsRefusedWithFileObjectAndReasonAndNothingHalfLoaded) {
  Write("Menu", kMenu);
  ASSERT_EQ(SceneManager::LoadSceneNow("Menu"), std::nullopt);
  journal.clear();
  size_t objectsBefore = engine.ObjectCount();
  Write("Bad", GetParam().json);
  auto error = SceneManager::LoadSceneNow("Bad");
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("Bad.json"), std::string::npos) << *error;
  EXPECT_NE(error->find(GetParam().message), std::string::npos) << *error;
  EXPECT_TRUE(journal.empty());  // no life-cycle call reached anything of the broken scene
  EXPECT_EQ(engine.ObjectCount(), objectsBefore);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  EXPECT_NE(GameObject::Find("Logic"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneErrorTest,
    ::testing::Values(
        BadScene{"malformed", R"({"objects": [ {"name": "A" ]})", "malformed JSON"},
        BadScene{"unknown_type", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                 "A/B: unknown component type \"Nope\""},
        BadScene{"unknown_field", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "lable": "x"}]}]})",
                 "A: Recorder: unknown field \"lable\""},
        BadScene{"wrong_kind", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": 3}]}]})",
                 "A: Recorder: label: expected a text"},
        BadScene{"dangling", R"({"objects": [{"name": "A", "components": [{"type": "Button", "targetGraphic": "A/Missing"}]}]})",
                 "A: Button: targetGraphic: no object at path \"A/Missing\""},
        BadScene{"unknown_operation",
                 R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Button", "onClick": [{"target": "A", "component": "Recorder", "call": "Pong"}]}]}]})",
                 "onClick[0]: type Recorder has no operation \"Pong\""},
        BadScene{"missing_component",
                 R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"target": "A", "component": "Recorder", "call": "Ping"}]}]}]})",
                 "object \"A\" has no Recorder component"},
        BadScene{"bad_arg",
                 R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Button", "onClick": [{"target": "A", "component": "Recorder", "call": "Say", "arg": 5}]}]}]})",
                 "takes a string"},
        BadScene{"no_name", R"({"objects": [{"components": []}]})", "has no \"name\""},
        BadScene{"unknown_key", R"({"objects": [{"name": "A", "colour": 1}]})", "A: unknown key \"colour\""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SceneLoaderTest, UnknownSceneIsAnErrorAndSyncLoadKeepsTheCurrentScene) {
  Write("Menu", kMenu);
  ASSERT_EQ(SceneManager::LoadSceneNow("Menu"), std::nullopt);
  EXPECT_TRUE(SceneManager::LoadSceneNow("Nowhere").has_value());
  EXPECT_TRUE(SceneManager::LoadSceneNow("../Menu").has_value());  // names never leave the scenes folder
  LogCapture log;
  SceneManager::LoadScene("Nowhere");
  engine.Step();
  EXPECT_TRUE(log.Contains("Scene 'Nowhere' couldn't be loaded"));
  EXPECT_NE(GameObject::Find("Logic"), nullptr);
}

}  // namespace
}  // namespace engine::testing
