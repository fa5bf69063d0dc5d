/*
 * Converts between local and world space by recursion: a world getter asks the parent for its
 * world value and combines it with the local one, ending at the root. Nothing is cached, so a
 * moved ancestor shows at once, but the cost grows with depth. The setters go the other way and
 * store the local value that gives the requested world value under the current parent.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace engine {
namespace {

Vector3 DivideSafe(Vector3 a, Vector3 b) {
  // A parent scaled to 0 on an axis has flattened that coordinate, so it cannot be recovered; 0 is
  // returned instead of infinity or NaN.
  auto d = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? (p->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
  const Transform* p = parent();
  localRotation_ = (p ? p->rotation().Inverse() * world : world).Normalized();
}

Vector3 Transform::lossyScale() const {
  // Scales multiply per axis, (2, 1, 1) over (3, 1, 1) giving (6, 1, 1), without regard to
  // rotations in between.
  const Transform* p = parent();
  return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undoes TransformPoint in reverse order: translation first, then rotation, then scale.
  return DivideSafe(rotation().Inverse() * (world - position()), lossyScale());
}

}  // namespace engine
