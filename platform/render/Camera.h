#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeBuilder.h"

namespace engine {

enum class CameraClear { Sky, SolidColor };

// A perspective view of the world from its object, looking along the object's forward
// axis (+z turned by its rotation) with +y up. The enabled camera with the highest
// `depth` draws the frame. With the Sky clear the background is a gradient from
// `skyHorizonColor` at the horizon to `skyTopColor` overhead; else `backgroundColor`.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  int depth = 0;
  CameraClear clearMode = CameraClear::Sky;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  Color skyTopColor{0.24f, 0.45f, 0.78f, 1};
  Color skyHorizonColor{0.73f, 0.83f, 0.92f, 1};

  static void Describe(TypeBuilder<Camera>& t);
  // The enabled camera that draws the frame, or null.
  static Camera* Main();
};

template <>
struct EnumNames<CameraClear> {
  static constexpr std::pair<const char*, CameraClear> values[] = {{"Sky", CameraClear::Sky},
                                                                   {"SolidColor", CameraClear::SolidColor}};
};

}  // namespace engine
