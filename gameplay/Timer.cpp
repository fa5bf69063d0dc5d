#include "gameplay/Timer.h"

#include "gameplay/GameManager.h"
#include "gameplay/TwoDigits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void Timer::Describe(engine::TypeBuilder<Timer>& t) {
  t.Field("CounterText", &Timer::CounterText)
      .Field("seconds", &Timer::seconds)
      .Field("minutes", &Timer::minutes)
      .Field("timeOver", &Timer::timeOver);
}

void Timer::Start() {
  CounterText = GetComponent<engine::Text>();
  if (!CounterText)
    engine::Debug::LogWarning("Timer: " + gameObject().Path() + " has no Text to show the time on");
  Once = true;
}

void Timer::Update() {
  if (timeOver) {
    minutes = 0;
    seconds = 0;
    if (Once) {
      if (GameManager* controller = GameManager::instance.Get()) controller->GameOverFunc();
      Once = false;
    }
  } else {
    CountDown();
  }
  if (engine::Text* text = CounterText.Get()) text->text = TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

// Every minute after the first roll-over lasts 59 seconds: the roll-over resets to 59 and
// drops the rest of that frame, as the level limits were tuned with.
void Timer::CountDown() {
  seconds -= engine::Time::deltaTime();
  if (seconds <= 0) {
    minutes -= 1;
    seconds = 59;
  }
  if (minutes < 0) timeOver = true;
}
