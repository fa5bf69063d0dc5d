#pragma once
#include "platform/core/TypeBuilder.h"

// A control that appears a while after something starts it: ShowButton waits five seconds of
// game time and then activates this component's object. Nothing starts it by itself; the
// scene's wiring calls StartShowButton (on an active object, since a step sequence of an
// inactive object stops).
class CloseBtn : public engine::Component {
 public:
  static constexpr double kShowAfterSeconds = 5;

  static void Describe(engine::TypeBuilder<CloseBtn>& t);
  void StartShowButton();

 private:
  engine::Routine ShowButton();
};
