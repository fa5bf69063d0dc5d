#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/image/Heightmap.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/OrbitMotion.h"
#include "platform/render/RenderScale.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Terrain.h"
#include "platform/render/WorldRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiTypes.h"

namespace engine {
namespace {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

Rgb At(const Texture& t, int x, int y) {
  const auto* p = &t.pixels[(std::size_t(y) * std::size_t(t.width) + std::size_t(x)) * 4];
  return {float(p[0]), float(p[1]), float(p[2])};
}

// The mean colour of a region given in fractions of the frame.
Rgb Mean(const Texture& t, float x0, float y0, float x1, float y1) {
  Rgb sum;
  int n = 0;
  for (int y = int(y0 * t.height); y < int(y1 * t.height); ++y)
    for (int x = int(x0 * t.width); x < int(x1 * t.width); ++x) {
      const Rgb p = At(t, x, y);
      sum.r += p.r;
      sum.g += p.g;
      sum.b += p.b;
      ++n;
    }
  return {sum.r / float(n), sum.g / float(n), sum.b / float(n)};
}

float Luma(Rgb c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// How much a region's brightness changes from one pixel to the next, on average: grain.
float Grain(const Texture& t, float x0, float y0, float x1, float y1) {
  double sum = 0;
  int n = 0;
  for (int y = int(y0 * t.height); y < int(y1 * t.height); ++y)
    for (int x = int(x0 * t.width) + 1; x < int(x1 * t.width); ++x) {
      sum += std::abs(Luma(At(t, x, y)) - Luma(At(t, x - 1, y)));
      ++n;
    }
  return float(sum / n);
}
bool IsRed(Rgb c) { return c.r > 60 && c.r > 3 * c.g && c.r > 3 * c.b; }

// The red box's extent on screen and the ground's brightness just beside its foot on either side
// and on open ground further off.
struct Shade {
  int left = 0, right = 0;
  float leftSide = 0, rightSide = 0, open = 0;
};
Shade ShadeBeside(const Texture& frame) {
  Shade s{frame.width, 0};
  int bottom = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if (IsRed(At(frame, x, y))) {
        s.left = std::min(s.left, x);
        s.right = std::max(s.right, x);
        bottom = std::max(bottom, y);
      }
  const float w = float(frame.width), h = float(frame.height), width = float(s.right - s.left);
  const float top = (float(bottom) - width * 0.4f) / h, foot = float(bottom) / h;
  s.rightSide = Luma(Mean(frame, (float(s.right) + width * 0.25f) / w, top, (float(s.right) + width) / w, foot));
  s.leftSide = Luma(Mean(frame, (float(s.left) - width) / w, top, (float(s.left) - width * 0.25f) / w, foot));
  s.open = Luma(Mean(frame, 0.9f, top, 0.95f, foot));
  return s;
}

// A flat 100 m square of ground, a red 2 m box standing on it straight ahead of the camera,
// the sun in the west (shining towards +x, so shadows fall to the screen's right), a box
// behind the camera and a 40 m static wall far off to the side.
class WorldRenderTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    GameObject* ground = GameObject::Create("Ground");
    terrain = ground->AddComponent<Terrain>();
    terrain->SetHeightmap(
        *Heightmap::FromSamples(129, 129, std::vector<std::uint16_t>(129 * 129, 0), {100, 100, 10}));

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(LookRotation({1, -0.8f, 0.15f}));
    sun->AddComponent<Light>();

    box = GameObject::Create("RedBox");
    box->transform().SetPosition({50, 1, 50});
    auto* mesh = box->AddComponent<MeshRenderer>();
    mesh->shape = MeshShape::Box;
    mesh->size = {2, 2, 2};
    mesh->color = {0.85f, 0.08f, 0.06f, 1};
    mesh->Rebuild();

    GameObject* behind = GameObject::Create("Behind");
    behind->transform().SetPosition({50, 1, 5});
    behind->AddComponent<MeshRenderer>();

    GameObject* camera = GameObject::Create("Camera");
    camera->transform().SetPosition({50, 6, 30});
    camera->transform().SetRotation(LookRotation(Vector3{50, 1, 50} - Vector3{50, 6, 30}));
    auto* cam = camera->AddComponent<Camera>();
    cam->fieldOfView = 50;
    engine.Step();
  }

  Texture Render(WorldRenderer::Stats* stats = nullptr) {
    auto [w, h] = GetParam();
    OffscreenRenderer offscreen(w, h);
    EXPECT_EQ(offscreen.error(), "");
    Texture frame = offscreen.RenderFrame();
    if (stats && offscreen.renderer()) *stats = offscreen.renderer()->world().stats();
    return frame;
  }

