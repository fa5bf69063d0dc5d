// The phone's screen in a desktop window: where window points land on the 2400 x 1080 screen,
// the mouse's place as the phone's tilt, the window fitted to the desktop, and the SDL mouse,
// touch and key events a phone window turns into fingers.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/input/GameControllers.h"
#include "platform/input/Input.h"
#include "platform/input/PhoneScreen.h"
#include "platform/input/SdlPhoneInput.h"
#include "platform/ui/Canvas.h"

namespace engine::testing {
namespace {

struct WindowPoint {
  const char* what;
  float windowWidth, windowHeight;
  Vector2 at;
  std::optional<Vector2> onPhone;  // none: in a bar, or no window
  Vector2 clamped;
};

TEST(PhoneScreenTest, WindowPointsLandOnThePhonesPixelsThroughTheLetterbox) {
  const WindowPoint cases[] = {
      // 1440 x 648 has the phone's shape: no bars, 0.6 window pixels a phone pixel.
      {"exact fit, top left", 1440, 648, {0, 0}, Vector2{0, 0}, {0, 0}},
      {"exact fit, centre", 1440, 648, {720, 324}, Vector2{1200, 540}, {1200, 540}},
      {"exact fit, last pixel",
       1440,
       648,
       {1439, 647},
       Vector2{2398.333f, 1078.333f},
       {2398.333f, 1078.333f}},
      {"exact fit, right of the window", 1440, 648, {1500, 324}, std::nullopt, {2400, 540}},
      // 1600 x 900 is taller: 1600 x 720 of screen, bars of 90 above and below.
      {"bars above and below, screen's top edge", 1600, 900, {800, 90}, Vector2{1200, 0}, {1200, 0}},
      {"bars above and below, in the top bar", 1600, 900, {800, 89}, std::nullopt, {1200, 0}},
      {"bars above and below, left edge middle", 1600, 900, {0, 450}, Vector2{0, 540}, {0, 540}},
      {"bars above and below, in the bottom bar", 1600, 900, {800, 810}, std::nullopt, {1200, 1080}},
      // 2400 x 600 is wider: 1333.3 x 600 of screen, bars of 533.3 left and right.
      {"bars left and right, centre", 2400, 600, {1200, 300}, Vector2{1200, 540}, {1200, 540}},
      {"bars left and right, in the left bar", 2400, 600, {500, 300}, std::nullopt, {0, 540}},
      {"bars left and right, far right", 2400, 600, {5000, 600}, std::nullopt, {2400, 1080}},
      // Larger than the phone: a 4800 x 2160 window shows each phone pixel as four.
      {"twice the phone", 4800, 2160, {2400, 1080}, Vector2{1200, 540}, {1200, 540}},
      {"no window yet", 0, 0, {10, 10}, std::nullopt, {0, 0}},
  };
  for (const WindowPoint& c : cases) {
    const Letterbox box = FitPhoneScreen(c.windowWidth, c.windowHeight);
    const auto onPhone = WindowToPhone(box, c.at);
    ASSERT_EQ(onPhone.has_value(), c.onPhone.has_value()) << c.what;
    if (onPhone) {
      EXPECT_NEAR(onPhone->x, c.onPhone->x, 0.01f) << c.what;
      EXPECT_NEAR(onPhone->y, c.onPhone->y, 0.01f) << c.what;
    }
    const Vector2 clamped = WindowToPhoneClamped(box, c.at);
    EXPECT_NEAR(clamped.x, c.clamped.x, 0.01f) << c.what;
    EXPECT_NEAR(clamped.y, c.clamped.y, 0.01f) << c.what;
  }
}

TEST(PhoneScreenTest, TheMouseAcrossTheScreenTiltsThePhoneAsItsAccelerometerTellsIt) {
  struct Case {
    float windowWidth, windowHeight, x, degrees;
  };
  const Case
      cases
          [] =
              {
                  {1440, 648, 0, -45},      {1440, 648, 360, -22.5f},  {1440, 648, 720, 0},
                  {1440, 648, 1080, 22.5f}, {1440, 648, 1440, 45},     {1440, 648, 2000, 45},
                  {2400, 600, 0, -45},  // in the left bar: the screen's left edge
                  {2400, 600, 1200, 0},     {2400, 600, 1866.67f, 45},
              };
  for (const Case& c : cases) {
    const float degrees = TiltDegreesAt(FitPhoneScreen(c.windowWidth, c.windowHeight), c.x);
    EXPECT_NEAR(degrees, c.degrees, 0.01f) << c.windowWidth << "x" << c.windowHeight << " at " << c.x;
    // The angle the driving reads back off the long side of the screen, and gravity's full size.
    const Vector3 a = AccelerationForTilt(degrees);
    const float g = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    EXPECT_NEAR(g, 9.81f, 0.001f);
    EXPECT_NEAR(std::asin(-a.y / g) * 57.2957795f, c.degrees, 0.01f);
  }
  EXPECT_EQ(TiltDegreesAt(FitPhoneScreen(0, 0), 100), 0);
}

TEST(PhoneScreenTest, TheWindowFitsThePhonesShapeIntoTheDesktop) {
  struct Case {
    int desktopWidth, desktopHeight, width, height;
  };
  const Case cases[] = {
      {1600, 900, 1440, 648},    // the width binds
      {1280, 720, 1152, 518},    // 0.48 of the phone
      {1000, 2000, 900, 405},    // a desktop on its side
      {3840, 2160, 2400, 1080},  // room to spare: the phone's own size, never larger
      {0, 0, 1200, 540},         // no desktop size known
  };
  for (const Case& c : cases) {
    const WindowSize size = PhoneWindowSize(c.desktopWidth, c.desktopHeight);
    EXPECT_EQ(size.width, c.width) << c.desktopWidth << "x" << c.desktopHeight;
    EXPECT_EQ(size.height, c.height) << c.desktopWidth << "x" << c.desktopHeight;
  }
}

// SDL's events on a 1600 x 900 phone window: 1600 x 720 of screen between bars of 90 pixels,
// 2/3 of a window pixel to a phone pixel.
class SdlPhoneInputTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1600, kHeight = 900;
  void SetUp() override {
    Input::Reset();
    GameControllers::Reset();
  }
  void TearDown() override {
    Input::Reset();
    GameControllers::Reset();
  }

