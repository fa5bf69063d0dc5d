#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeBuilder.h"

namespace engine {

// Scene fog: beyond `start` metres from the camera the world fades linearly into `color`,
// reaching it at `end`. The first enabled Fog of the loaded scenes applies; none, no fog.
// With `matchSky`, the fog takes the camera's sky horizon colour so that the far terrain
// melts into the sky.
class Fog : public Component {
 public:
  Color color{0.73f, 0.83f, 0.92f, 1};
  float start = 60;
  float end = 400;
  bool matchSky = true;

  static void Describe(TypeBuilder<Fog>& t);
  static Fog* Main();
};

}  // namespace engine
