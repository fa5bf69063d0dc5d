#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Graphics.h"

namespace engine {

// A control the pointer can press. `interactable` false shows it disabled and
// ignores presses; a disabled component ignores them too.
class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  static void Describe(TypeBuilder<Selectable>& t);
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool pressed() const { return pressed_; }
  // The tint the renderer multiplies into the target graphic.
  Color CurrentTint() const;

  virtual void OnPointerDown() { pressed_ = true; }
  virtual void OnPointerUp() { pressed_ = false; }
  virtual void OnClick() {}

 private:
  bool pressed_ = false;
};

class Button : public Selectable {
 public:
  Event onClick;

  static void Describe(TypeBuilder<Button>& t);
  void OnClick() override;
};

// A two-state switch. Pressing flips `isOn` and raises onValueChanged with the
// new state; SetIsOnWithoutNotify changes it silently.
class Toggle : public Selectable {
 public:
  bool isOn = true;
  Ref<Graphic> graphic;  // shown while on
  BoolEvent onValueChanged;

  static void Describe(TypeBuilder<Toggle>& t);
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnClick() override { SetIsOn(!isOn); }
  void Start() override;

 private:
  void ShowGraphic();
};

}  // namespace engine
