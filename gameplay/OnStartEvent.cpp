/*
 * Start launches a coroutine that waits out the delay and then raises the event, so Start itself
 * does not block.
 */
#include "gameplay/OnStartEvent.h"

void OnStartEvent::Describe(engine::TypeBuilder<OnStartEvent>& t) {
  t.Field("OnStart", &OnStartEvent::OnStart).Field("DelayAfterStart", &OnStartEvent::DelayAfterStart);
}

void OnStartEvent::Start() { StartRoutine(FireAfterDelay()); }

engine::Routine OnStartEvent::FireAfterDelay() {
  co_await engine::Wait(DelayAfterStart);
  OnStart.Invoke();
}