  Engine engine;
  Terrain* terrain = nullptr;
  GameObject* box = nullptr;
};

TEST_P(WorldRenderTest, SkyAboveGroundBelowRedBoxAheadAndItsShadowBeside) {
  terrain->detail = 0;  // plain ground, so that only the shadow darkens a patch of it
  const Texture frame = Render();
  ASSERT_FALSE(frame.Empty());
  const Rgb sky = Mean(frame, 0, 0, 1, 0.08f);
  EXPECT_GT(sky.b, sky.r + 20);  // a blue sky
  EXPECT_GT(sky.b, 150);
  const Rgb ground = Mean(frame, 0, 0.9f, 1, 1);
  EXPECT_GT(ground.g, ground.r + 10);  // grass
  EXPECT_GT(ground.g, ground.b + 10);

  // The box: red at the middle of the frame (the camera looks at its centre), none at the sides.
  EXPECT_TRUE(IsRed(At(frame, frame.width / 2, frame.height / 2)));
  const Shade shade = ShadeBeside(frame);
  EXPECT_LT(shade.left, frame.width / 2);
  EXPECT_GT(shade.right, frame.width / 2);
  EXPECT_LT(shade.right - shade.left, frame.width / 3);
  // The shadow: beside the box's foot on the sunless side the ground is darker than the
  // same ground on the sunny side and than open ground further off.
  EXPECT_LT(shade.rightSide, shade.leftSide * 0.85f) << shade.rightSide << " vs " << shade.leftSide;
  EXPECT_LT(shade.rightSide, shade.open * 0.85f) << shade.rightSide << " vs " << shade.open;
}

TEST_P(WorldRenderTest, AStaticPropsShadowIsLaidOnceAndAgainWhenTheSunMoves) {
  terrain->detail = 0;
  box->GetComponent<MeshRenderer>()->isStatic = true;
  auto [w, h] = GetParam();
  OffscreenRenderer offscreen(w, h);
  ASSERT_EQ(offscreen.error(), "");
  const BlobShadows& shadows = offscreen.renderer()->world().shadows();
  offscreen.RenderFrame();
  const Shade west = ShadeBeside(offscreen.RenderFrame());
  EXPECT_EQ(shadows.staticPlacements(), 1);  // the box's, kept for the second frame
  EXPECT_LT(west.rightSide, west.leftSide * 0.85f) << west.rightSide << " vs " << west.leftSide;

  // The sun in the east: the shadow moves to the other side.
  GameObject::Find("Sun")->transform().SetRotation(LookRotation({-1, -0.8f, 0.15f}));
  engine.Step();
  const Shade east = ShadeBeside(offscreen.RenderFrame());
  EXPECT_EQ(shadows.staticPlacements(), 2);
  EXPECT_LT(east.leftSide, east.rightSide * 0.85f) << east.leftSide << " vs " << east.rightSide;
}

TEST_P(WorldRenderTest, WhatTheCameraCannotSeeIsCulled) {
  WorldRenderer::Stats stats;
  Render(&stats);
  EXPECT_EQ(stats.objectsDrawn, 1);   // the red box
  EXPECT_EQ(stats.objectsCulled, 1);  // the box behind the camera
  EXPECT_GT(stats.chunksDrawn, 0);
  EXPECT_GT(stats.chunksCulled, 0);  // the ground behind the camera
}

TEST_P(WorldRenderTest, FarStaticPropsInManyCellsAreOneDraw) {
  WorldRenderer::Stats before, after;
  Render(&before);
  // Magenta posts in five cells, 150-400 m up the view: past the grain, five batches.
  for (int i = 0; i < 5; ++i) {
    GameObject* post = GameObject::Create("Post");
    post->transform().SetPosition({50 + float(i % 2) * 10, 4, 150 + 64 * float(i)});
    auto* mesh = post->AddComponent<MeshRenderer>();
    mesh->shape = MeshShape::Box;
    mesh->size = {6, 8, 6};
    mesh->color = {1, 0, 1, 1};
    mesh->isStatic = true;
    mesh->Rebuild();
  }
  engine.Step();
  const Texture frame = Render(&after);
  EXPECT_EQ(after.staticBatches - before.staticBatches, 5);
  EXPECT_EQ(after.drawCalls - before.drawCalls, 1);
  int magenta = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const Rgb p = At(frame, x, y);
      magenta += p.r > 60 && p.b > 60 && p.r > 2 * p.g && p.b > 2 * p.g;
    }
  EXPECT_GT(magenta, 30) << "the posts are drawn";
}

TEST_P(WorldRenderTest, FlatGroundBeyondTheVehicleIsDrawnCoarserThanBumpyGround) {
  WorldRenderer::Stats flat, bumpy;
  Render(&flat);
  // Bumps of up to 30 cm from one sample to the next: a coarser level would show them flattened.
  std::vector<std::uint16_t> samples(129 * 129);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::uint16_t((i * 2654435761u >> 13) % 2000);
  terrain->SetHeightmap(*Heightmap::FromSamples(129, 129, samples, {100, 100, 10}));
  engine.Step();
  Render(&bumpy);
  EXPECT_EQ(flat.chunksDrawn, bumpy.chunksDrawn);
  EXPECT_LT(flat.terrainTriangles * 2, bumpy.terrainTriangles) << flat.terrainTriangles << " vs " << bumpy.terrainTriangles;
}

