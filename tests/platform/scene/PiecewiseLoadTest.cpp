/*
 * Checks that a scene built a piece at a time matches one built whole, and that a build which
 * fails, is abandoned or is overtaken leaves nothing behind. The tests write JSON into a temporary
 * assets folder, then either drive SceneBuild directly or start a background load through
 * SceneManager and step the engine. A background load reads its files on a worker until progress
 * stands at 0.9, then builds during engine steps and finally replaces the current scene. Recorder
 * components note their life-cycle calls in the fixture's journal, which shows what has woken or
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiTypes.h"
#include "tests/platform/core/Recorder.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempFolder.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Scenes built a piece at a time, directly and through background loads, in a folder of their own.
class PiecewiseLoadTest : public ::testing::Test {
 protected:
  // The members are already constructed when this body runs, so journal and assets can be handed
  // out. Both folders must exist before Write is used, because opening an output stream creates no
  // directories.
  PiecewiseLoadTest() {
    RegisterUiTypes();
    RegisterRecorder();
    Recorder::journal = &journal;
    fs::create_directories(assets / "scenes");
    fs::create_directories(assets / "parts");
    SceneManager::SetAssetsFolder(assets);
  }
  // The slice time and the journal pointer are static and outlive the fixture. Without this reset
  // a zero slice would carry over into later tests, and the pointer would be left aimed at a
  // destroyed vector.
  ~PiecewiseLoadTest() override {
    SceneManager::SetBuildSliceTime(SceneManager::kDefaultBuildSliceTime);
    Recorder::journal = nullptr;
  }
  // The temporary stream is flushed and closed at the end of the statement, so the file is
  // complete before a load can read it.
  void Write(const fs::path& file, const json& document) { std::ofstream(assets / file) << document.dump(); }

  // Steps frames until the load is done, in real time, bounded: its files are read on a worker.
  void StepUntilDone(const AsyncOperation& op) {
    ASSERT_TRUE(PollUntil(
        [&] {
          engine.Step();
          return op.isDone();
        },
        kPatience, std::chrono::microseconds(200)));
  }
  // Waits without stepping the engine, which catches the load between its reading and its
  // building. The poll also stops on isDone, so a load that ends early fails at the second check
  // instead of using up the whole wait.
  void StepUntilRead(const AsyncOperation& op) {
    ASSERT_TRUE(PollUntil([&] { return op.progress() >= 0.9f || op.isDone(); }));
    ASSERT_GE(op.progress(), 0.9f);
  }

  std::vector<std::string> journal;
  TempFolder folder{"piecewise"};
  const fs::path assets = folder.Path();
  Engine engine;
};

// Rows of buttons whose graphics are elsewhere in the scene, and a cart file placed twice.
json LargeScene(int rows) {
  // Board comes before Art in the document, so the buttons refer to pictures that appear later. In
  // row 29, cell 3 gets (29 + 3) % 5 = 2, which is Art/Picture2.
  json board = {{"name", "Board"}, {"children", json::array()}};
  for (int r = 0; r < rows; ++r) {
    json row = {{"name", "Row" + std::to_string(r)}, {"active", r % 3 != 0}, {"children", json::array()}};
    for (int c = 0; c < 4; ++c)
      row["children"].push_back(
          {{"name", "Cell" + std::to_string(c)},
           {"position", {r, c, 0}},
           {"components",
            {{{"type", "Button"}, {"targetGraphic", "Art/Picture" + std::to_string((r + c) % 5)}}}}});
    board["children"].push_back(row);
  }
  json art = {{"name", "Art"}, {"children", json::array()}};
  for (int i = 0; i < 5; ++i)
    art["children"].push_back(
        {{"name", "Picture" + std::to_string(i)}, {"components", {{{"type", "Image"}}}}});
  // Blue differs from Red by an added child and a switched-off Wheel, so a mix-up between the two
  // placements would show in Describe. In the initializer a list of string-value pairs becomes an
  // object, and the extra braces around it make it an array.
  json carts = {{"name", "Carts"},
                {"children",
                 {{{"include", "parts/Cart.json"}, {"name", "Red"}, {"position", {1, 0, 0}}},
                  {{"include", "parts/Cart.json"},
                   {"name", "Blue"},
                   {"children", {{{"name", "Flag"}}}},
                   {"overrides", {{{"path", "Wheel"}, {"active", false}}}}}}}};
  return {{"objects",
           {board,
            art,
            carts,
            {{"name", "Logic"}, {"components", {{{"type", "Recorder"}, {"label", "logic"}}}}}}}};
}

// The button's path starts with the file's own root name, Cart, although the placements above
// rename that root to Red and Blue.
const json kCart = {
    {"objects",
     {{{"name", "Cart"},
       {"components", {{{"type", "Button"}, {"targetGraphic", "Cart/Body"}}}},
       {"children", {{{"name", "Body"}, {"components", {{{"type", "Image"}}}}}, {{"name", "Wheel"}}}}}}}};

// Names, flags, positions and component types, depth first, with where each button's graphic is.
std::string Describe(const GameObject& o, const std::string& indent = "") {
  // Graphics are written as paths because two builds of one document hold different objects, whose
  // pointers could never match. A button without a graphic shows as "?".
  std::string out = indent + o.name + (o.activeSelf() ? "" : " (off)");
  const Vector3 p = o.transform().localPosition();
  out += " @" + std::to_string(p.x) + "," + std::to_string(p.y);
  for (const auto& c : o.components()) {
    out += " " + c->type()->name;
    if (auto* b = dynamic_cast<Button*>(c.get()))
      out += "->" + (b->targetGraphic ? b->targetGraphic->gameObject().Path() : "?");
  }
  out += "\n";
  for (const GameObject* child : o.children()) out += Describe(*child, indent + " ");
  return out;
}

std::string Describe(const Scene& scene) {
  std::string out;
  for (const GameObject* root : scene.roots()) out += Describe(*root);
  return out;
}

// Builds one document both ways in the same engine and compares the descriptions. The deadline
// lies in the past, so a call to Continue does a single piece; pieces starts at 1 to count the
// last call, the one that returns true.
TEST_F(PiecewiseLoadTest, BuildingAPieceAtATimeGivesTheSameSceneAsAWholeBuild) {
  Write("parts/Cart.json", kCart);
  const json document = LargeScene(30);
  Result<Scene*> whole = BuildScene(engine, "Whole", document, "whole.json", assets);
  ASSERT_TRUE(whole) << whole.error();

  SceneBuild build(engine, "Pieces", std::make_shared<const json>(document), "pieces.json", assets);
  int pieces = 1;
  while (!build.Continue(std::chrono::steady_clock::time_point::min())) {
    ++pieces;
    // Until the last piece the objects are dormant: nothing finds them, nothing has woken.
    EXPECT_EQ(GameObject::Find("Board"), nullptr);
  }
  ASSERT_TRUE(build.Outcome()) << build.Outcome().error();
  // One object a piece (Board, rows and cells, Art and pictures, Carts, Blue's Flag, Logic), and
  // each included cart with its overrides as one piece.
  EXPECT_EQ(pieces, 1 + 30 * 5 + 1 + 5 + 1 + 1 + 1 + 2);
  EXPECT_EQ(Describe(**build.Outcome()), Describe(**whole));
  // Equal descriptions could both be wrong in the same way, so one cell is also compared with its
  // known text.
  EXPECT_NE(Describe(**whole).find("Cell3 @29.000000,3.000000 Button->Art/Picture2"), std::string::npos)
      << Describe(**whole);
  // Neither build has woken the Logic object's Recorder, not even after its last piece.
  EXPECT_TRUE(journal.empty());
}

TEST_F(PiecewiseLoadTest, AFaultInTheLastPieceRefusesTheWholeSceneAndFreesIt) {
  Write("parts/Cart.json", kCart);
  json document = LargeScene(10);
  // Follows Board, Row9, Cell3 and its Button, the last cell of the ten rows, whose picture would
  // otherwise be (9 + 3) % 5 = 2.
  document["objects"][0]["children"][9]["children"][3]["components"][0]["targetGraphic"] = "Art/Missing";
  const size_t before = engine.ObjectCount();
  const size_t scenes = engine.LoadedScenes().size();
  SceneBuild build(engine, "Broken", std::make_shared<const json>(document), "broken.json", assets);
  // Continue also returns true when the build is refused, so the loop ends and Outcome tells
  // success from failure.
  while (!build.Continue(std::chrono::steady_clock::time_point::min())) {
  }
  EXPECT_FALSE(build.Outcome());
  EXPECT_NE(build.Outcome().error().find(
                "broken.json: object Board/Row9/Cell3, component Button, field targetGraphic"),
            std::string::npos)
      << build.Outcome().error();
  EXPECT_NE(build.Outcome().error().find("no object at path \"Art/Missing\""), std::string::npos);
  EXPECT_EQ(engine.ObjectCount(), before);
  EXPECT_EQ(engine.LoadedScenes().size(), scenes);

  SceneBuild abandoned(engine, "Abandoned", std::make_shared<const json>(LargeScene(10)), "a.json", assets);
  // By the count in the test above, ten rows make 1 + 50 + 1 + 5 + 1 + 1 + 1 + 2 = 62 pieces, so
  // twenty calls stop well inside the build.
  for (int i = 0; i < 20; ++i) ASSERT_FALSE(abandoned.Continue(std::chrono::steady_clock::time_point::min()));
  abandoned.Abandon();
  EXPECT_EQ(engine.ObjectCount(), before);
  EXPECT_EQ(engine.LoadedScenes().size(), scenes);
}

TEST_F(PiecewiseLoadTest, ABackgroundLoadBuildsOverFramesWhileTheCurrentSceneRuns) {
  Write("parts/Cart.json", kCart);
  Write("scenes/Game.json", LargeScene(20));
  Write("scenes/Menu.json",
        {{"objects", {{{"name", "Bar"}, {"components", {{{"type", "Recorder"}, {"label", "bar"}}}}}}}});
  ASSERT_EQ(SceneManager::LoadSceneNow("Menu").error(), "");
  // With no time to spend, the build is spread over as many frames as possible. Twenty rows make
  // 112 pieces by the count above, which is why more than 100 frames are expected below.
  SceneManager::SetBuildSliceTime(std::chrono::microseconds(0));
  auto op = SceneManager::LoadSceneAsync("Game");
  StepUntilRead(*op);
  // The included file was read with the scene: the build reads no file.
  fs::remove(assets / "parts/Cart.json");
  engine.Step();
  // Cleared after the extra step, so that the bar.Update entries and the frames counter start from
  // the same point.
  journal.clear();
  int frames = 0;
  while (!op->isDone() && frames < 1000) {
    EXPECT_EQ(op->progress(), 0.9f);
    engine.Step();
    ++frames;
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(op->error(), "");
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_GT(frames, 100);
  // The menu ran on every frame of the build, until the frame whose end replaced it.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "bar.Update"), frames);
  EXPECT_NE(GameObject::Find("Blue"), nullptr);
  EXPECT_EQ(GameObject::Find("Bar"), nullptr);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "logic.Awake"), journal.end());
}

// The five frames leave the build partly done when Other is loaded. The final object count of 1
// shows that both the half-built objects and the abandoned load are gone, even after further
// frames.
TEST_F(PiecewiseLoadTest, ASceneLoadedDuringABackgroundBuildEndsIt) {
  Write("parts/Cart.json", kCart);
  Write("scenes/Game.json", LargeScene(20));
  Write("scenes/Other.json", {{"objects", {{{"name", "Other"}}}}});
  SceneManager::SetBuildSliceTime(std::chrono::microseconds(0));
  auto op = SceneManager::LoadSceneAsync("Game");
  StepUntilRead(*op);
  engine.RunFrames(5);
  ASSERT_FALSE(op->isDone());
  LogCapture log;
  ASSERT_EQ(SceneManager::LoadSceneNow("Other").error(), "");
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(op->error().find("gave way to \"Other\""), std::string::npos) << op->error();
  engine.RunFrames(3);
  EXPECT_NE(GameObject::Find("Other"), nullptr);
  EXPECT_EQ(engine.ObjectCount(), 1u);
  EXPECT_EQ(engine.LoadedScenes().size(), 1u);
}

// The capture is in place before the load starts, so the count of 1 shows that the refusal is
// logged once and not repeated by the frames that follow.
TEST_F(PiecewiseLoadTest, ARefusedBackgroundSceneKeepsTheCurrentOne) {
  Write("scenes/Menu.json", {{"objects", {{{"name", "Bar"}}}}});
  Write("scenes/Game.json", {{"objects", {{{"name", "Level"}, {"components", {{{"type", "NoSuchType"}}}}}}}});
  ASSERT_EQ(SceneManager::LoadSceneNow("Menu").error(), "");
  LogCapture log;
  auto op = SceneManager::LoadSceneAsync("Game");
  StepUntilDone(*op);
  EXPECT_NE(op->error().find("Level: unknown component type \"NoSuchType\""), std::string::npos)
      << op->error();
  EXPECT_EQ(log.Count("Scene couldn't be loaded: " + op->error()), 1u);
  EXPECT_NE(GameObject::Find("Bar"), nullptr);
  EXPECT_EQ(GameObject::Find("Level"), nullptr);
}

}  // namespace
}  // namespace engine::testing
