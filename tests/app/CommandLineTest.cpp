// The command lines a new user gets wrong, run on the real program: each is refused with a
// message that names what is wrong, in the form the user typed it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "tests/app/ProgramHarness.h"

namespace {

using namespace program_test;

struct BadCommandLine {
  std::vector<std::string> arguments;
  int exitCode;
  std::string firstLine;  // of what the program prints
};

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An assets folder of its own, reached by a relative path, with a broken scene in it.
    fs::create_directories(dir / "assets" / "scenes");
    fs::copy(fs::path(build_settings::kAssetsDir) / "ads", dir / "assets" / "ads",
             fs::copy_options::recursive);
    std::ofstream(dir / "assets" / "scenes" / "Bad.json")
        << R"({"objects": [{"name": "Panel", "components": [{"type": "Text", "fontSize": "big"}]}]})";
    std::ofstream(dir / "file.txt") << "not a folder";
    // Scenes whose media cannot be read: each file is there, so the scene loads, and what it
    // holds fails as the object wakes.
    fs::create_directories(dir / "assets" / "terrain");
    fs::create_directories(dir / "assets" / "models");
    fs::create_directories(dir / "assets" / "sounds");
    std::ofstream(dir / "assets" / "terrain" / "garbage.png") << "not a PNG at all";
    std::ofstream(dir / "assets" / "sounds" / "broken.wav") << "RIFF....WAVEjunk";
    // A triangle whose node is its own child: walked for ever before the loader refused cycles.
    std::ofstream(dir / "assets" / "models" / "cycle.gltf")
        << R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
              "nodes": [{"mesh": 0, "children": [0]}],
              "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
              "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
              "bufferViews": [{"buffer": 0, "byteLength": 36}],
              "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]})";
    const std::pair<const char*, const char*> mediaScenes[] = {
        {"BadTerrain", R"({"objects": [{"name": "Ground", "components": [{"type": "Terrain", "heightmap": "terrain/garbage.png"}]}]})"},
        {"BadModel", R"({"objects": [{"name": "Rock", "components": [{"type": "MeshRenderer", "shape": "Model", "model": "models/cycle.gltf"}]}]})"},
        {"BadSound", R"({"objects": [{"name": "Horn", "components": [{"type": "AudioSource", "clip": "sounds/broken.wav"}]}]})"},
    };
    for (const auto& [name, json] : mediaScenes) std::ofstream(dir / "assets" / "scenes" / (std::string(name) + ".json")) << json;
  }

  // Runs the program in `dir` and returns its exit code and first printed line.
  std::pair<int, std::string> Run(const std::vector<std::string>& arguments) {
    const fs::path log = dir / "out.log";
    const std::string command = "cd " + dir.string() + " && exec \"$0\" \"$@\"";
    std::vector<std::string> args = {"/bin/sh", "-c", command, OFFROAD_BINARY};
    args.insert(args.end(), arguments.begin(), arguments.end());
    // A run that gets as far as its log and store keeps them here, not in the user's data folder.
    Child child = Spawn(
        args,
        {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "OFFROAD_DATA_DIR=" + (dir / "data").string()},
        log);
    const int exitCode = WaitExit(child, kPatience);
    const std::string text = ReadFile(log);
    return {exitCode, text.substr(0, text.find('\n'))};
  }

  TempFolder folder{"cmdline"};
  const fs::path dir = folder.Path();
};

TEST_F(CommandLineTest, IsRefusedWithAMessageThatNamesTheProblem) {
  const BadCommandLine cases[] = {
      {{"--scene", "--data-dir", "saves"},
       2,
       "offroad: --scene needs a value, got the option \"--data-dir\""},
      {{"--headless", "--seconds"}, 2, "offroad: --seconds needs a value"},
      {{"--headless", "--seconds", "ten"}, 2, "offroad: --seconds needs a number of seconds, got \"ten\""},
      {{"--size", "big"}, 2, "offroad: --size needs WIDTHxHEIGHT, got \"big\""},
      {{"--fast"}, 2, "offroad: unknown option \"--fast\""},
      {{"--version"}, 0, std::string("offroad ") + build_settings::kVersion},
      {{"--draw-every-frame"}, 2, "offroad: --draw-every-frame times a headless run: add --headless"},
      {{"--real-time"}, 2, "offroad: --real-time paces a headless run: add --headless (a window runs in real time)"},
      {{"--ads-demo", "--scene", "Game"},
       2,
       "offroad: --ads-demo builds its own ad set-up and loads no scene: drop --scene, or run --headless "
       "--scene "
       "Game"},
      {{"--phone", "--headless"},
       2,
       "offroad: --phone shows the phone's screen in a window: drop --headless (a headless run lays out for "
       "--size, --size 2400x1080 as on the phone)"},
      {{"--size", "800x600", "--phone"},
       2,
       "offroad: --phone fits the 2400x1080 phone screen to the desktop: drop --size"},
      {{"--headless", "--assets", "/nonexistent"}, 1, "offroad: --assets /nonexistent: no such folder"},
      {{"--headless", "--assets", "file.txt"}, 1, "offroad: --assets file.txt: not a folder"},
      {{"--headless", "--assets", "assets", "--scene", "Nope"},
       1,
       "offroad: no scene named \"Nope\" (assets/scenes/Nope.json)"},
      {{"--headless", "--assets", "./assets", "--scene", "Bad"},
       1,
       "offroad: ./assets/scenes/Bad.json: object Panel, component Text, field fontSize: expected a whole "
       "number, got a "
       "text"},
      // Media that cannot be read fail the scene alike, whichever kind: exit 1, the file and the reason.
      {{"--headless", "--assets", "./assets", "--scene", "BadTerrain"},
       1,
       "error: Terrain on Ground: heightmap ./assets/terrain/garbage.png: not a decodable PNG (header: end of stream)"},
      {{"--headless", "--assets", "./assets", "--scene", "BadModel"},
       1,
       "error: MeshRenderer on Rock: model ./assets/models/cycle.gltf: node 0 is placed more than once (a cycle or a "
       "shared child)"},
      {{"--headless", "--assets", "./assets", "--scene", "BadSound"},
       1,
       "offroad: ./assets/scenes/BadSound.json: object Horn, component AudioSource, field clip: cannot load audio "
       "\"sounds/broken.wav\": not a WAV sound: Missing fmt chunk in WAVE file"},
  };
  for (const BadCommandLine& c : cases) {
    const auto [exitCode, firstLine] = Run(c.arguments);
    EXPECT_EQ(exitCode, c.exitCode) << c.arguments[0] << " " << c.arguments[1];
    EXPECT_EQ(firstLine, c.firstLine);
  }
}

TEST_F(CommandLineTest, TheAdsDemoSaysWhatItRunsAndShowsRetriesWithinAShortRun) {
  const fs::path log = dir / "demo.log";
  Child child = Spawn({OFFROAD_BINARY, "--ads-demo", "--seconds", "12"},
                      {"OFFROAD_DATA_DIR=" + (dir / "data").string()}, log);
  ASSERT_EQ(WaitExit(child, kPatience), 0);
  const std::string text = ReadFile(log);
  EXPECT_EQ(text.rfind("offroad: ads demo: the ad manager in test mode on the simulated ads SDK", 0), 0u)
      << text;
  // The interstitial's first pass fails at once; its delayed retry comes inside the run.
  const size_t retry = text.find("interstitial.create", text.find("Inter id=defaultaltint2 Load Failed"));
  EXPECT_NE(retry, std::string::npos) << text;
  EXPECT_NE(text.find("console No interstitial ready yet (loading, or waiting to retry)"), std::string::npos);
}

}  // namespace
