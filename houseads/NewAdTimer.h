#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// The countdown of the house-ad full-screen page: keeps the close button locked while it
// counts "4", "3", "2", "1", then shows "X" and unlocks it.
class NewAdTimer : public engine::Component {
 public:
  float timeRemaining = 4;
  bool timerIsRunning = false;
  engine::Ref<engine::Text> timeText;
  engine::ObjectRef adCloseBtn;

  static engine::Ref<NewAdTimer> Instance;

  static void Describe(engine::TypeBuilder<NewAdTimer>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Makes the close button pressable or not; a missing button or object is skipped.
  void SetCloseButtonInteractable(bool interactable);

 private:
  void DisplayTime(float timeToDisplay);
};
