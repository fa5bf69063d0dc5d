#include "gameplay/Timer.h"

void Timer::Describe(engine::TypeBuilder<Timer>& t) {
  t.Field("CounterText", &Timer::CounterText)
      .Field("seconds", &Timer::seconds)
      .Field("minutes", &Timer::minutes)
      .Field("timeOver", &Timer::timeOver);
}

void Timer::Update() {}
