#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

// Added to the object of a banner being destroyed: 0.5 s later takes the banner out of the
// manager's list, 1 s after that destroys the object with its unit.
class DesAlt : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DesAlt>& t);

  void Awake() override;

 private:
  engine::Routine Remove();
};
