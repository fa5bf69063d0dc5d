/*
 * Runs the level tool inside the test process and judges it by its exit code, its messages and the
 * files it leaves. Designs are written to temporary folders, and the output is captured in string
 * streams. The tests fix the meaning of the exit codes: 0 for success, 1 for a level that cannot
 * be read or fails its checks, 2 for a command line that makes no sense.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/image/Heightmap.h"
#include "platform/image/PngDecoder.h"
#include "tests/tools/leveltool/SmallLevel.h"
#include "tools/leveltool/BuiltLevel.h"
#include "tools/leveltool/Leveltool.h"

namespace leveltool {
namespace {

using leveltool_test::SmallLevel;
using leveltool_test::TempFolder;
using nlohmann::json;

struct ToolRun {
  int code;
  std::string out, err;
};

ToolRun Leveltool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = RunLeveltool(args, out, err);
  return {code, out.str(), err.str()};
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds through the command, then builds the same design directly and expects identical samples
// in the file.
TEST(LeveltoolCommand, BuildWritesTheHeightmapAsSixteenBitGrey) {
  TempFolder dir;
  const auto design = dir.Write("Level04.json", SmallLevel());
  const ToolRun run = Leveltool({"build", design.string(), "--assets", (dir.Path() / "assets").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const auto png = dir.Path() / "assets" / "terrain" / "Level04.png";
  EXPECT_NE(run.out.find("built Level04 (forest, "), std::string::npos) << run.out;

  // These must be the small level's own map size and height range. With others the samples would
  // still match, but the height comparison at the end would not.
  const auto heightmap = engine::Heightmap::Load(png, {200, 200, 40});
  ASSERT_TRUE(heightmap) << heightmap.error();
  EXPECT_EQ(heightmap->width(), 129);
  EXPECT_EQ(heightmap->height(), 129);

  DesignResult r = ReadLevelDesign(design);
  auto level = BuildLevel(std::move(*r));
  const std::vector<std::uint16_t> expected = level->terrain.Quantized();
  for (int row = 0; row < 129; ++row)
    for (int col = 0; col < 129; ++col)
      ASSERT_EQ(heightmap->SampleAt(col, row), expected[static_cast<std::size_t>(row) * 129 + col])
          << col << ", " << row;
  // The game reads the same heights the checks saw.
  EXPECT_NEAR(heightmap->HeightAt(77.7f, 41.3f), level->terrain.HeightAt(77.7f, 41.3f), 1e-3);
}

TEST(LeveltoolCommand, CheckNamesTheFileAndTheReasonAndFailsTheRun) {
  TempFolder dir;
  const auto good = dir.Write("Level01.json", SmallLevel());
  json offRoute = SmallLevel();
  offRoute["checkpoints"][0] = {{"position", {190, 20}}};
  const auto bad = dir.Write("Level02.json", offRoute);
  json inTheAir = SmallLevel();
  inTheAir["spawn"] = {{"at", 5}, {"y", 35}};
  const auto air = dir.Write("Level03.json", inTheAir);

  const ToolRun pass = Leveltool({"check", good.string()});
  EXPECT_EQ(pass.code, 0) << pass.err;
  EXPECT_NE(pass.out.find(good.string() + ": ok, forest,"), std::string::npos) << pass.out;

  // The sound level comes first and two faulty ones follow: one failure must not end the run
  // before the third file is checked, yet it must still set the exit code.
  const ToolRun fail = Leveltool({"check", good.string(), bad.string(), air.string()});
  EXPECT_EQ(fail.code, 1);
  EXPECT_NE(fail.err.find(bad.string() + ": checkpoint 1 is "), std::string::npos) << fail.err;
  EXPECT_NE(fail.err.find("off the road"), std::string::npos) << fail.err;
  EXPECT_NE(fail.err.find(air.string() + ": the spawn is "), std::string::npos) << fail.err;
  EXPECT_NE(fail.err.find("drop from the air"), std::string::npos) << fail.err;
  EXPECT_EQ(fail.err.find(good.string()), std::string::npos) << "the good level is not blamed";
}

TEST(LeveltoolCommand, BuildRefusesALevelThatFailsItsCheckAndWritesNothing) {
  TempFolder dir;
  json broken = SmallLevel();
  // A finish at 20 m lies before the checkpoints, so the design parses but fails its check.
  broken["finish"] = {{"at", 20}};
  const auto design = dir.Write("Level05.json", broken);
  const ToolRun run = Leveltool({"build", design.string(), "--assets", (dir.Path() / "assets").string()});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("not after the last checkpoint"), std::string::npos) << run.err;
  // The check has to come before the first write, or a refused level would leave files behind.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "assets" / "terrain" / "Level05.png"));
}

TEST(LeveltoolCommand, MapDrawsTheRoadTheSpawnAndTheFailureZonesFromAbove) {
  TempFolder dir;
  json level = SmallLevel();
  // Covers x from 160 to 190 and z from 10 to 40, so the pixel looked up below at (185, 15) is
  // inside it, near a corner.
  level["failureZones"] = json::array({{{"center", {175, 5, 25}}, {"size", {30, 6, 30}}}});
  const auto design = dir.Write("Level06.json", level);
  const ToolRun run = Leveltool({"map", design.string(), "--out-dir", dir.Path().string(), "--size", "200"});
  ASSERT_EQ(run.code, 0) << run.err;
  const engine::Texture map = engine::LoadPng(Bytes(dir.Path() / "Level06.png"));
  ASSERT_EQ(map.width, 200);
  ASSERT_EQ(map.height, 200);
  // One pixel a metre, north up: map (x, z) is pixel (x, 200 - z).
  auto pixel = [&](int x, int z) {
    // Rows run down from the north edge and a pixel takes four bytes: (100, 50) is row 150 and
    // starts at byte (150 * 200 + 100) * 4 = 120400. z must be at least 1, as 0 would give row
    // 200, one past the last.
    const std::uint8_t* p = &map.pixels[(static_cast<std::size_t>(200 - z) * 200 + x) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const auto zone = pixel(185, 15);
  // Compares channels by a margin, not with exact colours, so shading and blending may vary.
  EXPECT_GT(zone[0], zone[1] + 40) << "failure zone is red";
  const auto spawn = pixel(36, 32);
  EXPECT_GT(spawn[1], spawn[0] + 40) << "spawn arrow is green";
  const auto road = pixel(100, 50);
  const auto grass = pixel(60, 150);
  EXPECT_GT(road[0], grass[0] + 20) << "the road is drawn over the grass";
}

TEST(LeveltoolCommand, MalformedCommandLinesExitTwo) {
  EXPECT_EQ(Leveltool({}).code, 2);
  EXPECT_EQ(Leveltool({"paint", "x.json"}).code, 2);
  EXPECT_EQ(Leveltool({"check"}).code, 2);
  EXPECT_EQ(Leveltool({"map", "x.json"}).code, 2);
  EXPECT_EQ(Leveltool({"map", "x.json", "--out-dir", "/tmp", "--size", "9"}).code, 2);
  // The command line itself is well formed here, so an unreadable file counts as a failed level
  // with code 1, not as misuse with code 2.
  const ToolRun missing = Leveltool({"check", "/nonexistent/Level01.json"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "/nonexistent/Level01.json: cannot read the file\n");
}

}  // namespace
}  // namespace leveltool
