/*
 * Activates this object through a timed step sequence; each call to StartShowButton begins a wait
 * of its own.
 */
#include "gameplay/CloseBtn.h"

#include "platform/core/GameObject.h"

void CloseBtn::Describe(engine::TypeBuilder<CloseBtn>& t) {
  t.Op("StartShowButton", &CloseBtn::StartShowButton);
}

void CloseBtn::StartShowButton() { StartRoutine(ShowButton()); }

engine::Routine CloseBtn::ShowButton() {
  co_await engine::Wait(kShowAfterSeconds);
  gameObject().SetActive(true);
}