  static void Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    EXPECT_TRUE(FeedSdlPhoneInputEvent(e, kWidth, kHeight));
  }
  static void Press(Uint8 button, int x, int y) { Button(SDL_MOUSEBUTTONDOWN, button, x, y); }
  static void Release(Uint8 button, int x, int y) { Button(SDL_MOUSEBUTTONUP, button, x, y); }
  static void Move(int x, int y, Uint32 buttons, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = buttons;
    e.motion.x = x;
    e.motion.y = y;
    EXPECT_TRUE(FeedSdlPhoneInputEvent(e, kWidth, kHeight));
  }
  static void Key(Uint32 type, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    EXPECT_TRUE(FeedSdlPhoneInputEvent(e, kWidth, kHeight));
  }
  // Where the fingers are, in phone pixels.
  static std::vector<Vector2> Fingers() {
    std::vector<Vector2> at;
    for (const Input::Pointer& p : Input::pointers()) at.push_back(p.position);
    return at;
  }
  static std::optional<Vector2> Finger(long long id) {
    for (const Input::Pointer& p : Input::pointers())
      if (p.id == id) return p.position;
    return std::nullopt;
  }
  static void ExpectAt(Vector2 got, Vector2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  }
};

TEST_F(SdlPhoneInputTest, TheRightButtonHoldsAFingerWhereItWasPressedWhileTheLeftDrags) {
  // The right button on the gas pedal, bottom right: it stays there as the mouse moves off.
  Press(SDL_BUTTON_RIGHT, 1500, 780);
  Move(200, 700, SDL_BUTTON_RMASK);
  ASSERT_EQ(Fingers().size(), 1u);
  ExpectAt(*Finger(kRightButtonFinger), {2250, 1035}, "pinned finger");
  // The left button steers with a second finger, which drags with the mouse in phone pixels.
  Press(SDL_BUTTON_LEFT, 200, 700);
  Move(260, 700, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK);
  ASSERT_EQ(Input::touchCount(), 2);
  ASSERT_TRUE(Finger(kLeftButtonFinger));
  ExpectAt(*Finger(kRightButtonFinger), {2250, 1035}, "pinned finger, the left one dragging");
  ExpectAt(*Finger(kLeftButtonFinger), {390, 915}, "dragging finger");
  // Dragged off the screen, into the bottom bar: the finger stays on the screen's edge.
  Move(260, 880, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK);
  ExpectAt(*Finger(kLeftButtonFinger), {390, 1080}, "dragged into the bar");
  Release(SDL_BUTTON_LEFT, 260, 880);
  ASSERT_EQ(Fingers().size(), 1u);
  ExpectAt(*Finger(kRightButtonFinger), {2250, 1035}, "pinned finger after the left lifts");
  Release(SDL_BUTTON_RIGHT, 260, 880);
  EXPECT_TRUE(Fingers().empty());
  EXPECT_EQ(Input::touchCount(), 0);
}

