/*
 * Sends clicks in screen pixels to controls laid out in canvas units and checks which of them
 * react. The fixture sets a 1280 x 720 screen with one canvas, where a unit is a pixel and only y
 * is flipped: canvas y 200 is screen y 520. Tests add buttons and panels to it, and later siblings
 * lie on top.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiTypes.h"

namespace engine {
namespace {

class UiInputTest : public ::testing::Test {
 protected:
  UiInputTest() {
    RegisterUiTypes();
    Canvas::SetScreenSize(1280, 720);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // The blocked flag is static, so left on it would swallow the clicks of later tests.
  ~UiInputTest() override { UiInput::SetBlocked(false); }

  // A button of `size` centred at canvas point `at`, counting its clicks.
  Button* MakeButton(const char* name, Vector2 at, Vector2 size, int& clicks, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent ? parent : canvas);
    auto* layout = o->AddComponent<RectLayout>();
    // With both anchors in the bottom left corner, anchoredPosition is a plain canvas point and
    // sizeDelta the full size.
    layout->anchorMin = layout->anchorMax = {0, 0};
    layout->anchoredPosition = at;
    layout->sizeDelta = size;
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    // Holds a reference to the caller's counter, which must outlive any click on the button.
    b->onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }
  // An Image without a Button: it has no click to count but still stops presses from reaching what
  // lies beneath.
  GameObject* MakePanel(Vector2 at, Vector2 size) {
    GameObject* o = GameObject::Create("Panel", canvas);
    auto* layout = o->AddComponent<RectLayout>();
    layout->anchorMin = layout->anchorMax = {0, 0};
    layout->anchoredPosition = at;
    layout->sizeDelta = size;
    o->AddComponent<Image>();
    return o;
  }

  // Built before the constructor body creates the canvas, and destroyed after the destructor body
  // has run.
  Engine engine;
  GameObject* canvas;
};

// Canvas points have y up; screen points have y down.
TEST_F(UiInputTest, PressReachesTheTopmostInteractableControl) {
  int under = 0, over = 0;
  MakeButton("Under", {200, 200}, {100, 100}, under);
  MakeButton("Over", {220, 200}, {100, 100}, over);
  // Under covers x 150 to 250 and Over 170 to 270, so 230 lies in both and 160 in Under alone.
  UiInput::Click(230, 720 - 200);  // inside both: the later sibling is on top
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  UiInput::Click(160, 720 - 200);  // only the lower one is there
  EXPECT_EQ(under, 1);
}

TEST_F(UiInputTest, PanelsDisabledAndHiddenControlsSwallowOrIgnorePresses) {
  int clicks = 0;
  Button* b = MakeButton("B", {200, 200}, {100, 100}, clicks);
  b->interactable = false;
  UiInput::Click(200, 520);
  EXPECT_EQ(clicks, 0);
  b->interactable = true;
  b->gameObject().SetActive(false);
  UiInput::Click(200, 520);
  EXPECT_EQ(clicks, 0);
  // Each obstacle is undone before the next is tried, so every zero has one cause; the last click
  // shows that the button worked all along.
  b->gameObject().SetActive(true);
  GameObject* panel = MakePanel({200, 200}, {400, 400});
  UiInput::Click(200, 520);  // a panel on top blocks what is beneath it
  EXPECT_EQ(clicks, 0);
  panel->SetActive(false);
  UiInput::SetBlocked(true);  // an advert is up
  UiInput::Click(200, 520);
  EXPECT_EQ(clicks, 0);
  UiInput::SetBlocked(false);
  UiInput::Click(200, 520);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, AClickNeedsPressAndReleaseOnTheSameControl) {
  int a = 0, b = 0;
  MakeButton("A", {100, 100}, {100, 100}, a);
  Button* bb = MakeButton("B", {400, 100}, {100, 100}, b);
  UiInput::PointerDown(400, 620);
  EXPECT_TRUE(bb->pressed());
  EXPECT_EQ(bb->CurrentTint(), bb->pressedColor);
  // This point is inside A, which never got the press, so neither button counts a click.
  UiInput::PointerUp(100, 620);  // released elsewhere
  EXPECT_FALSE(bb->pressed());
  EXPECT_EQ(a + b, 0);
}

TEST_F(UiInputTest, AnchorsFollowTheScreenAspect) {
  int clicks = 0;
  Button* b = MakeButton("Right", {0, 0}, {100, 100}, clicks);
  auto* layout = b->gameObject().GetComponent<RectLayout>();
  layout->anchorMin = layout->anchorMax = {1, 0};  // pinned to the bottom right corner
  layout->pivot = {1, 0};
  Canvas::SetScreenSize(2400, 1080);  // wider than 16:9: the canvas is 1600 x 720 units
  // The scale is 1080 / 720 = 1.5 pixels per unit, so the width is 2400 / 1.5 = 1600 units. The
  // pivot puts the button's right edge there, and x is 1600 - 100 = 1500.
  Rect r = layout->WorldRect();
  EXPECT_FLOAT_EQ(r.x, 1500);
  EXPECT_FLOAT_EQ(r.y, 0);
  UiInput::Click(2400 - 30, 1080 - 30);
  EXPECT_EQ(clicks, 1);
  Canvas::SetScreenSize(1280, 720);
}

TEST_F(UiInputTest, PressesUseTheUnitsOfTheCanvasTheControlIsOn) {
  canvas->GetComponent<Canvas>()->referenceHeight = 1080;  // 1 unit = 720/1080 pixel on this screen
  int clicks = 0;
  MakeButton("B", {300, 300}, {60, 60}, clicks);
  // 300 units are 200 pixels here, so the click lands at (200, 520), the button's centre.
  UiInput::Click(300 * 720.0f / 1080, 720 - 300 * 720.0f / 1080);
  EXPECT_EQ(clicks, 1);
  // 300 pixels are 450 units, outside the button's 270 to 330, so the count stays at 1.
  UiInput::Click(300, 720 - 300);  // where the button would be in 720-unit canvases
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, ToggleNotifiesOnlyWhenAsked) {
  GameObject* o = GameObject::Create("T", canvas);
  auto* t = o->AddComponent<Toggle>();
  int changes = 0;
  // Starts as true so that the false below can only have come from the listener.
  bool last = true;
  t->onValueChanged.AddListener([&](bool on) {
    ++changes;
    last = on;
  });
  t->SetIsOn(false);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(last);
  t->SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(t->isOn);
  // A click flips the value and notifies, so the silent change to true above turns into false
  // here.
  t->OnClick();
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(t->isOn);
}

}  // namespace
}  // namespace engine
