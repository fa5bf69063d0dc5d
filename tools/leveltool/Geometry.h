#pragma once
#include <algorithm>
#include <cmath>

namespace leveltool {

inline constexpr float kPi = 3.14159265358979f;

// A point or direction on the ground plane: x east, z north (the world's y is up).
struct Ground {
  float x = 0, z = 0;

  friend Ground operator+(Ground a, Ground b) { return {a.x + b.x, a.z + b.z}; }
  friend Ground operator-(Ground a, Ground b) { return {a.x - b.x, a.z - b.z}; }
  friend Ground operator*(Ground a, float s) { return {a.x * s, a.z * s}; }
  float Length() const { return std::sqrt(x * x + z * z); }
  Ground Normalized() const {
    const float l = Length();
    return l > 0 ? Ground{x / l, z / l} : Ground{0, 1};
  }
  // The direction a quarter turn to the left of this one, seen from above.
  Ground Left() const { return {-z, x}; }
};

inline float Dot(Ground a, Ground b) { return a.x * b.x + a.z * b.z; }
// Positive when b lies to the left of a, seen from above (y up, x east, z north).
inline float Cross(Ground a, Ground b) { return a.x * b.z - a.z * b.x; }

// Headings are in degrees about the vertical axis; 0 faces +z and 90 faces +x, as an
// object's yaw does in the scene files.
inline Ground HeadingDirection(float degrees) {
  const float r = degrees * kPi / 180.0f;
  return {std::sin(r), std::cos(r)};
}
inline float HeadingOf(Ground direction) {
  float degrees = std::atan2(direction.x, direction.z) * 180.0f / kPi;
  if (degrees < 0) degrees += 360.0f;
  return degrees;
}
// The smallest angle between two headings, 0 to 180 degrees.
inline float HeadingDifference(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

inline float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

struct Point3 {
  float x = 0, y = 0, z = 0;
};

}  // namespace leveltool
