/*
 * Registers the light's fields by name, picks the first light a world scan returns, and derives
 * the light's direction from its object's rotation.
 */
#include "platform/render/Light.h"

#include "platform/render/WorldScan.h"

namespace engine {

void Light::Describe(TypeBuilder<Light>& t) {
  t.Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("ambientColor", &Light::ambientColor)
      .Field("ambientIntensity", &Light::ambientIntensity)
      .Field("shadows", &Light::shadows);
}

Light* Light::Main() {
  auto scan = WorldScan::Collect();
  return scan.lights.empty() ? nullptr : scan.lights.front();
}

Vector3 Light::Direction() const {
  Vector3 d = transform().rotation() * Vector3{0, 0, 1};
  const float m = d.Magnitude();
  // A rotation that yields no length falls back to straight down.
  return m > 0 ? d * (1 / m) : Vector3{0, -1, 0};
}

}  // namespace engine
