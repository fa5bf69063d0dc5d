/*
 * Feeds pointer, key, finger and SDL events into the static Input class and checks what game code
 * and UI buttons read back. Input::EndFrame marks the frame boundary: down and up flags and axis
 * movement last until then, while held state carries over. The InputToUiTest cases run a whole
 * engine instead, whose Step both delivers the input to the button and ends the frame. Input and
 * the Canvas screen size are shared by all tests, so what a test changes must be put back.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputEvents.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiTypes.h"

namespace engine::testing {
namespace {

class InputTest : public ::testing::Test {
 protected:
  // Input keeps its state in statics, so it is cleared on both sides of a test to keep held keys
  // from leaking into the next.
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
};

// The axes read a drag as a share of the screen's width: the same share of a 1280 x 720 and of a
// 2400 x 1080 screen reads the same, in the same units both ways.
TEST_F(InputTest, MouseAxesAreThisFramesMovementScaledToTheScreenWithYUp) {
  for (auto [width, height] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
    Canvas::SetScreenSize(width, height);
    const float w = static_cast<float>(width);
    Input::FeedPointerMove(0.1f * w, 0.1f * w);
    // Ends the frame so that the jump to the starting point isn't counted as movement below.
    Input::EndFrame();
    // Two moves in one frame add up: 0.05 + 0.20 of the width to the right, 0.01 + 0.04 upwards.
    // Pointer y grows downwards, so a falling y reads as a positive axis.
    Input::FeedPointerMove(0.15f * w, 0.09f * w);
    Input::FeedPointerMove(0.35f * w, 0.05f * w);  // a quarter of the width right, a twentieth up
    EXPECT_NEAR(Input::GetAxis("Mouse X"), Input::kMouseAxisPerScreenWidth / 4, 1e-3) << width;
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), Input::kMouseAxisPerScreenWidth / 20, 1e-3) << width;
    EXPECT_EQ(Input::mousePosition(), (Vector2{0.35f * w, 0.05f * w}));
    Input::EndFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("No such axis"), 0);
  }
  Canvas::SetScreenSize(1280, 720);
}

TEST_F(InputTest, ButtonHeldDownAndUpFlags) {
  // One row of a running sequence: the state carries over from row to row, so their order matters.
  // The first three flags say what is fed, the last three what must then be read.
  struct Step {
    const char* what;
    bool feedDown, feedUp, endFrameBefore;
    bool held, down, up;
  };
  const Step steps[] = {
      {"press", true, false, false, true, true, false},
      {"next frame, still held", false, false, true, true, false, false},
      {"release", false, true, true, false, false, true},
      {"next frame, idle", false, false, true, false, false, false},
      {"press and release in one frame", true, true, true, false, true, true},
  };
  for (const Step& s : steps) {
    // The frame ends before this row's events, so the flags they raise are still there to check.
    if (s.endFrameBefore) Input::EndFrame();
    if (s.feedDown) Input::FeedPointerDown(0, 5, 5);
    if (s.feedUp) Input::FeedPointerUp(0, 5, 5);
    EXPECT_EQ(Input::GetMouseButton(0), s.held) << s.what;
    EXPECT_EQ(Input::GetMouseButtonDown(0), s.down) << s.what;
    EXPECT_EQ(Input::GetMouseButtonUp(0), s.up) << s.what;
    EXPECT_FALSE(Input::GetMouseButton(1)) << s.what;
  }
  EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, KeysHeldAndDownThisFrameIgnoringRepeats) {
  Input::FeedKeyDown(KeyCode::Escape);
  Input::FeedKeyDown(KeyCode::Escape);
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  // Clears the down flag but not the held state, which lasts until the key's up event.
  Input::EndFrame();
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  Input::FeedKeyUp(KeyCode::Escape);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, ArrowsAndLettersDriveTheHorizontalAndVerticalAxes) {
  Input::FeedKeyDown(KeyCode::D);
  Input::FeedKeyDown(KeyCode::UpArrow);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
  // D is still held, so right and left cancel to 0; letting go of D leaves only the left arrow's
  // -1.
  Input::FeedKeyDown(KeyCode::LeftArrow);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
  Input::FeedKeyUp(KeyCode::D);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);
}

TEST_F(InputTest, FirstFingerIsThePointerOthersOnlyCount) {
  Input::FeedTouchDown(7, 100, 200);
  Input::FeedTouchDown(8, 600, 600);
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vector2{100, 200}));
  Input::EndFrame();
  // The second finger's 50 pixels must not reach the axes. Only finger 7 counts: 100 to 120 is 20
  // right, 200 to 190 is 10 up.
  Input::FeedTouchMove(8, 650, 650);
  Input::FeedTouchMove(7, 120, 190);
  const float axisPerPixel = Input::kMouseAxisPerScreenWidth / static_cast<float>(Canvas::screenWidth());
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 20 * axisPerPixel);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 10 * axisPerPixel);
  // Lifting the second finger leaves the button held, since finger 7 is the one that pressed it.
  Input::FeedTouchUp(8, 650, 650);
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::FeedTouchUp(7, 120, 190);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SdlEventsReachTheFacade) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 40;
  e.button.y = 50;
  EXPECT_TRUE(FeedSdlInputEvent(e, 1280, 720));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // SDL_Event is a union, so it is cleared before each reuse to keep the last event's fields from
  // showing through.
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;  // a touch SDL also reports as a click: comes as a finger instead
  // The right button, because the left is still held from the click above and couldn't show
  // whether this event was dropped.
  e.button.button = SDL_BUTTON_RIGHT;
  FeedSdlInputEvent(e, 1280, 720);
  EXPECT_FALSE(Input::GetMouseButton(1));
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_W;
  FeedSdlInputEvent(e, 1280, 720);
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 3;
  // SDL gives finger positions as shares of the window, from 0 to 1, not as pixels.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  FeedSdlInputEvent(e, 2400, 1080);
  EXPECT_EQ(Input::touchCount(), 1);
  e = {};
  e.type = SDL_WINDOWEVENT;
  // The result tells the caller whether the event was input at all; a window event isn't.
  EXPECT_FALSE(FeedSdlInputEvent(e, 1280, 720));
}

TEST_F(InputTest, LosingFocusLiftsEverything) {
  Input::FeedPointerDown(0, 1, 1);
  Input::FeedKeyDown(KeyCode::Space);
  Input::FeedTouchDown(1, 2, 2);
  // Ages the presses by a frame, so that what follows tests the release of things already held.
  Input::EndFrame();
  Input::ReleaseAll();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::touchCount(), 0);
}

// Puts one button on a canvas, once for each screen size. The parameter is the screen's width and
// height in pixels.
class InputToUiTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    Input::Reset();
    RegisterUiTypes();
    auto [w, h] = GetParam();
    Canvas::SetScreenSize(w, h);
    engine::SetUpEngine(engine);
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    GameObject* b = GameObject::Create("Button", root);
    auto* layout = b->AddComponent<RectLayout>();
    layout->anchorMin = layout->anchorMax = {1, 0};  // bottom right corner
    // Sizes and offsets are in units of a 720-high screen, with y upwards; the tests scale them to
    // pixels themselves.
    layout->sizeDelta = {200, 100};
    layout->anchoredPosition = {-150, 100};
    b->AddComponent<Image>();
    button = b->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    engine.Step();
  }
  void TearDown() override {
    Input::Reset();
    // Back to the size the other tests expect, as the screen size outlives the fixture.
    Canvas::SetScreenSize(1280, 720);
  }
  Engine engine;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_P(InputToUiTest, PressAndReleaseOnTheButtonClickItInTheInputStep) {
  auto [w, h] = GetParam();
  float scale = static_cast<float>(h) / 720.0f;
  // The button's place in pointer pixels, where y grows downwards. At 1280 x 720 the scale is 1
  // and the point (1130, 620); at 2400 x 1080 it is 1.5 and (2175, 930).
  float x = static_cast<float>(w) - 150 * scale, y = static_cast<float>(h) - 100 * scale;
  Input::FeedPointerDown(0, x, y);
  EXPECT_FALSE(button->pressed());  // not before the frame's input step
  engine.Step();
  EXPECT_TRUE(button->pressed());
  Input::FeedPointerUp(0, x, y);
  engine.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));  // the frame's end cleared it
  // 200 units to the left is beyond the 200-wide button, so this tap must leave the count at 1.
  Input::FeedPointerDown(0, x - 200 * scale, y);
  Input::FeedPointerUp(0, x - 200 * scale, y);
  engine.Step();
  EXPECT_EQ(clicks, 1);
}

// One thumb holds a pedal (no control under it) while the other taps the button; the button only
// counts a tap that lifts on it, whichever finger it is.
TEST_P(InputToUiTest, ASecondFingerTapsTheButtonWhileTheFirstIsHeldElsewhere) {
  auto [w, h] = GetParam();
  float scale = static_cast<float>(h) / 720.0f;
  float x = static_cast<float>(w) - 150 * scale, y = static_cast<float>(h) - 100 * scale;
  // The top left corner, far from the button; this finger becomes the pointer and stays down
  // through the next taps.
  Input::FeedTouchDown(1, 10, 10);
  engine.Step();
  Input::FeedTouchDown(2, x, y);
  engine.Step();
  EXPECT_TRUE(button->pressed());
  Input::FeedTouchUp(2, x, y);
  engine.Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Input::GetMouseButton(0));  // the first finger is still the pointer
  // The second finger pressed on the button but lifted off it; the first one's lift clicks nothing.
  Input::FeedTouchDown(3, x, y);
  Input::FeedTouchUp(3, 10, 10);
  Input::FeedTouchUp(1, x, y);
  engine.Step();
  EXPECT_EQ(clicks, 1);
  // Two fingers press it together: the first lift clicks it, and so does the second.
  Input::FeedTouchDown(4, x, y);
  Input::FeedTouchDown(5, x, y);
  engine.Step();
  Input::FeedTouchUp(4, x, y);
  // Both lifts arrive before the same step and must still count one by one, taking the clicks from
  // 1 to 3.
  Input::FeedTouchUp(5, x, y);
  engine.Step();
  EXPECT_EQ(clicks, 3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, InputToUiTest,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(2400, 1080)),
                         [](const auto& info) {
                           // Names the cases 1280x720 and 2400x1080. GoogleTest needs these names
                           // unique and made of letters, digits or underscores.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace engine::testing
