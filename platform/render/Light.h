#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeBuilder.h"

namespace engine {

// The sun: a directional light shining along its object's forward axis (+z turned by its
// rotation), plus the ambient light that fills the shade. The first enabled light of the
// loaded scenes lights the world; without one the world is lit by a default sun.
class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1;
  Color ambientColor{0.6f, 0.66f, 0.75f, 1};
  float ambientIntensity = 0.6f;
  bool shadows = true;  // soft shadows under the objects that cast them

  static void Describe(TypeBuilder<Light>& t);
  static Light* Main();
  Vector3 Direction() const;  // unit vector the light travels along
};

}  // namespace engine
