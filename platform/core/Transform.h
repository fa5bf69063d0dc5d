/*
 * Holds an object's placement as a local position, rotation and scale, and reaches the parent
 * through the owning object. The local accessors touch only these stored values, while the world
 * accessors work through the parent chain. Rotation is kept solely as a quaternion, and the Euler
 * accessors convert on each call.
 */
#pragma once
#include "platform/core/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of an object relative to its parent. World values
// are derived on demand by walking up the hierarchy.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  // Inverse() only negates the vector part, which is the true inverse just for unit quaternions,
  // so the stored rotation is normalised on entry.
  void SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); }
  // Angles may read back differently from how they were set: -30 comes back as about 330.
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::Euler(degrees); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

 private:
  // Being a reference, it requires the owner to outlive this transform, and it rules out assigning
  // one transform to another.
  GameObject& owner_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
