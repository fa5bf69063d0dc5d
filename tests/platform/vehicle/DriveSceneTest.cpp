#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/image/ImageAssets.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/vehicle/DrivingCamera.h"
#include "platform/vehicle/DriveControls.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleTypes.h"

namespace engine::testing {
namespace {

// The Drive scene as the game loads it, driven with the keyboard on the fixed clock.
class DriveSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterImageAssetLoaders();
    RegisterAudioTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterVehicleTypes();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Input::Reset();
    SceneManager::SetAssetsFolder(OFFROAD_SOURCE_DIR "/assets");
    engine_ = std::make_unique<Engine>();
    engine::SetUpEngine(*engine_);
    const auto loaded = SceneManager::LoadSceneNow("Drive");
    ASSERT_TRUE(loaded) << loaded.error();
    truck_ = GameObject::Find("TestTruck");
    camera_ = GameObject::Find("Camera");
    ASSERT_TRUE(truck_ && camera_);
  }
  void TearDown() override { Input::Reset(); }

  std::unique_ptr<Engine> engine_;
  GameObject* truck_ = nullptr;
  GameObject* camera_ = nullptr;
};

TEST_F(DriveSceneTest, HoldingUpDrivesTheTruckOverTheRampWithTheCameraBehindAndAbove) {
  EXPECT_EQ(truck_->tag, "Player");
  engine_->RunFor(2);
  const Vector3 start = truck_->transform().position();
  EXPECT_EQ(truck_->GetComponent<Vehicle>()->wheelsOnGround(), 4);
  Input::FeedKeyDown(KeyCode::UpArrow);
  float highest = start.y;
  for (int i = 0; i < 60 * 3; ++i) {
    engine_->RunFrames(1);
    highest = std::max(highest, truck_->transform().position().y);
    // The camera stays behind the truck and above it throughout, and as the truck speeds up it
    // keeps its distance rather than dropping back.
    Vector3 c = camera_->transform().position(), t = truck_->transform().position();
    ASSERT_LT(c.z, t.z) << "frame " << i;
    ASSERT_GT(c.y, t.y) << "frame " << i;
    const float behind = std::hypot(t.x - c.x, t.z - c.z);
    ASSERT_NEAR(behind, camera_->GetComponent<DrivingCamera>()->distance, 1.0f) << "frame " << i;
  }
  auto* sound = truck_->GetComponent<VehicleAudio>();
  ASSERT_TRUE(sound);
  EXPECT_GT(sound->enginePitch(), sound->idlePitch + 0.3f);  // revving
  Input::FeedKeyUp(KeyCode::UpArrow);
  EXPECT_GT(truck_->transform().position().z, start.z + 30);
  EXPECT_GT(highest, start.y + 1.2f);  // up the ramp and off its end
  engine_->RunFor(3);
  Vector3 up = truck_->transform().rotation() * Vector3{0, 1, 0};
  EXPECT_GT(up.y, 0.9f);  // landed on its wheels
}

}  // namespace
}  // namespace engine::testing
