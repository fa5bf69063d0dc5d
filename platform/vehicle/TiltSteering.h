#pragma once
#include "platform/core/GameObject.h"

namespace engine {

template <class T>
class TypeBuilder;

// Steering by tilting the phone (it steers in the "Tilt" mode): held in landscape, turning it like a
// wheel by fullTilt degrees is full lock (the accelerometer, through SDL's sensor API). On a
// desktop without one, the mouse's horizontal place across the screen stands in: the left
// edge full left, the right edge full right.
class TiltSteering : public Component {
 public:
  float fullTilt = 30;
  float deadZone = 3;  // degrees of tilt that steer nothing

  static void Describe(TypeBuilder<TiltSteering>& t);
  float steer() const { return steer_; }
  void Update() override;

 private:
  float steer_ = 0;
};

}  // namespace engine