TEST_P(WorldRenderTest, FogFadesTheFarGroundIntoTheHorizon) {
  const Rgb nearGround = Mean(Render(), 0.3f, 0.92f, 0.7f, 1);
  GameObject::Create("Haze")->AddComponent<Fog>()->start = 0.5f;
  engine.Step();
  Fog::Main()->end = 1;  // everything past a metre is all fog
  const Texture fogged = Render();
  const Rgb foggedGround = Mean(fogged, 0.3f, 0.92f, 0.7f, 1);
  const Camera* camera = Camera::Main();
  EXPECT_NEAR(foggedGround.b, camera->skyHorizonColor.b * 255, 4);
  EXPECT_GT(foggedGround.b, nearGround.b + 40);
}

TEST_P(WorldRenderTest, GroundShowsGritCloseUpFadingWithDistanceAndPatchesOfItsPatchColour) {
  terrain->detail = 0;
  const Texture plain = Render();
  terrain->detail = 1;
  terrain->patchColor = Color::White();
  const Texture detailed = Render();
  const float plainNear = Grain(plain, 0.05f, 0.85f, 0.95f, 1);
  const float near = Grain(detailed, 0.05f, 0.85f, 0.95f, 1);
  // Just under the horizon: ground a hundred metres off, past where the grit fades out.
  const float far = Grain(detailed, 0.05f, 0.42f, 0.3f, 0.45f);
  EXPECT_GT(near, plainNear * 3 + 1) << near << " vs " << plainNear;
  EXPECT_LT(far, near * 0.6f) << far << " vs " << near;

  // Patches take on the patch colour: red ones show on the green ground, none without them.
  terrain->patchColor = {3, 0.4f, 0.4f, 1};
  const Texture patched = Render();
  const auto reddish = [](const Texture& t) {
    int n = 0;
    for (int y = t.height / 3; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) n += !IsRed(At(t, x, y)) && At(t, x, y).r > At(t, x, y).g;
    return n;
  };
  EXPECT_EQ(reddish(detailed), 0);
  EXPECT_GT(reddish(patched), patched.width * patched.height / 100);
}

// Below full scale the world is drawn smaller and scaled up into the whole frame, where it lies as
// at full scale (softened by the filtering); the UI over it keeps its hard full-size edges.
TEST_P(WorldRenderTest, BelowFullScaleTheWorldFillsTheFrameSoftenedAndTheUiStaysSharp) {
  RegisterUiTypes();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = GameObject::Create("Panel", canvas);
  auto* layout = panel->AddComponent<RectLayout>();
  layout->anchorMin = layout->anchorMax = {0, 1};
  layout->sizeDelta = {201, 101};
  layout->anchoredPosition = {150, -100};  // centred 150 px in from the left, 100 down
  panel->AddComponent<Image>()->color = Color::White();
  engine.Step();

  struct Box {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
  };
  const auto redBox = [](const Texture& t) {
    Box b;
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x)
        if (IsRed(At(t, x, y))) b = {std::min(b.left, x), std::max(b.right, x), std::min(b.top, y), std::max(b.bottom, y)};
    return b;
  };
  const Texture full = Render();
  SetWorldRenderScale(0.5f);
  const Texture half = Render();
  SetWorldRenderScale(1);
  ASSERT_FALSE(full.Empty());
  ASSERT_FALSE(half.Empty());
  const Box a = redBox(full), b = redBox(half);
  const float px = float(full.height) / 720;  // the layout's pixels to the frame's
  for (auto [x, y] : {std::pair{a.left, b.left}, {a.right, b.right}, {a.top, b.top}, {a.bottom, b.bottom}})
    EXPECT_NEAR(x, y, 3) << "the box lies where it lies at full scale";
  // The grit of the near ground, drawn at half the pixels and filtered up, steps less from pixel to pixel.
  const float sharp = Grain(full, 0.3f, 0.85f, 0.95f, 1), soft = Grain(half, 0.3f, 0.85f, 0.95f, 1);
  EXPECT_LT(soft, sharp * 0.75f) << soft << " vs " << sharp;

  // The panel's left edge: white on one pixel, the world's colour on the next.
  const int edge = int(std::lround((150 - 100.5f) * px)), row = int(std::lround(100 * px));
  for (const Texture* t : {&full, &half}) {
    EXPECT_EQ(At(*t, edge + 1, row).r, 255);
    EXPECT_EQ(At(*t, edge + 1, row).b, 255);
    EXPECT_LT(Luma(At(*t, edge - 2, row)), 250);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorldRenderTest,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(2400, 1080)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace engine