// A drag turns the garage's vehicle by the primary pointer's movement, in phone pixels.
TEST_F(SdlPhoneInputTest, ALeftDragMovesThePointerInPhonePixels) {
  Press(SDL_BUTTON_LEFT, 600, 450);
  Input::EndFrame();
  Move(660, 420, SDL_BUTTON_LMASK);
  EXPECT_TRUE(Input::GetMouseButton(0));
  Canvas::SetScreenSize(2400, 1080);  // the phone's screen: axis units are its share
  const float axisPerPixel = Input::kMouseAxisPerScreenWidth / 2400;
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 90 * axisPerPixel, 1e-4f);
  EXPECT_NEAR(Input::GetAxis("Mouse Y"), 45 * axisPerPixel, 1e-4f);
  // Without a button the mouse only tilts: no finger moves.
  Release(SDL_BUTTON_LEFT, 660, 420);
  Input::EndFrame();
  Move(900, 300, 0);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  EXPECT_EQ(Input::touchCount(), 0);
  Canvas::SetScreenSize(1280, 720);
}

TEST_F(SdlPhoneInputTest, AClickIsOneTapForTheUiWhereverTheMouseIsLetGo) {
  struct Case {
    const char* what;
    Uint8 button;
    int releaseX, releaseY;
    Vector2 tap;  // where the UI sees the press lifted
  };
  const Case cases[] = {
      {"left click", SDL_BUTTON_LEFT, 400, 300, {600, 315}},
      {"right click lifts where it was pressed", SDL_BUTTON_RIGHT, 900, 500, {600, 315}},
  };
  for (const Case& c : cases) {
    Input::Reset();
    Press(c.button, 400, 300);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << c.what;
    ExpectAt(Input::mousePosition(), {600, 315}, c.what);
    Input::EndFrame();
    Release(c.button, c.releaseX, c.releaseY);
    EXPECT_TRUE(Input::GetMouseButtonUp(0)) << c.what;
    EXPECT_FALSE(Input::GetMouseButton(0)) << c.what;
    ExpectAt(Input::mousePosition(), c.tap, c.what);
    EXPECT_EQ(Input::touchCount(), 0) << c.what;
  }
}

TEST_F(SdlPhoneInputTest, PressesInTheBarsTouchNothing) {
  Press(SDL_BUTTON_LEFT, 800, 40);
  Press(SDL_BUTTON_RIGHT, 800, 860);
  Move(800, 450, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  Release(SDL_BUTTON_LEFT, 800, 450);
  Release(SDL_BUTTON_RIGHT, 800, 450);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // The middle button is no finger.
  Press(SDL_BUTTON_MIDDLE, 800, 450);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlPhoneInputTest, ARealTouchIsOneFingerOnThePhoneAndTheMouseEventsMadeOfItAreDropped) {
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 7;
  down.tfinger.x = 0.5f;
  down.tfinger.y = 0.5f;
  EXPECT_TRUE(FeedSdlPhoneInputEvent(down, kWidth, kHeight));
  // What SDL makes of the same touch for programs that only read the mouse.
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 800, 450, SDL_TOUCH_MOUSEID);
  Move(850, 450, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID);
  ASSERT_EQ(Input::touchCount(), 1);
  ExpectAt(Fingers()[0], {1200, 540}, "the touch");
  SDL_Event up = down;
  up.type = up.tfinger.type = SDL_FINGERUP;
  EXPECT_TRUE(FeedSdlPhoneInputEvent(up, kWidth, kHeight));
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 800, 450, SDL_TOUCH_MOUSEID);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlPhoneInputTest, TheKeyboardDoesNotDriveButEscapeIsTheBackButton) {
  for (SDL_Scancode sc :
       {SDL_SCANCODE_UP, SDL_SCANCODE_W, SDL_SCANCODE_LEFT, SDL_SCANCODE_D, SDL_SCANCODE_SPACE})
    Key(SDL_KEYDOWN, sc);
  EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow));
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    Key(SDL_KEYDOWN, sc);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << sc;
    Key(SDL_KEYUP, sc);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << sc;
    Input::EndFrame();
  }
}

TEST_F(SdlPhoneInputTest, TheMousesPlaceIsTheTiltWithOrWithoutAButton) {
  StartSdlPhoneInput();
  auto tilt = [] {
    const Vector3 a = *GameControllers::Acceleration();
    return std::asin(-a.y / std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z)) * 57.2957795f;
  };
  ASSERT_TRUE(GameControllers::Acceleration().has_value());
  EXPECT_NEAR(tilt(), 0, 0.01f);  // level before the mouse moves
  Move(1200, 450, 0);
  EXPECT_NEAR(tilt(), 22.5f, 0.01f);
  Press(SDL_BUTTON_RIGHT, 0, 450);
  EXPECT_NEAR(tilt(), -45, 0.01f);
  Move(1600, 450, SDL_BUTTON_RMASK);
  EXPECT_NEAR(tilt(), 45, 0.01f);
  // The desktop's own sensor, should it have one, does not fight the mouse.
  SDL_Event sensor{};
  sensor.type = SDL_SENSORUPDATE;
  sensor.sensor.data[1] = 9.81f;
  EXPECT_TRUE(FeedSdlPhoneInputEvent(sensor, kWidth, kHeight));
  EXPECT_NEAR(tilt(), 45, 0.01f);
}

}  // namespace
}  // namespace engine::testing
