/*
 * Draws small UI canvases into offscreen pictures and judges them by reading single pixels back.
 * The fixture builds one canvas of game objects, steps the engine once, and each test then renders
 * it at the parameter's size and looks where the layout should have put things. UI types are
 * registered before any component is added, and a canvas has to be rendered once before a click
 * can be aimed at it. Overlays are shared by the whole process, so they are cleared after each
 * test. The screenshot test stands apart, with its own engine and a PNG written and decoded again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/image/PngDecoder.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/Overlays.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiTypes.h"
#include "tests/support/TempFolder.h"

namespace engine::testing {
namespace {

const std::filesystem::path kFonts = std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets" / "fonts";

// Channels are widened from bytes to int, so differences can go negative and failures print as
// numbers rather than characters.
struct Pixel {
  int r, g, b, a;
};

// Rows run from the top, four bytes to a pixel: in a picture 1280 wide, (2, 1) starts at byte
// (1280 + 2) * 4 = 5128. Nothing checks the range, so callers must keep x and y inside the
// picture.
Pixel At(const Texture& t, int x, int y) {
  const auto* p =
      &t.pixels[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Compares each channel on its own and leaves alpha out; a difference equal to the tolerance still
// passes.
bool Near(Pixel p, int r, int g, int b, int tolerance = 3) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// A 1280 x 720 reference canvas: a red panel anchored to the top-right quarter,
// a green bar half filled across the bottom, a blue button at the left, a label.
class RenderTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    RegisterUiTypes();
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    // With a zero sizeDelta the anchors alone set the rectangle: at 1280 x 720 it covers x
    // 640..1280 and the upper 360 rows.
    panel = Add(root, "Panel", {0.5f, 0.5f}, {1, 1}, {0, 0}, {0, 0});
    panel->AddComponent<Image>()->color = {1, 0, 0, 1};
    // Stretched across the width, 100 units tall and centred 50 above the lower edge, so it fills
    // the bottom 100 units.
    GameObject* barObject = Add(root, "Bar", {0, 0}, {1, 0}, {0, 100}, {0, 50});
    bar = barObject->AddComponent<Image>();
    bar->color = {0, 1, 0, 1};
    bar->imageType = ImageType::Filled;
    bar->fillAmount = 0.5f;
    // Centred 200 units from the left edge at mid-height, so it spans x 100..300; the tests sample
    // and click its centre.
    GameObject* buttonObject = Add(root, "Button", {0, 0.5f}, {0, 0.5f}, {200, 100}, {200, 0});
    buttonImage = buttonObject->AddComponent<Image>();
    buttonImage->color = {0.2f, 0.4f, 1, 1};
    button = buttonObject->AddComponent<Button>();
    button->targetGraphic = buttonImage;
    button->onClick.AddListener([this] { ++clicks; });
    GameObject* labelObject = Add(root, "Label", {0, 1}, {0, 1}, {400, 100}, {250, -100});
    label = labelObject->AddComponent<Text>();
    label->text = "Offroad";
    label->fontSize = 60;
    label->color = {1, 1, 0, 1};
    engine.Step();
  }
  // Overlay callbacks capture a test's local variables by reference; one left behind would be
  // called by the next test's render after those variables are gone.
  void TearDown() override { Overlays::Clear(); }

  // Size and position are in reference units and position is measured from the anchors, with y
  // going up: the label's -100 puts its centre 100 units below the top edge.
  GameObject* Add(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                  Vector2 position) {
    GameObject* o = GameObject::Create(name, parent);
    auto* l = o->AddComponent<RectLayout>();
    l->anchorMin = anchorMin;
    l->anchorMax = anchorMax;
    l->sizeDelta = size;
    l->anchoredPosition = position;
    return o;
  }

  // Makes a new renderer each time, so no cached text survives between two calls; the cache test
  // below keeps one renderer for that reason.
  Texture Render() {
    auto [w, h] = GetParam();
    OffscreenRenderer offscreen(w, h, kFonts);
    EXPECT_EQ(offscreen.error(), "");
    EXPECT_TRUE(offscreen.renderer()->fontsReady());
    return offscreen.RenderFrame();
  }

  Engine engine;
  GameObject* panel = nullptr;
  Image* bar = nullptr;
  Image* buttonImage = nullptr;
  Button* button = nullptr;
  Text* label = nullptr;
  int clicks = 0;
};

// At 1280 x 720 the probes are (960, 180) and (642, 2) inside the panel, (637, 180) and (960, 363)
// outside. The few pixels' margin keeps them off the edge itself.
TEST_P(RenderTest, PanelLandsWhereItsAnchorsSay) {
  auto [w, h] = GetParam();
  Texture frame = Render();
  ASSERT_EQ(frame.width, w);
  EXPECT_TRUE(Near(At(frame, w * 3 / 4, h / 4), 255, 0, 0));       // inside the top-right quarter
  EXPECT_TRUE(Near(At(frame, w / 2 + 2, 2), 255, 0, 0));           // its top-left corner
  EXPECT_FALSE(Near(At(frame, w / 2 - 3, h / 4), 255, 0, 0));      // left of it
  EXPECT_FALSE(Near(At(frame, w * 3 / 4, h / 2 + 3), 255, 0, 0));  // below it
}

// Laid out for the full size and drawn at half of it between bars of 50 pixels left and right (the
// viewport's origin is bottom left): the panel keeps its place in the scaled picture, the bars stay
// black, and the layout is the full size's.
TEST_P(RenderTest, DrawnIntoAViewportTheLayoutScalesIntoItBetweenBlackBars) {
  auto [w, h] = GetParam();
  // For 1280 x 720 the picture is 740 x 360 with the viewport in columns 50..689. The panel then
  // starts at 50 + 320 = 370, and the probes at 372 and 367 lie either side of that edge.
  const int bar = 50, fw = w / 2 + 2 * bar, fh = h / 2;
  OffscreenRenderer offscreen(fw, fh, kFonts);
  ASSERT_EQ(offscreen.error(), "");
  Texture frame = offscreen.RenderFrameInto(w, h, {bar, 0, w / 2, h / 2});
  ASSERT_EQ(frame.width, fw);
  EXPECT_EQ(Canvas::screenWidth(), w);
  EXPECT_EQ(Canvas::screenHeight(), h);
  // Tolerance 0 matters here: the clear colour is itself dark, and the last check of this test
  // relies on telling it from pure black.
  for (int y : {0, fh / 2, fh - 1})
    for (int x : {0, bar - 1, fw - bar, fw - 1})
      EXPECT_TRUE(Near(At(frame, x, y), 0, 0, 0, 0)) << x << "," << y;
  EXPECT_TRUE(Near(At(frame, bar + w * 3 / 8, h / 8), 255, 0, 0));   // the panel's top-right quarter
  EXPECT_TRUE(Near(At(frame, bar + w / 4 + 2, 1), 255, 0, 0));       // its top-left corner
  EXPECT_FALSE(Near(At(frame, bar + w / 4 - 3, h / 8), 255, 0, 0));  // left of it
  EXPECT_FALSE(Near(At(frame, bar + 2, h / 8), 0, 0, 0, 0));         // inside: the clear colour
}

TEST_P(RenderTest, HalfFilledBarCoversHalfItsWidth) {
  auto [w, h] = GetParam();
  Texture frame = Render();
  // Reference units scale by height alone: 1 at 1280 x 720 and 1.5 at 2400 x 1080, where 100 units
  // are 150 pixels.
  float scale = static_cast<float>(h) / 720.0f;
  int y = h - static_cast<int>(100 * scale);  // the bar's middle row
  int covered = 0;
  for (int x = 0; x < w; ++x) covered += Near(At(frame, x, y), 0, 255, 0) ? 1 : 0;
  EXPECT_NEAR(covered, w / 2, 2);
  EXPECT_TRUE(Near(At(frame, w / 4, y), 0, 255, 0));
  EXPECT_FALSE(Near(At(frame, w * 3 / 4, y), 0, 255, 0));
}

// Each state needs its own render, since a colour is seen only once drawn. The button is released
// before it is disabled, so the pressed tint cannot mix into the third sample. The normal colour
// is 0.2, 0.4, 1 times 255, that is 51, 102, 255.
TEST_P(RenderTest, PressedButtonIsDarkerAndDisabledIsFainter) {
  auto [w, h] = GetParam();
  float scale = static_cast<float>(h) / 720.0f;
  int x = static_cast<int>(200 * scale), y = h / 2;
  Pixel normal = At(Render(), x, y);
  EXPECT_TRUE(Near(normal, 51, 102, 255));
  button->OnPointerDown();
  Pixel pressed = At(Render(), x, y);
  button->OnPointerUp();
  EXPECT_LT(pressed.b, normal.b - 20);
  EXPECT_LT(pressed.g, normal.g);
  button->interactable = false;
  Pixel disabled = At(Render(), x, y);
  EXPECT_NE(disabled.b, normal.b);
  EXPECT_LT(disabled.b, normal.b);  // half see-through over the dark background
}

TEST_P(RenderTest, LabelPixelsAppearInsideItsRect) {
  auto [w, h] = GetParam();
  float scale = static_cast<float>(h) / 720.0f;
  Texture frame = Render();
  // The label's 400 x 100 rectangle centred at (250, 100) from the top left, in pixels: x 50..450
  // and y 50..150 at scale 1, 75..675 and 75..225 at 1.5.
  int x0 = static_cast<int>(50 * scale), x1 = static_cast<int>(450 * scale);
  int y0 = static_cast<int>(50 * scale), y1 = static_cast<int>(150 * scale);
  int inside = 0, outside = 0;
  for (int y = 0; y < h / 2; ++y)
    for (int x = 0; x < w / 2; ++x) {
      bool yellow = Near(At(frame, x, y), 255, 255, 0, 10);
      bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
      (in ? inside : outside) += yellow ? 1 : 0;
    }
  // The ink grows with the area, so the threshold does too: 500 pixels at scale 1, 1125 at 1.5.
  EXPECT_GT(inside, static_cast<int>(500 * scale * scale));
  EXPECT_EQ(outside, 0);
}

TEST_P(RenderTest, ClickAtTheButtonsScreenPositionFiresIt) {
  auto [w, h] = GetParam();
  Render();  // lays the canvas out for this size
  float scale = static_cast<float>(h) / 720.0f;
  UiInput::Click(200 * scale, static_cast<float>(h) / 2);
  EXPECT_EQ(clicks, 1);
  // 20 units is left of the button's edge at 100, so the count must stay at 1.
  UiInput::Click(20 * scale, static_cast<float>(h) / 2);  // beside it
  EXPECT_EQ(clicks, 1);
}

TEST_P(RenderTest, OverlaysDrawOverTheUiInOrder) {
  auto [w, h] = GetParam();
  std::vector<int> order;
  // The overlay of order 5 is added before the one of order 1, so the expected {1, 2} shows that
  // the order number decides, not the time of adding.
  Overlays::Add(
      [&](OverlayPainter& p) {
        order.push_back(2);
        p.FillRect({0, 0, static_cast<float>(p.width()), static_cast<float>(p.height())}, {0, 0, 0, 1});
        p.DrawText("Advert", {0, 0, static_cast<float>(p.width()), static_cast<float>(p.height())},
                   80 * p.scale(), TextAnchor::MiddleCenter, {1, 1, 1, 1}, true);
      },
      5);
  Overlays::Id first = Overlays::Add([&](OverlayPainter&) { order.push_back(1); }, 1);
  Texture frame = Render();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(Near(At(frame, w * 3 / 4, h / 4), 0, 0, 0));  // the red panel is covered
  int white = 0;
  for (int x = 0; x < w; ++x) white += Near(At(frame, x, h / 2), 255, 255, 255, 40) ? 1 : 0;
  EXPECT_GT(white, 0);
  Overlays::Remove(first);
  // The list keeps growing with every render, so it is emptied before the frame that shows the
  // removed overlay is no longer called.
  order.clear();
  Render();
  EXPECT_EQ(order, (std::vector<int>{2}));
}

// The scene has a single label, so five frames with one renderer may rasterise text once, and a
// changed string adds exactly one more.
TEST_P(RenderTest, LabelsAreRenderedOnceAndDrawnFromTheCache) {
  auto [w, h] = GetParam();
  OffscreenRenderer offscreen(w, h, kFonts);
  for (int i = 0; i < 5; ++i) offscreen.RenderFrame();
  EXPECT_EQ(offscreen.renderer()->texts().renders(), 1u);
  label->text = "Changed";
  offscreen.RenderFrame();
  EXPECT_EQ(offscreen.renderer()->texts().renders(), 2u);
}

// The second size differs in shape as well as scale, 1.5 in height but 1.875 in width, so layout
// code that scales by the wrong side fails there.
INSTANTIATE_TEST_SUITE_P(Sizes, RenderTest,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(2400, 1080)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

TEST(ScreenshotTest, WritesADecodablePngOfTheFrame) {
  RegisterUiTypes();
  Engine engine;
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  GameObject* bg = GameObject::Create("Background", root);
  auto* l = bg->AddComponent<RectLayout>();
  l->anchorMin = {0, 0};
  l->anchorMax = {1, 1};
  l->sizeDelta = {0, 0};
  bg->AddComponent<Image>()->color = {0, 0, 1, 1};
  const TempFolder folder("shot");
  const auto file = folder / "shot.png";
  // An empty error is how success reads here; comparing the text, not a flag, prints the reason on
  // failure.
  EXPECT_EQ(SaveScreenshot(file, 320, 180).error(), "");
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto decoded = DecodePng(bytes);
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ(decoded->width, 320);
  EXPECT_EQ(decoded->height, 180);
  EXPECT_TRUE(Near(At(*decoded, 160, 90), 0, 0, 255));
  EXPECT_FALSE(SaveScreenshot("/nonexistent-folder/shot.png", 32, 32));
}

}  // namespace
}  // namespace engine::testing
