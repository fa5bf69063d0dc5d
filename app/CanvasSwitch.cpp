/*
 * Hides the canvas it refers to by disabling it; with no canvas set, nothing happens.
 */
#include "app/CanvasSwitch.h"

void CanvasSwitch::Describe(engine::TypeBuilder<CanvasSwitch>& t) {
  t.Field("canvas", &CanvasSwitch::canvas).Op("Hide", &CanvasSwitch::Hide);
}

void CanvasSwitch::Hide() {
  if (engine::Canvas* c = canvas.Get()) c->SetEnabled(false);
}
