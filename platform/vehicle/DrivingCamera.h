#pragma once
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {

template <class T>
class TypeBuilder;

// Follows a vehicle from behind and above, on the object that carries the Camera: it
// eases towards a point `distance` metres behind the target and `height` above it,
// looking at `lookHeight` above the target, so bumps and turns do not shake the view. The
// easing works on the camera's place relative to the target, not on its place in the world,
// so the camera never drops back as the target speeds up: the vehicle keeps its size on
// screen at any speed, and only turns and changes of height are smoothed. It
// never goes inside the ground or a wall (a ray from the target to the camera's place
// stops it short), and the view widens by up to `maxExtraFieldOfView` degrees as the
// target speeds up to `wideSpeed` km/h. Things without a collider that the view should not pass
// through (a tree's crown, a bush) can be given as upright cylinders: the camera stops short of
// them too.
//
// Three views: near chase (`distance`, `height`), far chase (`farDistance`, `farHeight`) and the
// bonnet view, fixed to the vehicle just above the front of its chassis box, looking ahead.
class DrivingCamera : public Component {
 public:
  enum class View { NearChase, FarChase, Bonnet };
  static constexpr int kViewCount = 3;

  ObjectRef target;
  float distance = 7;
  float height = 2.8f;
  float lookHeight = 1.2f;
  float followSharpness = 5;  // how quickly the camera closes on its place (1/s)
  float turnSharpness = 4;    // how quickly it swings behind a turning target (1/s)
  float maxExtraFieldOfView = 12;
  float wideSpeed = 120;
  float clearance = 0.4f;  // metres kept between the camera and the ground
  float farDistance = 12;
  float farHeight = 4.6f;

  static void Describe(TypeBuilder<DrivingCamera>& t);

  void Start() override;
  void Update() override;
  // Puts the camera at its place at once (after a teleport of the target).
  void Snap();
  View view() const { return view_; }
  // Changes the view; the camera moves to the new place at once.
  void SetView(View view);

  // An upright cylinder the chase camera keeps out of, and keeps out from between itself and
  // the vehicle: its axis at (x, z) on the ground, from `bottom` to `top` metres high.
  struct Obstacle {
    float x = 0, z = 0, radius = 0, bottom = 0, top = 0;
  };
  void SetObstacles(std::vector<Obstacle> obstacles) { obstacles_ = std::move(obstacles); }
  const std::vector<Obstacle>& obstacles() const { return obstacles_; }

 private:
  void Follow(float dt);
  void FollowOnBonnet(GameObject& car);
  Vector3 ClearOfObstacles(Vector3 look, Vector3 at) const;
  std::vector<Obstacle> obstacles_;
  View view_ = View::NearChase;
  Vector3 heading_{0, 0, 1};
  Vector3 offset_;        // the camera's place relative to the followed point
  float followedY_ = 0;   // the target's height, eased
  float baseFieldOfView_ = -1;
  bool placed_ = false;
};

}  // namespace engine
