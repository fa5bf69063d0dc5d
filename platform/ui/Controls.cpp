/*
 * Registers the controls' fields with the type builder and implements their tint, click and toggle
 * behaviour. A toggle's graphic is enabled exactly as isOn says after each setter call.
 */
#include "platform/ui/Controls.h"

namespace engine {

void Selectable::Describe(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor);
}

Color Selectable::CurrentTint() const {
  // Being disabled wins over being pressed.
  if (!IsInteractable()) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

void Button::Describe(TypeBuilder<Button>& t) { t.Inherit<Selectable>().Field("onClick", &Button::onClick); }

void Button::OnClick() { onClick.Invoke(); }

void Toggle::Describe(TypeBuilder<Toggle>& t) {
  t.Inherit<Selectable>()
      .Field("isOn", &Toggle::isOn)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Op("SetIsOn", &Toggle::SetIsOn);
}

// isOn may have been set directly as a field, so the graphic is matched to it here.
void Toggle::Start() { ShowGraphic(); }

void Toggle::SetIsOn(bool on) {
  // An unchanged value raises no event, so a listener that sets the same value again does not
  // loop.
  if (on == isOn) return;
  isOn = on;
  ShowGraphic();
  // Invoked last, so listeners already see the new isOn and graphic.
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

}  // namespace engine
