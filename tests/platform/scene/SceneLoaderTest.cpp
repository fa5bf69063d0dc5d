/*
 * Checks how scene files become live objects: fields, references, bound calls, included files with
 * overrides, and the moment one scene replaces another. A test writes JSON into a temporary assets
 * folder, loads it through SceneManager and inspects the result with GameObject::Find, while
 * Recorder components log their life-cycle calls to a shared journal. A table of faulty scenes
 * runs through one parameterised test, which expects an exact reason and an untouched current
 * scene. Immediate loads can be checked at once; deferred and background loads need engine steps
 * before they take effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiTypes.h"
#include "tests/platform/core/Recorder.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempFolder.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// The member order matters: dir is taken from folder, so folder comes first, and engine comes last
// so that it is destroyed before the journal and the folder its scenes use.
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiTypes();
    RegisterRecorder();
    // The pointer is static, so it is aimed at this test's own vector here and cleared in
    // TearDown, before that vector is destroyed.
    Recorder::journal = &journal;
    fs::create_directories(dir / "scenes");
    SceneManager::SetAssetsFolder(dir);
  }
  void TearDown() override { Recorder::journal = nullptr; }
  // Takes a bare scene name, the same one that is later passed to SceneManager, and adds the
  // scenes folder and the extension.
  void Write(const std::string& name, const std::string& json) {
    std::ofstream(dir / "scenes" / (name + ".json")) << json;
  }
  // Takes a path relative to the assets folder, as an "include" entry does, and creates the
  // folders on the way because the stream would not.
  void WriteAsset(const std::string& path, const std::string& json) {
    fs::create_directories((dir / path).parent_path());
    std::ofstream(dir / path) << json;
  }

  TempFolder folder{"scenes"};
  const fs::path dir = folder.Path();
  std::vector<std::string> journal;
  Engine engine;
};

// The button's calls name Logic, which comes later in the file, so targets cannot be resolved in
// reading order. The third call gives no component and is aimed at the object itself. Hidden
// starts inactive so that the effect of that call can be seen.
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

// Follows one scene from its file to a click. The journal is compared as a whole right after the
// load, which shows that waking and enabling happen during LoadSceneNow and that nothing else has
// been logged by then.
TEST_F(SceneLoaderTest, LoadsObjectsFieldsReferencesAndBoundCalls) {
  Write("Menu", kMenu);
  ASSERT_EQ(SceneManager::LoadSceneNow("Menu").error(), "");
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  GameObject* logic = GameObject::Find("Logic");
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->transform().position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(journal, (std::vector<std::string>{"logic.Awake", "logic.OnEnable"}));

  engine.Step();
  UiInput::Click(640, 360);  // the button sits at the centre of a 1280 x 720 screen
  EXPECT_EQ(logic->GetComponent<Recorder>()->pings, 1);
  // Ping comes before Say in the onClick list, and the SetActive call after them reaches an object
  // without a Recorder, so Say's entry is the last one.
  EXPECT_EQ(journal.back(), "logic.Say:hello");
  // Hidden was authored inactive, so finding it shows that the third bound call ran.
  EXPECT_NE(GameObject::Find("Hidden"), nullptr);
}

// Keeper is made in code and marked to survive, while Logic belongs to the scene being replaced,
// so one load shows both outcomes.
TEST_F(SceneLoaderTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndSurvivorsStay) {
  Write("Menu", kMenu);
  Write("Game", R"({"objects": [{"name": "Level"}]})");
  ASSERT_EQ(SceneManager::LoadSceneNow("Menu").error(), "");
  GameObject* keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(keeper);
  // An ObjectRef can be tested after its object is destroyed, where a plain pointer would dangle.
  ObjectRef logic = GameObject::Find("Logic");
  SceneManager::LoadScene("Game");
  EXPECT_TRUE(logic);  // not before the end of the frame
  engine.Step();
  EXPECT_FALSE(logic);
  EXPECT_NE(GameObject::Find("Level"), nullptr);
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
}

// The frame at whose end a scene replaces the active one is not drawn: the new scene's first
// picture comes after its components have started, never as authored.
TEST_F(SceneLoaderTest, TheFrameThatLoadsASceneIsNotDrawnTheNextOneIsAfterItsStart) {
  Write("Menu", kMenu);
  Write("Game", R"({"objects": [{"name": "Level", "components": [{"type": "Recorder", "label": "level"}]}]})");
  // Stands in for drawing by writing to the same journal as the Recorders, so that drawing and
  // life-cycle calls can be put in order.
  engine.SetSubsystem(FrameSlot::Draw, "draw", {.run = [this] { journal.push_back("draw"); }});
  ASSERT_EQ(SceneManager::LoadSceneNow("Menu").error(), "");
  // An ordinary frame first, to show that the draw entry does appear when no scene is being
  // loaded.
  engine.Step();
  EXPECT_EQ(journal.back(), "draw");
  journal.clear();
  SceneManager::LoadScene("Game");
  engine.Step();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "draw"), 0) << "the loading frame";
  // The journal is not cleared between the loading frame and this one, so the search below covers
  // the entries of both.
  engine.Step();
  const auto started = std::find(journal.begin(), journal.end(), "level.Start");
  const auto drawn = std::find(journal.begin(), journal.end(), "draw");
  ASSERT_NE(drawn, journal.end());
  // If level.Start is missing, started equals end(), which lies after drawn, so this check also
  // fails when the component never started.
  EXPECT_LT(started, drawn);
  journal.clear();
  engine.Step();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "draw"), 1) << "every frame after";
}

TEST_F(SceneLoaderTest, BackgroundLoadReplacesTheSceneWhenReady) {
  Write("Menu", kMenu);
  Write("Game", R"({"objects": [{"name": "Level"}]})");
  ASSERT_EQ(SceneManager::LoadSceneNow("Menu").error(), "");
  auto op = SceneManager::LoadSceneAsync("Game");
  // The file is read on a worker thread: frames go on until it is loaded.
  ASSERT_TRUE(PollUntil([&] {
    // The polled condition has to run the frames itself, because the build and the replacement of
    // the scene happen in engine steps and waiting alone would not finish the load.
    engine.Step();
    return op->isDone();
  }));
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_NE(GameObject::Find("Level"), nullptr);
  EXPECT_EQ(GameObject::Find("Logic"), nullptr);
}

// A cart: its button's reference is a path inside the cart's own file.
const char* kCart = R"({"objects": [{"name": "Cart", "tag": "Vehicle", "components": [
    {"type": "Recorder", "label": "cart"}, {"type": "Button", "targetGraphic": "Cart/Body"}], "children": [
  {"name": "Body", "position": [0, 1, 0], "components": [{"type": "Image"}]},
  {"name": "Wheel"}]}]})";

// Places the same cart three times: renamed with an override, inactive with additions, and through
// a second included file. The checks then show that what one placement changes stays out of the
// others, and that references are resolved separately for each copy.
TEST_F(SceneLoaderTest, AFileIncludedTwiceTakesEachPlacementsOverridesAndResolvesInsideItself) {
  WriteAsset("parts/Cart.json", kCart);
  WriteAsset("parts/Convoy.json", R"({"objects": [{"name": "Convoy", "children": [
    {"include": "parts/Cart.json", "name": "Lead", "position": [0, 0, 10]}]}]})");
  // The Recorder entry on Player meets a Recorder that the cart already has, while the Wheel
  // override names a component that its object lacks. One is a change of fields and the other an
  // addition. Logic reaches Body through the placed name, Level/Player/Body, and not through the
  // file's own Cart/Body.
  Write("Track", R"({"objects": [
    {"name": "Level", "children": [
      {"include": "parts/Cart.json", "name": "Player", "position": [5, 0, 0],
       "components": [{"type": "Recorder", "label": "player"}],
       "overrides": [{"path": "Body", "position": [0, 2, 0]}]},
      {"include": "parts/Cart.json", "active": false, "tag": "Ghost", "children": [{"name": "Flag"}],
       "overrides": [{"path": "Wheel", "components": [{"type": "Recorder", "label": "wheel"}]}]},
      {"include": "parts/Convoy.json"}]},
    {"name": "Logic", "components": [{"type": "Button", "targetGraphic": "Level/Player/Body"}]}]})");
  ASSERT_EQ(SceneManager::LoadSceneNow("Track").error(), "");

  GameObject* player = GameObject::Find("Level")->FindChild("Player");
  ASSERT_NE(player, nullptr);
  // The placing entry gives no tag, so the one from the included file stays.
  EXPECT_EQ(player->tag, "Vehicle");
  EXPECT_EQ(player->transform().localPosition(), (Vector3{5, 0, 0}));
  EXPECT_EQ(player->FindChild("Body")->transform().localPosition(), (Vector3{0, 2, 0}));
  ASSERT_EQ(player->components().size(), 2u);  // the placing entry set the cart's Recorder, added none
  EXPECT_EQ(player->GetComponent<Recorder>()->label, "player");

  GameObject* ghost = player->parent()->FindChild("Cart");  // no name given: the file's own
  ASSERT_NE(ghost, nullptr);
  EXPECT_FALSE(ghost->activeSelf());
  EXPECT_EQ(ghost->tag, "Ghost");
  // Still at the height of 1 given in the cart file: Player's override to 2 changed its own copy
  // and not the content shared by the placements.
  EXPECT_EQ(ghost->FindChild("Body")->transform().localPosition(), (Vector3{0, 1, 0}));
  EXPECT_NE(ghost->FindChild("Flag"), nullptr);
  // The label set on Player must not show up here, since this entry says nothing about the cart's
  // Recorder.
  EXPECT_EQ(ghost->GetComponent<Recorder>()->label, "cart");
  ASSERT_NE(ghost->FindChild("Wheel")->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(ghost->FindChild("Wheel")->GetComponent<Recorder>()->label, "wheel");

  // Each placement's inner reference reaches its own body; the placing file reaches in by its path.
  Graphic* playerBody = player->FindChild("Body")->GetComponent<Image>();
  // The cart file says Cart/Body although this copy is now called Player, so the path is followed
  // from the included root under the name it has in its own file.
  EXPECT_EQ(player->GetComponent<Button>()->targetGraphic.Get(), playerBody);
  EXPECT_EQ(ghost->GetComponent<Button>()->targetGraphic.Get(),
            ghost->FindChild("Body")->GetComponent<Image>());
  EXPECT_EQ(GameObject::Find("Logic")->GetComponent<Button>()->targetGraphic.Get(), playerBody);

  // An included file that includes another.
  GameObject* lead = GameObject::Find("Level")->FindChild("Convoy/Lead");
  ASSERT_NE(lead, nullptr);
  // The position was given inside Convoy.json, so it shows that an included file can place and
  // adjust another in the same way as a scene does.
  EXPECT_EQ(lead->transform().localPosition(), (Vector3{0, 0, 10}));
  EXPECT_EQ(lead->GetComponent<Button>()->targetGraphic.Get(),
            lead->FindChild("Body")->GetComponent<Image>());

  // Only the active placements woke.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "player.Awake"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "cart.Awake"), 1);  // the convoy's lead
  // Wheel itself is active, but its parent is the switched-off cart, and that is enough to keep
  // its Recorder from waking.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "wheel.Awake"), 0);
}

// One row of the error table. The label becomes part of the test's name, so it may hold only
// letters, digits and underscores. The message is a fragment that the error must contain, not the
// whole text.
struct BadScene {
  const char* label;
  std::string json;
  const char* message;
};
// GoogleTest calls this when it prints a parameter. Without it a failure would show the struct's
// raw bytes instead of the case's label.
void PrintTo(const BadScene& scene, std::ostream* out) { *out << scene.label; }

// A scene of one chain of objects `depth` levels deep, named "L1/L2/...".
std::string NestedScene(int depth) {
  // For a depth of 2 this gives {"objects": [{"name": "L1", "children": [{"name": "L2"}]}]}. The
  // deepest object gets no children list.
  std::string text = R"({"objects": [)";
  for (int level = 1; level <= depth; ++level)
    text += R"({"name": "L)" + std::to_string(level) + R"(")" + (level < depth ? R"(, "children": [)" : "");
  // Here level only counts. The first depth - 1 turns close an object and the children list around
  // it, and the last turn closes L1, which lies directly in the objects list.
  for (int level = 1; level <= depth; ++level) text += level < depth ? "}]" : "}";
  return text + "]}";
}

// Places that chain, 256 deep, and adds a child under its deepest object.
std::string ChildUnderDeepInclude() {
  // Override paths start below the included root, so the path begins at L2 and leaves out L1,
  // which is placed as P. It ends at L256, and the child added there would be at level 257.
  std::string path = "L2";
  for (int level = 3; level <= 256; ++level) path += "/L" + std::to_string(level);
  return R"({"objects": [{"include": "parts/Deep.json", "name": "P", "overrides": [{"path": ")" + path +
         R"(", "children": [{"name": "Extra"}]}]}]})";
}

// Included files the bad scenes below may name.
void WriteIncludedFiles(const fs::path& dir) {
  // These files are written for each case, whether it uses them or not. A.json and B.json include
  // each other to form a cycle, and Dangling.json names a path that lies outside its own content.
  const std::pair<const char*, const char*> files[] = {
      {"parts/Cart.json", kCart},
      {"parts/Broken.json", R"({"objects": [{"name": "X" ]})"},
      {"parts/BadType.json",
       R"({"objects": [{"name": "X", "children": [{"name": "Y", "components": [{"type": "Nope"}]}]}]})"},
      {"parts/TwoRoots.json", R"({"objects": [{"name": "X"}, {"name": "Y"}]})"},
      {"parts/Dangling.json",
       R"({"objects": [{"name": "X", "components": [{"type": "Button", "targetGraphic": "Level/Logic"}]}]})"},
      {"parts/A.json", R"({"objects": [{"name": "A", "children": [{"include": "parts/B.json"}]}]})"},
      {"parts/B.json", R"({"objects": [{"name": "B", "children": [{"include": "parts/A.json"}]}]})"},
  };
  fs::create_directories(dir / "parts");
  // At 256 levels this file is still within the limit, so the case that includes it is refused for
  // the added child and not for the file itself.
  std::ofstream(dir / "parts/Deep.json") << NestedScene(256);
  for (const auto& [path, json] : files) {
    fs::create_directories((dir / path).parent_path());
    std::ofstream(dir / path) << json;
  }
}

// Adds a parameter to the fixture above by inheritance, so the error cases share its folder,
// journal and engine while the plain tests go on without a parameter.
class SceneErrorTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadScene> {};

// Loads a good scene first so that there is something to lose, then tries the faulty one and
// checks that the objects, the journal and the active scene are as they were.
TEST_P(SceneErrorTest, IsRefusedWithFileObjectAndReasonAndNothingHalfLoaded) {
  Write("Menu", kMenu);
  ASSERT_EQ(SceneManager::LoadSceneNow("Menu").error(), "");
  // Removes the entries from loading Menu, so that whatever appears later must come from the
  // faulty scene.
  journal.clear();
  size_t objectsBefore = engine.ObjectCount();
  WriteIncludedFiles(dir);
  Write("Bad", GetParam().json);
  const Status loaded = SceneManager::LoadSceneNow("Bad");
  ASSERT_FALSE(loaded);
  const std::string& error = loaded.error();
  // The scene file has to be named even when the fault lies in a file it includes.
  EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_TRUE(journal.empty());  // no life-cycle call reached anything of the broken scene
  // Equality shows that the objects built before the fault was found are gone again, and that none
  // of Menu's were freed with them.
  EXPECT_EQ(engine.ObjectCount(), objectsBefore);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  EXPECT_NE(GameObject::Find("Logic"), nullptr);
}

// Object paths in the messages use placed names: in L/P/Y, L is from the scene, P is the name
// given where the file is included, and Y is from the file, whose root X was renamed. The number
// cases sit just outside a 32-bit int, 2147483648 being one above its maximum and -2147483649 one
// below its minimum, and at 64-bit sizes that would wrap if narrowed. The generator at the end
// names each test after its label.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneErrorTest,
    ::testing::Values(
        BadScene{"malformed", R"({"objects": [ {"name": "A" ]})", "malformed JSON"},
        BadScene{
            "unknown_type",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
            "object A/B: unknown component type \"Nope\""},
        BadScene{"unknown_field",
                 R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "lable": "x"}]}]})",
                 "object A, component Recorder: unknown field \"lable\""},
        BadScene{"wrong_kind",
                 R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": 3}]}]})",
                 "object A, component Recorder, field label: expected a text"},
        // Numbers that do not fit the field: each named as written, never wrapped into range.
        BadScene{"int_field_given_uint64_max",
                 R"({"objects": [{"name": "A", "components": [{"type": "Text", "fontSize": 18446744073709551615}]}]})",
                 "object A, component Text, field fontSize: number 18446744073709551615 is out of range"},
        BadScene{"int_field_given_2_63",
                 R"({"objects": [{"name": "A", "components": [{"type": "Text", "fontSize": 9223372036854775808}]}]})",
                 "field fontSize: number 9223372036854775808 is out of range"},
        BadScene{"int_field_given_2_31",
                 R"({"objects": [{"name": "A", "components": [{"type": "Text", "fontSize": 2147483648}]}]})",
                 "field fontSize: number 2147483648 is out of range"},
        BadScene{"int_field_below_its_range",
                 R"({"objects": [{"name": "A", "components": [{"type": "Text", "fontSize": -2147483649}]}]})",
                 "field fontSize: number -2147483649 is out of range"},
        BadScene{"enum_field_given_an_unknown_number",
                 R"({"objects": [{"name": "A", "components": [{"type": "Image", "imageType": 99}]}]})",
                 "field imageType: unknown value 99 (one of: 0 Simple, 1 Filled)"},
        BadScene{"enum_field_given_a_huge_number",
                 R"({"objects": [{"name": "A", "components": [{"type": "Image", "fillMethod": 18446744073709551615}]}]})",
                 "field fillMethod: unknown value 18446744073709551615"},
        BadScene{
            "dangling",
            R"({"objects": [{"name": "A", "components": [{"type": "Button", "targetGraphic": "A/Missing"}]}]})",
            "object A, component Button, field targetGraphic: no object at path \"A/Missing\""},
        BadScene{
            "unknown_operation",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Button", "onClick": [{"target": "A", "component": "Recorder", "call": "Pong"}]}]}]})",
            "object A, component Button, field onClick[0]: type Recorder has no operation \"Pong\""},
        BadScene{
            "missing_component",
            R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"target": "A", "component": "Recorder", "call": "Ping"}]}]}]})",
            "object \"A\" has no Recorder component"},
        BadScene{
            "bad_arg",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Button", "onClick": [{"target": "A", "component": "Recorder", "call": "Say", "arg": 5}]}]}]})",
            "takes a string"},
        BadScene{"no_name", R"({"objects": [{"components": []}]})", "has no \"name\""},
        BadScene{"unknown_key", R"({"objects": [{"name": "A", "colour": 1}]})",
                 "object A: unknown key \"colour\""},
        BadScene{"include_missing",
                 R"({"objects": [{"name": "L", "children": [{"include": "parts/Nope.json", "name": "P"}]}]})",
                 "object L/P: cannot include \"parts/Nope.json\""},
        BadScene{"include_broken",
                 R"({"objects": [{"name": "L", "children": [{"include": "parts/Broken.json"}]}]})",
                 "Bad.json: object L: cannot include \"parts/Broken.json\": "},
        BadScene{
            "include_bad_content",
            R"({"objects": [{"name": "L", "children": [{"include": "parts/BadType.json", "name": "P"}]}]})",
            "object L/P/Y: unknown component type \"Nope\" (in \"parts/BadType.json\" included at L/P)"},
        BadScene{"include_cycle", R"({"objects": [{"include": "parts/A.json"}]})",
                 "object A/B: include cycle: parts/A.json -> parts/B.json -> parts/A.json"},
        BadScene{"include_two_roots", R"({"objects": [{"include": "parts/TwoRoots.json"}]})",
                 "an included file is {\"objects\": [one object with a \"name\"]}"},
        BadScene{"include_outside", R"({"objects": [{"include": "../secret.json"}]})",
                 "must be a path inside the assets folder"},
        BadScene{"include_reference_leaves_the_file", R"({"objects": [{"include": "parts/Dangling.json"}]})",
                 "object X, component Button, field targetGraphic: no object at path \"Level/Logic\" (in "
                 "\"parts/Dangling.json\""},
        BadScene{
            "override_names_nothing",
            R"({"objects": [{"include": "parts/Cart.json", "overrides": [{"path": "Roof", "active": false}]}]})",
            "object Cart: an override names no object at \"Roof\""},
        BadScene{
            "override_unknown_key",
            R"({"objects": [{"include": "parts/Cart.json", "overrides": [{"path": "Body", "name": "B"}]}]})",
            "object Cart/Body: unknown key \"name\""},
        BadScene{"include_unknown_key", R"({"objects": [{"include": "parts/Cart.json", "colour": 1}]})",
                 "object Cart: unknown key \"colour\""},
        // Refused after several roots were built: every one of them is freed, none twice.
        BadScene{"refused_after_four_roots",
                 R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D", "bogus": 1}]})",
                 "object D: unknown key \"bogus\""},
        BadScene{"refused_after_roots_with_children",
                 R"({"objects": [{"name": "A", "children": [{"name": "A1"}, {"name": "A2"}]}, {"name": "B"},
                                 {"include": "parts/Cart.json"},
                                 {"name": "C", "children": [{"name": "C1", "components": [{"type": "Recorder"}]}]},
                                 {"name": "D", "components": [{"type": "Button", "targetGraphic": "E"}]}]})",
                 "object D, component Button, field targetGraphic: no object at path \"E\""},
        BadScene{"nested_one_level_too_deep", NestedScene(257),
                 "/L257: objects are nested deeper than 256 levels"},
        BadScene{"nested_twenty_thousand_deep", NestedScene(20'000),
                 "/L257: objects are nested deeper than 256 levels"},
        BadScene{"nested_too_deep_under_an_included_file", ChildUnderDeepInclude(),
                 "/L256/Extra: objects are nested deeper than 256 levels"}),
    [](const auto& info) { return std::string(info.param.label); });

// The accepted side of the limit that the 257-level cases exceed. The chain has one object per
// level, so the count must be exactly 256.
TEST_F(SceneLoaderTest, NestingUpToTheLimitLoadsAndFindsTheDeepestObject) {
  Write("Deep", NestedScene(256));
  ASSERT_EQ(SceneManager::LoadSceneNow("Deep").error(), "");
  EXPECT_EQ(engine.ObjectCount(), 256u);
  EXPECT_NE(GameObject::Find("L256"), nullptr);
}

TEST_F(SceneLoaderTest, UnknownSceneIsAnErrorAndSyncLoadKeepsTheCurrentScene) {
  Write("Menu", kMenu);
  ASSERT_EQ(SceneManager::LoadSceneNow("Menu").error(), "");
  EXPECT_FALSE(SceneManager::LoadSceneNow("Nowhere"));
  EXPECT_FALSE(SceneManager::LoadSceneNow("../Menu"));  // names never leave the scenes folder
  // LoadScene's failure is looked for in the log and not in a returned status, so the capture must
  // exist before the call, and a frame must pass before the message is checked.
  LogCapture log;
  SceneManager::LoadScene("Nowhere");
  engine.Step();
  EXPECT_TRUE(log.Contains("Scene 'Nowhere' couldn't be loaded"));
  // Menu's object is still there after two refused immediate loads and one refused deferred load.
  EXPECT_NE(GameObject::Find("Logic"), nullptr);
}

}  // namespace
}  // namespace engine::testing
