#pragma once
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Canvas.h"

// Lets a button hide a canvas that code shows, such as the house-ad page's close button.
class CanvasSwitch : public engine::Component {
 public:
  engine::Ref<engine::Canvas> canvas;

  static void Describe(engine::TypeBuilder<CanvasSwitch>& t);
  void Hide();
};
