/*
 * Advances an angle by game time and places the object on its circle, both at the start and on
 * each update. Position comes first, because the rotation depends on the line from there to the
 * target.
 */
#include "platform/render/OrbitMotion.h"

#include <cmath>

#include "platform/core/Time.h"

namespace engine {

void OrbitMotion::Describe(TypeBuilder<OrbitMotion>& t) {
  t.Field("centre", &OrbitMotion::centre)
      .Field("lookAt", &OrbitMotion::lookAt)
      .Field("radius", &OrbitMotion::radius)
      .Field("height", &OrbitMotion::height)
      .Field("degreesPerSecond", &OrbitMotion::degreesPerSecond)
      .Field("startDegrees", &OrbitMotion::startDegrees);
}

Quaternion LookRotation(Vector3 d) {
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  const float yaw = std::atan2(d.x, d.z) * 57.2957795f;
  // Positive pitch looks down: 30 down over 60 across gives about 26.6 degrees.
  const float pitch = -std::atan2(d.y, flat) * 57.2957795f;
  return Quaternion::Euler({pitch, yaw, 0});
}

void OrbitMotion::Start() {
  angle_ = startDegrees;
  Place();
}

void OrbitMotion::Update() {
  angle_ += degreesPerSecond * Time::deltaTime();
  Place();
}

void OrbitMotion::Place() {
  const float a = angle_ * 0.0174532925f;
  // Angle 0 lies towards +z and 90 towards +x.
  const Vector3 p = centre + Vector3{std::sin(a) * radius, height, std::cos(a) * radius};
  transform().SetPosition(p);
  transform().SetRotation(LookRotation(lookAt - p));
}

}  // namespace engine
