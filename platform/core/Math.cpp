/*
 * Builds quaternions from an axis angle or Euler degrees, combines them by multiplication, applies
 * them to vectors and reads them back as Euler degrees. Angles are degrees at the interface and
 * become radians only around the trigonometric calls. Euler and EulerAngles depend on each other:
 * the extraction formulas hold only for the axis order multiplied in Euler.
 */
#include "platform/core/Math.h"

#include <numbers>

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // Snaps rounding noise at a full turn to 0 and keeps the result below 360: -0.00001 plus 360
  // would otherwise read as 360 or just under it.
  if (d >= 360.0f - 1e-4f) d = 0;
  return d;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  float len = axis.Magnitude();
  // A zero axis gives no direction to turn about, and dividing by its length below would give NaN.
  if (len == 0) return Identity();
  float half = degrees * kDegToRad * 0.5f;
  // Dividing by the length here means the axis need not be normalised by the caller.
  float s = std::sin(half) / len;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz, so the matrix element m12 = -sin(x).
  Quaternion q = Normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  Vector3 e;
  // Near 90 degrees of x, the y and z turns share one axis and cannot be told apart. The limit is
  // reached at about 89.2 degrees, from where x snaps to 90 (or to -90, returned as 270).
  // Euler(90, 30, 10) therefore reads back as (90, 20, 0), which is the same rotation.
  if (std::fabs(sinX) >= 0.9999f) {
    // Gimbal lock: put the whole turn about the vertical axis.
    e.x = std::copysign(90.0f, sinX);
    e.y = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRadToDeg;
    e.z = 0;
  } else {
    e.x = std::asin(sinX) * kRadToDeg;
    e.y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRadToDeg;
    e.z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRadToDeg;
  }
  return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}

Quaternion Quaternion::Normalized() const {
  float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n == 0) return Identity();
  return {x / n, y / n, z / n, w / n};
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Holds for unit quaternions only; with another length the result is no longer a pure rotation.
Vector3 operator*(const Quaternion& q, Vector3 v) {
  // v' = v + 2w(u x v) + 2u x (u x v), with u the vector part.
  Vector3 u{q.x, q.y, q.z};
  auto cross = [](Vector3 a, Vector3 b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  Vector3 t = cross(u, v) * 2.0f;
  return v + t * q.w + cross(u, t);
}

bool ApproximatelyEqual(Vector3 a, Vector3 b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
         std::fabs(a.z - b.z) <= tolerance;
}

bool SameRotation(const Quaternion& a, const Quaternion& b, float tolerance) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // For unit quaternions the dot product is the cosine of half the angle between them, so the
  // default tolerance of 1e-4 accepts a difference of about 1.6 degrees.
  return std::fabs(std::fabs(dot) - 1.0f) <= tolerance;
}

}  // namespace engine
