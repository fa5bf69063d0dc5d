#include <cmath>

#include "GameSceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/DrivingCamera.h"

namespace {
using engine::Vector3;
}  // namespace

// The chase camera on a forest level: a vehicle stopped with a pine's crown where the camera
// would stand behind it keeps the camera in front of the crown, not inside it, and the camera
// is given every prop of the level.
class ChaseCameraTest : public GameSceneTest {};

TEST_F(ChaseCameraTest, StaysOutOfATreesCrownBehindTheVehicle) {
  StoreChoice(1, 2);
  LoadGame();
  engine_->Step();
  engine::GameObject* car = Controller()->selectedVehicle.Get();
  const auto* follow = engine::Camera::Main()->GetComponent<engine::DrivingCamera>();
  ASSERT_TRUE(car && follow);
  const engine::GameObject* props = Object("Levels/Level2/Props");
  ASSERT_TRUE(props && !props->children().empty());
  EXPECT_GE(follow->obstacles().size(), props->children().size()) << "a cylinder for each drawn part";

  // A pine: a prop with a crown of cones above its trunk.
  const engine::GameObject* pine = nullptr;
  for (const engine::GameObject* prop : props->children())
    for (const engine::GameObject* part : prop->children())
      if (const auto* r = part->GetComponent<engine::MeshRenderer>(); r && r->shape == engine::MeshShape::Cone) pine = prop;
  ASSERT_TRUE(pine);
  // The vehicle 6 m from it, facing away, so the camera's place 7 m behind and 2.8 m up lies in it.
  const Vector3 tree = pine->transform().position();
  const Vector3 away{0.6f, 0, 0.8f};
  Vector3 at = tree + away * 6;
  if (auto ground = engine::PhysicsWorld::Current().Raycast(at + Vector3{0, 50, 0}, {0, -1, 0}, 150, 0xFFFFFFFFu, car))
    at.y = ground->point.y + 1;
  car->transform().SetPosition(at);
  car->transform().SetRotation(engine::Quaternion::AngleAxis(std::atan2(away.x, away.z) * 57.2957795f, {0, 1, 0}));
  car->GetComponent<engine::Rigidbody>()->SetVelocity({});
  engine_->RunFor(2);

  const Vector3 eye = engine::Camera::Main()->transform().position();
  for (const engine::DrivingCamera::Obstacle& o : follow->obstacles()) {
    const bool inside = std::hypot(eye.x - o.x, eye.z - o.z) < o.radius && eye.y > o.bottom && eye.y < o.top;
    EXPECT_FALSE(inside) << "the camera at (" << eye.x << ", " << eye.y << ", " << eye.z << ") is in a prop at ("
                         << o.x << ", " << o.z << ")";
  }
  const Vector3 carAt = car->transform().position();
  EXPECT_LT(std::hypot(eye.x - carAt.x, eye.z - carAt.z), 6.0f) << "it came in front of the tree";
}
