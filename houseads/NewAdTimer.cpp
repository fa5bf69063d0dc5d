/*
 * Counts down in Update while timerIsRunning is set, and unlocks the close button on the first
 * update that finds no time left. NewAd::ShowFullScreen reaches it through Instance, locks the
 * button and sets the flag to start a countdown.
 */
#include "houseads/NewAdTimer.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Controls.h"

engine::Ref<NewAdTimer> NewAdTimer::Instance;

void NewAdTimer::Describe(engine::TypeBuilder<NewAdTimer>& t) {
  t.Field("timeRemaining", &NewAdTimer::timeRemaining)
      .Field("timerIsRunning", &NewAdTimer::timerIsRunning)
      .Field("timeText", &NewAdTimer::timeText)
      .Field("adCloseBtn", &NewAdTimer::adCloseBtn);
}

void NewAdTimer::Awake() {
  if (NewAdTimer* registered = Instance.Get(); registered && registered != this) {
    engine::Destroy(&gameObject());
    return;
  }
  Instance = this;
}

void NewAdTimer::Start() {
  gameObject().SetActive(false);
  timerIsRunning = true;
  SetCloseButtonInteractable(false);
}

void NewAdTimer::Update() {
  if (!timerIsRunning) return;
  if (timeRemaining > 0) {
    timeRemaining -= engine::Time::deltaTime();
    DisplayTime(timeRemaining);
  } else {
    timerIsRunning = false;
    if (timeText) timeText->text = "X";
    SetCloseButtonInteractable(true);
    // A later countdown starts from 3, whatever the first one started from.
    timeRemaining = 3;
  }
}

void NewAdTimer::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void NewAdTimer::SetCloseButtonInteractable(bool interactable) {
  if (!adCloseBtn) return;
  if (auto* button = adCloseBtn->GetComponent<engine::Button>()) button->interactable = interactable;
}

void NewAdTimer::DisplayTime(float timeToDisplay) {
  // Adding 1 before rounding down shows the second in progress: 3.98 left gives 4.98, shown as 4,
  // and 0.5 left shows 1. The fmod wraps at 60, so 75 left shows 16.
  const int shown = static_cast<int>(std::floor(std::fmod(timeToDisplay + 1.0f, 60.0f)));
  if (timeText) timeText->text = std::to_string(shown);
}
