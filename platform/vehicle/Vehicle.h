#pragma once
#include <array>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/Axle.h"
#include "platform/vehicle/DriveCommand.h"
#include "platform/vehicle/Powertrain.h"
#include "platform/vehicle/Surface.h"

namespace engine {

template <class T>
class TypeBuilder;
class Rigidbody;

// How far a vehicle's parts have been upgraded, as factors on its stock figures: the engine's
// torque and top speed, the tyres' grip everywhere and again on loose ground, the suspension's
// travel and damping. 1 everywhere is stock.
struct VehicleTuning {
  float power = 1;
  float topSpeed = 1;
  float grip = 1;
  float looseGrip = 1;
  float travel = 1;
  float damping = 1;
};

// A drivable vehicle on raycast wheels, on the chassis object that carries the Rigidbody
// and the colliders (and the "Player" tag). Four wheels: the front axle's and the rear
// axle's, left then right. Every figure is a scene field, so vehicles can differ in
// weight, power, grip and suspension.
//
// Each fixed step, each wheel casts a ray down the chassis from its mount. A wheel on the
// ground pushes the chassis up with its spring and damper, and its tyre pushes along and
// across itself within a friction circle of its load (grip and lateralGrip). The drive
// torque of the powertrain is shared by the driven wheels; braking holds them, the
// handbrake the rear ones. Steering narrows from maxSteerAngle at rest to
// highSpeedSteerAngle at narrowSpeed. Anti-roll bars share the load across each axle, and
// lateral tyre forces act rollInfluence of the way from the centre of mass down to the
// ground, so bumps and turns do not tip the vehicle over. What each wheel stands on (the
// SurfaceMap of the ground its ray hit) sinks it, softens its spring, adds rolling resistance
// and scales its grip by the surface table; water holds the vehicle back by its depth. In the
// air its pitch changes only by what its wheels' spin gains or loses (throttle lifts the nose a
// little, brakes dip it), and steer turns it only if airControl is set. A vehicle lying on its
// side or roof for selfRightDelay seconds is set back on its wheels where it is, as the ground lies there and with
// its springs just reaching it, its wheels' old contacts forgotten. A kinematic chassis casts no
// rays and keeps its wheels where they last were; one that has never been simulated (placed
// by code, as on a showroom turntable) shows them where its springs settle under its weight
// on level ground, so it stands on what it is placed on.
class Vehicle : public Component {
 public:
  Axle front{1.3f, 0.8f, 0, 0.4f, 0.3f, 30000, 3000, 7500, 1.2f, 1.3f, 0.6f, 8000, true, false};
  Axle rear{-1.3f, 0.8f, 0, 0.4f, 0.3f, 30000, 3000, 7500, 1.2f, 1.3f, 0.6f, 8000, false, true};
  Powertrain powertrain;
  float brakeTorque = 3000;       // N m a wheel
  float handbrakeTorque = 2500;   // N m a rear wheel
  float maxSteerAngle = 32;       // degrees, at rest
  float highSpeedSteerAngle = 9;  // degrees, from narrowSpeed on
  float narrowSpeed = 110;        // km/h
  float steerSpeed = 160;         // degrees a second the wheels turn towards the asked angle
  float rollInfluence = 0.25f;
  float downforce = 1.0f;              // N per (m/s)^2: more tyre load, so more grip, at speed
  float speedDownforce = 0;            // N per (m/s)^2 more past speedDownforceFrom
  float speedDownforceFrom = 0;        // km/h
  float maxDownforce = 0.5f;           // the most downforce, as a share of the vehicle's weight
  float airDrag = 0.45f;               // N per (m/s)^2
  float rollingResistance = 0.015f;    // share of the load
  float airControl = 0;                // rad/s^2 of yaw in the air at full steer (none: no wheel, no turn)
  float selfRightDelay = 3;            // seconds on the side or roof before it is set upright
  std::vector<ObjectRef> wheelModels;  // front left, front right, rear left, rear right
  bool readPlayerInput = true;         // driven by the player: DriveControls hands it each frame's command

  static void Describe(TypeBuilder<Vehicle>& t);

  // The command the next fixed steps drive by, until another is set: the player's controls set
  // one each frame for a vehicle that readPlayerInput; scripts (the autopilot, tools) set their own.
  void SetCommand(const DriveCommand& command) { command_ = command; }
  const DriveCommand& command() const { return command_; }

  // Sets the upgrades from the stock figures the scene gave (taken at the first call).
  void SetTuning(const VehicleTuning& tuning);
  const VehicleTuning& tuning() const { return tuning_; }

