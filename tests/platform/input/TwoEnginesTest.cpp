#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiTypes.h"

namespace engine::testing {
namespace {

// A full-screen button on its own canvas, counting clicks.
struct ButtonScene {
  Button* button = nullptr;
  int clicks = 0;
  void Build() {
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    GameObject* b = GameObject::Create("Button", root);
    auto* layout = b->AddComponent<RectLayout>();
    layout->anchorMin = {0, 0};
    layout->anchorMax = {1, 1};
    b->AddComponent<Image>();
    button = b->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }
};

// Two engines live in one process: each has its own pointer and keys, UI routing and screen
// size, and a press fed to one never reaches the other's controls.
TEST(TwoEnginesTest, PointerKeysUiRoutingAndScreenBelongToEachEngine) {
  RegisterUiTypes();
  auto first = std::make_unique<Engine>();
  engine::SetUpEngine(*first);
  ButtonScene firstUi;
  firstUi.Build();
  Canvas::SetScreenSize(800, 600);
  first->Step();

  auto second = std::make_unique<Engine>();  // current from now on
  engine::SetUpEngine(*second);
  ButtonScene secondUi;
  secondUi.Build();
  second->Step();
  EXPECT_EQ(Canvas::screenWidth(), 1280) << "a new engine starts on the default screen";
  EXPECT_EQ(Canvas::screenHeight(), 720);

  // The second engine is pressed, held and blocked.
  Input::FeedPointerDown(0, 100, 100);
  Input::FeedKeyDown(KeyCode::Space);
  EXPECT_TRUE(Input::GetMouseButton(0));
  second->Step();
  EXPECT_TRUE(secondUi.button->pressed());
  UiInput::SetBlocked(true);

  // The first sees none of it.
  first->MakeCurrent();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(UiInput::blocked());
  EXPECT_EQ(Canvas::screenWidth(), 800);
  first->Step();
  EXPECT_FALSE(firstUi.button->pressed());
  Input::FeedPointerUp(0, 100, 100);  // a release with no press in this engine clicks nothing
  first->Step();
  EXPECT_EQ(firstUi.clicks, 0);

  // The second's release clicks its own button once it is let through again.
  second->MakeCurrent();
  UiInput::SetBlocked(false);
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::FeedPointerUp(0, 100, 100);
  second->Step();
  EXPECT_EQ(secondUi.clicks, 1);
  EXPECT_EQ(firstUi.clicks, 0);

  // Going, the second hands back the first, whose objects and state are untouched.
  second.reset();
  EXPECT_EQ(Engine::Current(), first.get());
  EXPECT_EQ(Canvas::screenWidth(), 800);
  EXPECT_NE(GameObject::Find("Button"), nullptr);
  first.reset();
  EXPECT_EQ(Engine::Current(), nullptr);

  // A fresh engine after both starts clean, with nothing reset by hand.
  Engine fresh;
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(UiInput::blocked());
  EXPECT_EQ(Canvas::screenWidth(), 1280);
}

}  // namespace
}  // namespace engine::testing
