#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/render/GltfLoader.h"
#include "tests/tools/leveltool/SmallLevel.h"
#include "tools/leveltool/BuiltLevel.h"
#include "tools/leveltool/GroundPaint.h"
#include "tools/leveltool/RoadMesh.h"

namespace leveltool {
namespace {

using leveltool_test::SmallLevel;
using leveltool_test::TempFolder;

constexpr int kLinesAcross = 8;  // verge, edge, rut, middle, middle, rut, edge, verge

float Byte(float v) { return std::round(std::fmin(1.0f, std::fmax(0.0f, v)) * 255); }

TEST(RoadMesh, RoadKeepsItsThemeColourAndItsVergesFadeIntoTheGroundBesideIt) {
  DesignResult read = ParseLevelDesign(SmallLevel().dump(), "Test.json");
  ASSERT_TRUE(read) << read.error();
  auto level = BuildLevel(std::move(*read));
  TempFolder folder;
  const auto file = folder.Path() / "road.gltf";
  std::ofstream(file) << RoadGltf(*level);
  const auto mesh = engine::LoadGltfMesh(file);
  ASSERT_TRUE(mesh) << mesh.error();
  ASSERT_EQ(mesh->vertices.size() % kLinesAcross, 0u);

  const GroundPaint paint = GroundPaintFor(*level);
  const Rgb road = level->layout.theme->road;
  const std::size_t rows = mesh->vertices.size() / kLinesAcross;
  for (std::size_t row = 0; row < rows; row += 7) {
    SCOPED_TRACE("cross-section " + std::to_string(row));
    const engine::MeshVertex* line = &mesh->vertices[row * kLinesAcross];
    // The middle of the road is the theme's road colour.
    for (int k : {3, 4}) {
      EXPECT_NEAR(line[k].r, Byte(road.r), 1);
      EXPECT_NEAR(line[k].g, Byte(road.g), 1);
      EXPECT_NEAR(line[k].b, Byte(road.b), 1);
    }
    // The verges, beyond the edges, are the open ground's own colour where they lie.
    for (int k : {0, kLinesAcross - 1}) {
      const Rgb ground = paint.At(level->terrain, line[k].position.x, line[k].position.z);
      EXPECT_NEAR(line[k].r, Byte(ground.r), 2);
      EXPECT_NEAR(line[k].g, Byte(ground.g), 2);
      EXPECT_NEAR(line[k].b, Byte(ground.b), 2);
    }
    // The verges reach out past the road's edges on either side.
    const auto across = [&](int a, int b) {
      return std::hypot(line[a].position.x - line[b].position.x, line[a].position.z - line[b].position.z);
    };
    EXPECT_NEAR(across(0, 1), 2.5, 0.05);
    EXPECT_NEAR(across(kLinesAcross - 2, kLinesAcross - 1), 2.5, 0.05);
  }
}

}  // namespace
}  // namespace leveltool