  float speed() const;  // m/s along the chassis' forward axis
  float rpm() const { return gearbox_.rpm(); }
  int gear() const { return gearbox_.gear(); }
  bool reversing() const { return reversing_; }
  int wheelsOnGround() const;
  // Per wheel (0 FL, 1 FR, 2 RL, 3 RR).
  bool WheelOnGround(int wheel) const { return wheels_[wheel].grounded; }
  float SuspensionCompression(int wheel) const { return wheels_[wheel].compression; }  // metres
  float WheelSlip(int wheel) const { return wheels_[wheel].slip; }                     // sideways slide, m/s
  // What the wheel stood on at the last step (road while in the air).
  const GroundContact& WheelGround(int wheel) const { return wheels_[wheel].ground; }
  Vector3 WheelContact(int wheel) const { return wheels_[wheel].contact; }  // where it last touched
  float steerAngle() const { return steerAngle_; }                                     // degrees, + right
  // The hardest landing since the last call: the largest rise in spring force (N/kg).
  float TakeLandingImpact();
  bool rightedLastStep() const { return righted_; }
  // After the vehicle was moved from code: the wheels meet the ground afresh at the next step, at
  // rest, rather than reading the jump from where they were as a blow to their springs.
  void ForgetWheelContacts();

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  struct WheelState {
    bool grounded = false;
    float compression = 0;
    float previousCompression = 0;
    float slip = 0;
    float spin = 0;      // rad/s
    float rotation = 0;  // rad
    float airborne = 0;  // seconds off the ground
    float reach = 0;     // how far below its mount the wheel's centre sat at the last step
    Vector3 contact;
    GroundContact ground;
  };
  // The stages of a fixed step, in the order FixedUpdate runs them. ChassisStep (Vehicle.cpp)
  // is the chassis' pose and motion taken once at the step's start, in Bullet's frame.
  struct ChassisStep;
  // What the pedals do this step: the command's pedals, and which of them drives and which
  // brakes (swapped while reversing; a held brake at a crawl when neither is pressed).
  struct Pedals {
    float throttle = 0;
    float brake = 0;
    float drive = 0;
    float braking = 0;
  };
  // Each wheel's ground under it this step (none in the air) and the load its spring carries (N).
  struct WheelContacts {
    std::array<std::optional<RaycastHit>, 4> hit;
    std::array<float, 4> load{};
  };

  const Axle& AxleOf(int wheel) const { return wheel < 2 ? front : rear; }
  Vector3 Mount(int wheel) const;
  // command_, forward speed -> pedals; switches into and out of reverse.
  Pedals ReadPedals(float forwardSpeed);
  // steer command, forward speed -> steerAngle_, narrowing with speed at steerSpeed.
  void UpdateSteering(float dt, float forwardSpeed);
  // drive pedal, forward speed -> the torque on each driven wheel (N m), through the gearbox.
  float DriveTorque(float drivePedal, float forwardSpeed);
  // One ray a wheel: each wheel's contact and spring load; pushes the chassis up at the mounts.
  WheelContacts Suspension(const ChassisStep& chassis, PhysicsWorld& world);
  // Compressions -> the anti-roll bars' push on each axle.
  void AntiRoll(const ChassisStep& chassis);
  // Contacts, loads, pedals, drive torque -> each tyre's push along and across itself; the
  // wheels' spin and slip.
  void Tyres(const ChassisStep& chassis, const WheelContacts& contacts, const Pedals& pedals, float wheelTorque);
  // Each wheel in water holds the chassis back by the water's depth and the speed.
  void Water(const ChassisStep& chassis);
  // Drag, downforce, and the driver's turn while no wheel touches.
  void Air(const ChassisStep& chassis);
  // The wheel's spin in the air under drive and brakes, and its reaction on the chassis.
  void SpinInAir(const ChassisStep& chassis, int wheel, const Pedals& pedals, float wheelTorque);
  float GearRatio() const;  // the ratio of the gearbox's forward gear
  float Downforce(const ChassisStep& chassis, bool speedPart) const;  // N
  // A vehicle on its side or roof for selfRightDelay seconds is set on its wheels where it is.
  void SelfRight(float dt);
  void PlaceWheelModels();
  void RestWheelsUnderWeight(const Rigidbody& rb);

  struct StockFigures {
    float maxTorque, topSpeed;
    std::array<float, 2> travel, damping, reboundDamping, grip, lateralGrip;
  };
  std::optional<StockFigures> stock_;
  VehicleTuning tuning_;
  DriveCommand command_;
  Gearbox gearbox_;
  std::array<WheelState, 4> wheels_{};
  float steerAngle_ = 0;
  bool reversing_ = false;
  float upsideDownFor_ = 0;
  float landingImpact_ = 0;
  bool righted_ = false;
  bool simulated_ = false;  // a dynamic step has placed the wheels
  std::array<Quaternion, 4> modelRest_{};
  std::array<bool, 4> modelRestTaken_{};
};

}  // namespace engine
