#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine {

template <class T>
class TypeBuilder;

// The on-screen steering wheel (on a UI element with a RectLayout): a finger that lands on
// it turns it by dragging round its centre, up to maxAngle degrees either way, which is full
// lock. Let go, it springs back to the centre at returnSpeed degrees a second. Steers in
// the "Steering" mode; its image turns with it in every mode.
class SteeringWheel : public Component {
 public:
  float maxAngle = 180;
  float returnSpeed = 540;

  static void Describe(TypeBuilder<SteeringWheel>& t);
  float angle() const { return angle_; }  // degrees, + clockwise (steering right)
  void Update() override;
  void OnDisable() override;

 private:
  bool holding_ = false;
  long long finger_ = 0;
  float lastBearing_ = 0;
  float angle_ = 0;
};

}  // namespace engine
