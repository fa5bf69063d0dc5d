/*
 * Checks the countdown that locks the full-screen page's close button, first through a manager
 * with a downloaded ad and then on a bare NewAdTimer. The timer hides itself when it starts, so a
 * test has to open the page or activate the object before time runs. The text rounds the remaining
 * seconds up, and the button unlocks one frame after the count reaches zero, when the text turns
 * to "X".
 */
#include <gtest/gtest.h>

#include "tests/houseads/HouseAdsFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

class NewAdTimerTest : public HouseAdsFixture {};

TEST_F(NewAdTimerTest, PageCountsDownFourToOneThenUnlocksTheCloseButton) {
  httptest::LocalHttpServer server;
  server.Add("/feed", httptest::Respond(200, "spliting" + Item("#FS", 8, "com.full")));
  NewAd* manager = MakeManager(server.Url("/feed"));
  ASSERT_TRUE(StepUntil([&] { return !manager->AdObjects.empty(); }));
  EXPECT_FALSE(countdownText->gameObject().activeSelf());  // hidden until the page opens
  manager->ShowFullScreen();
  ASSERT_TRUE(canvas->enabled());
  const double shownAt = eng.time().gameTime;

  std::vector<std::string> shown;
  // The text count and the 10 s limit end the loop even if the "X" does not come.
  while (shown.size() < 6 && eng.time().gameTime - shownAt < 10) {
    eng.Step();
    // Only changes are recorded, so the many frames that show the same digit give one entry.
    if (shown.empty() || shown.back() != countdownText->text) shown.push_back(countdownText->text);
    if (countdownText->text != "X") {
      EXPECT_FALSE(closeButton->interactable) << countdownText->text;
    }
    if (countdownText->text == "X") break;
  }
  EXPECT_EQ((std::vector<std::string>{"4", "3", "2", "1", "0", "X"}), shown);
  EXPECT_TRUE(closeButton->interactable);
  // The timer is already reset to 3 s for the next show, which is why that one opens on "3" and
  // not "4".
  EXPECT_FLOAT_EQ(3.0f, timer->timeRemaining);
  EXPECT_NEAR(4.0, eng.time().gameTime - shownAt, 0.1);

  // The next show starts from 3 and locks the button again.
  manager->ShowFullScreen();
  EXPECT_FALSE(closeButton->interactable);
  eng.Step();
  // One frame in, about 2.98 s remain, which rounds up to "3".
  EXPECT_EQ("3", countdownText->text);
}

TEST_F(NewAdTimerTest, FromFourTenthsOfASecondItShowsOneThenX) {
  engine::GameObject* o = engine::GameObject::Create("Countdown");
  auto* text = o->AddComponent<engine::Text>();
  engine::GameObject* close = engine::GameObject::Create("Close");
  auto* button = close->AddComponent<engine::Button>();
  auto* t = o->AddComponent<NewAdTimer>();
  t->timeText = text;
  t->adCloseBtn = close;
  eng.Step();  // Start: hides itself and locks the button
  EXPECT_FALSE(o->activeSelf());
  EXPECT_FALSE(button->interactable);
  t->timeRemaining = 0.4f;
  o->SetActive(true);
  int frames = 0;
  while (t->timeRemaining > 0) {
    eng.Step();
    ++frames;
    // Skipped on the last frame, where the time is used up and the text is already "0".
    if (t->timeRemaining > 0) {
      EXPECT_EQ("1", text->text);
    }
  }
  // 0.4 s at 1/60 s a frame is 24 frames.
  EXPECT_EQ(24, frames);
  EXPECT_EQ("0", text->text);
  EXPECT_FALSE(button->interactable);
  eng.Step();
  EXPECT_EQ("X", text->text);
  EXPECT_TRUE(button->interactable);
  EXPECT_FLOAT_EQ(3.0f, t->timeRemaining);
}

TEST_F(NewAdTimerTest, SecondTimerDestroysItsOwnObject) {
  engine::GameObject* first = engine::GameObject::Create("First");
  first->AddComponent<NewAdTimer>();
  engine::GameObject* second = engine::GameObject::Create("Second");
  second->AddComponent<NewAdTimer>();
  eng.Step();
  EXPECT_EQ(nullptr, engine::GameObject::Find("Second"));
  ASSERT_TRUE(NewAdTimer::Instance);
  EXPECT_EQ(first, &NewAdTimer::Instance->gameObject());
}

}  // namespace
