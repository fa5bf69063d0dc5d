#include "platform/vehicle/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/SurfaceMap.h"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kRpmToRadPerSecond = 2 * std::numbers::pi_v<float> / 60.0f;
// A wheel's moment of inertia about its axle, as a share of the vehicle's mass times the square
// of the wheel's radius: a wheel and tyre of some 2% of the vehicle, most of it near the rim.
constexpr float kWheelInertiaShare = 0.012f;

float Dot(const btVector3& a, const btVector3& b) { return a.dot(b); }

}  // namespace

void Axle::Describe(FieldsBuilder<Axle>& b) {
  b.Field("z", &Axle::z)
      .Field("halfTrack", &Axle::halfTrack)
      .Field("height", &Axle::height)
      .Field("wheelRadius", &Axle::wheelRadius)
      .Field("suspensionTravel", &Axle::suspensionTravel)
      .Field("stiffness", &Axle::stiffness)
      .Field("damping", &Axle::damping)
      .Field("reboundDamping", &Axle::reboundDamping)
      .Field("grip", &Axle::grip)
      .Field("lateralGrip", &Axle::lateralGrip)
      .Field("slipVelocity", &Axle::slipVelocity)
      .Field("antiRoll", &Axle::antiRoll)
      .Field("steered", &Axle::steered)
      .Field("driven", &Axle::driven);
}

void Vehicle::Describe(TypeBuilder<Vehicle>& t) {
  t.Field("front", &Vehicle::front)
      .Field("rear", &Vehicle::rear)
      .Field("powertrain", &Vehicle::powertrain)
      .Field("brakeTorque", &Vehicle::brakeTorque)
      .Field("handbrakeTorque", &Vehicle::handbrakeTorque)
      .Field("maxSteerAngle", &Vehicle::maxSteerAngle)
      .Field("highSpeedSteerAngle", &Vehicle::highSpeedSteerAngle)
      .Field("narrowSpeed", &Vehicle::narrowSpeed)
      .Field("steerSpeed", &Vehicle::steerSpeed)
      .Field("rollInfluence", &Vehicle::rollInfluence)
      .Field("downforce", &Vehicle::downforce)
      .Field("speedDownforce", &Vehicle::speedDownforce)
      .Field("speedDownforceFrom", &Vehicle::speedDownforceFrom)
      .Field("maxDownforce", &Vehicle::maxDownforce)
      .Field("airDrag", &Vehicle::airDrag)
      .Field("rollingResistance", &Vehicle::rollingResistance)
      .Field("airControl", &Vehicle::airControl)
      .Field("selfRightDelay", &Vehicle::selfRightDelay)
      .Field("wheelModels", &Vehicle::wheelModels)
      .Field("readPlayerInput", &Vehicle::readPlayerInput);
}

// Only reports bad settings; the component runs on regardless. Wheel radius and stiffness are
// divisors later, and the negated tests catch NaN as well as zero.
void Vehicle::Awake() {
  if (!GetComponent<Rigidbody>())
    Debug::LogError("Vehicle on " + gameObject().Path() +
                    ": the chassis needs a Rigidbody on the same object");
  for (const Axle* a : {&front, &rear})
    if (!(a->wheelRadius > 0) || !(a->suspensionTravel > 0) || !(a->stiffness > 0) || a->damping < 0)
      Debug::LogError(
          "Vehicle on " + gameObject().Path() +
          ": an axle needs a wheel radius, suspension travel and stiffness above 0 and damping of 0 or more");
}

void Vehicle::OnEnable() {
  for (auto& w : wheels_) w.previousCompression = w.compression;
}

void Vehicle::ForgetWheelContacts() {
  for (auto& w : wheels_) {
    w.grounded = false;
    w.compression = w.previousCompression = 0;
    w.slip = 0;
    w.spin = 0;
    w.airborne = 0;
  }
}

// Even wheel numbers are on the left (-x), odd ones on the right, in chassis space.
Vector3 Vehicle::Mount(int wheel) const {
  const Axle& a = AxleOf(wheel);
  return {wheel % 2 == 0 ? -a.halfTrack : a.halfTrack, a.height, a.z};
}

// Projects the velocity on the chassis' forward axis: negative when rolling backwards, 0 in a pure
// sideways slide or without a Rigidbody.
float Vehicle::speed() const {
  const Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) return 0;
  Vector3 v = rb->velocity();
  Vector3 f = transform().rotation() * Vector3{0, 0, 1};
  return v.x * f.x + v.y * f.y + v.z * f.z;
}

int Vehicle::wheelsOnGround() const {
  return static_cast<int>(
      std::count_if(wheels_.begin(), wheels_.end(), [](const WheelState& w) { return w.grounded; }));
}

void Vehicle::SetTuning(const VehicleTuning& tuning) {
  if (!stock_)
    stock_ = StockFigures{powertrain.maxTorque,
                          powertrain.topSpeed,
                          {front.suspensionTravel, rear.suspensionTravel},
                          {front.damping, rear.damping},
                          {front.reboundDamping, rear.reboundDamping},
                          {front.grip, rear.grip},
                          {front.lateralGrip, rear.lateralGrip}};
  tuning_ = tuning;
  powertrain.maxTorque = stock_->maxTorque * tuning.power;
  powertrain.topSpeed = stock_->topSpeed * tuning.topSpeed;
  for (int i = 0; i < 2; ++i) {
    Axle& a = i == 0 ? front : rear;
    a.suspensionTravel = stock_->travel[i] * tuning.travel;
    a.damping = stock_->damping[i] * tuning.damping;
    a.reboundDamping = stock_->reboundDamping[i] * tuning.damping;
    a.grip = stock_->grip[i] * tuning.grip;
    a.lateralGrip = stock_->lateralGrip[i] * tuning.grip;
  }
}

// Reading clears the value, so it suits a single consumer: a second call before another landing
// gets 0. The value is the speed towards the chassis' underside at touchdown.
float Vehicle::TakeLandingImpact() {
  float impact = landingImpact_;
  landingImpact_ = 0;
  return impact;
}

// The steering limit narrows linearly with speed, either way: with the default angles, 55 km/h is
// half of narrowSpeed, so the limit is 32 + (9 - 32) * 0.5 = 20.5 degrees.
void Vehicle::UpdateSteering(float dt, float forwardSpeed) {
  float share = std::clamp(std::fabs(forwardSpeed) / std::max(1.0f, narrowSpeed / 3.6f), 0.0f, 1.0f);
  float limit = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * share;
  float target = std::clamp(command_.steer, -1.0f, 1.0f) * limit;
  // The wheels come back to centre faster than they turn in.
  float rate = steerSpeed * dt * (std::fabs(target) < std::fabs(steerAngle_) ? 1.5f : 1.0f);
  // Clamping the change to one step's rate lands exactly on the target instead of swinging round
  // it.
  steerAngle_ += std::clamp(target - steerAngle_, -rate, rate);
}

// The chassis as a fixed step finds it, before any stage pushes on it: Bullet's pose (at the
// centre of mass), its axes, and its motion.
struct Vehicle::ChassisStep {
  btRigidBody* body;
  float dt;
  float mass;
  btTransform pose;
  btVector3 right, up, forward;
  btVector3 com;
  Vector3 comLocal;  // the centre of mass in the object's space, scaled
  btVector3 velocity;
  float forwardSpeed;

  btVector3 ToWorld(Vector3 local) const { return pose * ToBt(local - comLocal); }
  float Weight() const { return mass * std::fabs(PhysicsWorld::Current().gravity().y); }
  // Lateral forces act part of the way up to the centre of mass: less roll.
  btVector3 LateralPoint(const btVector3& contact, float rollInfluence) const {
    return contact + up * ((1 - rollInfluence) * Dot(com - contact, up));
  }
};

void Vehicle::FixedUpdate() {
  righted_ = false;
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb || !rb->isActiveAndEnabled()) return;
  if (rb->isKinematic) {
    if (!simulated_) RestWheelsUnderWeight(*rb);
    return;
  }
  PhysicsWorld& world = PhysicsWorld::Current();
  btRigidBody* body = world.BodyOf(gameObject());
  if (!body) return;
  simulated_ = true;
  const btTransform pose = body->getWorldTransform();
  const btMatrix3x3& basis = pose.getBasis();
  const btVector3 velocity = body->getLinearVelocity();
  const ChassisStep chassis{body,
                            Time::fixedDeltaTime(),
                            rb->mass,
                            pose,
                            basis.getColumn(0),
                            basis.getColumn(1),
                            basis.getColumn(2),
                            pose.getOrigin(),
                            Vector3::Scale(rb->centerOfMass, transform().lossyScale()),
                            velocity,
                            Dot(velocity, basis.getColumn(2))};
  body->activate(true);

  const Pedals pedals = ReadPedals(chassis.forwardSpeed);
  UpdateSteering(chassis.dt, chassis.forwardSpeed);
  const float wheelTorque = DriveTorque(pedals.drive, chassis.forwardSpeed);
  const WheelContacts contacts = Suspension(chassis, world);
  AntiRoll(chassis);
  Tyres(chassis, contacts, pedals, wheelTorque);
  Water(chassis);
  Air(chassis);
  SelfRight(chassis.dt);
  for (auto& w : wheels_) w.rotation = std::fmod(w.rotation, 2 * std::numbers::pi_v<float>);
}

Vehicle::Pedals Vehicle::ReadPedals(float forwardSpeed) {
  // The brake pedal reverses once the vehicle has stopped, the throttle goes forwards again.
  Pedals p;
  p.throttle = std::clamp(command_.throttle, 0.0f, 1.0f);
  p.brake = std::clamp(command_.brake, 0.0f, 1.0f);
  if (!reversing_ && p.brake > 0.1f && p.throttle < 0.1f && forwardSpeed < 0.5f) reversing_ = true;
  if (reversing_ && p.throttle > 0.1f && forwardSpeed > -0.5f) reversing_ = false;
  p.drive = reversing_ ? p.brake : p.throttle;
  p.braking = reversing_ ? p.throttle : p.brake;
  // No pedal at a crawl: hold the vehicle, so it does not creep down a slope.
  if (p.drive < 0.05f && p.braking < 0.05f && std::fabs(forwardSpeed) < 0.5f) p.braking = 0.4f;
  return p;
}

float Vehicle::DriveTorque(float drivePedal, float forwardSpeed) {
  const int drivenCount = (front.driven ? 2 : 0) + (rear.driven ? 2 : 0);
  if (drivenCount == 0) return 0;
  const Axle& driveAxle = rear.driven ? rear : front;
  return gearbox_.Drive(powertrain, drivePedal, forwardSpeed / driveAxle.wheelRadius, forwardSpeed, reversing_) /
         static_cast<float>(drivenCount);
}

Vehicle::WheelContacts Vehicle::Suspension(const ChassisStep& chassis, PhysicsWorld& world) {
  WheelContacts contacts;
  const float dt = chassis.dt;
  for (int i = 0; i < 4; ++i) {
    const Axle& a = AxleOf(i);
    WheelState& w = wheels_[i];
    const btVector3 mount = chassis.ToWorld(Mount(i));
    std::optional<RaycastHit>& hit = contacts.hit[i];
    hit = world.Raycast(FromBt(mount), FromBt(-chassis.up), a.suspensionTravel + a.wheelRadius, 0xFFFFFFFFu,
                        &gameObject());
    bool wasGrounded = w.grounded;
    w.previousCompression = w.compression;
    w.grounded = hit.has_value();
    if (!w.grounded) {
      w.compression = 0;
      w.slip = 0;
      w.airborne += dt;
      w.ground = {};
      continue;
    }
    // The ground's material: soft ground lets the wheel sink and softens the spring.
    w.ground = hit->collider ? GroundUnder(hit->collider->gameObject(), hit->point) : GroundContact{};
    const SurfaceTraits& ground = TraitsOf(w.ground.surface);
    float reach = hit->distance - a.wheelRadius + ground.sink;
    w.compression = std::clamp(a.suspensionTravel - reach, 0.0f, a.suspensionTravel);
    w.contact = hit->point;
    // From the unclamped reach, so a bottomed-out spring still sees how fast it moves.
    float compressionSpeed = wasGrounded ? (w.reach - reach) / dt : 0.0f;
    w.reach = reach;
    // A landing counts after a real flight, not a wheel skipping over a bump.
    if (!wasGrounded && w.airborne > 0.25f)
      landingImpact_ = std::max(landingImpact_, Dot(-chassis.velocity, chassis.up));
    w.airborne = 0;
    float force = ground.softness * (a.stiffness * w.compression +
                                     (compressionSpeed > 0 ? a.damping : a.reboundDamping) * compressionSpeed);
    // Bottoming out: the bump stop takes what the spring cannot, and gives little of it back.
    if (reach < 0) force += a.stiffness * 10 * -reach * (compressionSpeed > 0 ? 1.0f : 0.1f);
    contacts.load[i] = std::max(0.0f, force);
    chassis.body->applyForce(chassis.up * contacts.load[i], mount - chassis.com);
  }
  return contacts;
}

// The compressed side is pushed up and the extended side down.
void Vehicle::AntiRoll(const ChassisStep& chassis) {
  for (int axle = 0; axle < 2; ++axle) {
    const Axle& a = axle == 0 ? front : rear;
    int l = axle * 2, r = l + 1;
    float f = a.antiRoll * (wheels_[l].compression - wheels_[r].compression);
    if (wheels_[l].grounded) chassis.body->applyForce(chassis.up * f, chassis.ToWorld(Mount(l)) - chassis.com);
    if (wheels_[r].grounded) chassis.body->applyForce(chassis.up * -f, chassis.ToWorld(Mount(r)) - chassis.com);
  }
}

// The most a tyre may push is what stops its contact point within the step, shared among the
// wheels on the ground and measured with the chassis' inertia at that point, so that stopping
// forces below the centre of mass never rock the chassis.
void Vehicle::Tyres(const ChassisStep& chassis, const WheelContacts& contacts, const Pedals& pedals,
                    float wheelTorque) {
  btRigidBody* body = chassis.body;
  const float dt = chassis.dt;
  const float wheelMass = chassis.mass / 4;
  const float sharing = 0.8f / static_cast<float>(std::max(1, wheelsOnGround()));
  // Soft ground holds a tyre back by the load of the weight and the plain downforce: the load of the
  // downforce past speedDownforceFrom adds grip, not sinking, so it sharpens turns at speed without
  // slowing the vehicle in mud.
  const float pressed = chassis.Weight() + Downforce(chassis, false);
  const float pressedAtSpeed = chassis.Weight() + Downforce(chassis, true);
  const float sinkingShare = pressedAtSpeed > 0 ? pressed / pressedAtSpeed : 1.0f;
  for (int i = 0; i < 4; ++i) {
    const Axle& a = AxleOf(i);
    WheelState& w = wheels_[i];
    if (!w.grounded) {
      SpinInAir(chassis, i, pedals, wheelTorque);
      continue;
    }
    const btVector3 n = ToBt(contacts.hit[i]->normal);
    const float steer = a.steered ? steerAngle_ * kDegToRad : 0.0f;
    btVector3 heading = chassis.forward * std::cos(steer) + chassis.right * std::sin(steer);
    btVector3 fwd = heading - n * Dot(heading, n);
    if (fwd.length2() < 1e-6f) continue;
    fwd.normalize();
    btVector3 side = n.cross(fwd).normalized();
    const btVector3 contact = ToBt(w.contact);
    const btVector3 lateralPoint = chassis.LateralPoint(contact, rollInfluence);
    const btVector3 v = body->getVelocityInLocalPoint(contact - chassis.com);
    const float vf = Dot(v, fwd), vs = Dot(v, side);
    const float load = contacts.load[i];

    const SurfaceTraits& ground = TraitsOf(w.ground.surface);
    const float looseGrip = ground.loose ? tuning_.looseGrip : 1.0f;
    const float surfaceGrip = ground.grip * looseGrip;
    bool handbraked = command_.handbrake && &a == &rear;
    const float stopX = sharing / body->computeImpulseDenominator(contact, fwd) / dt;
    const float stopY = sharing / body->computeImpulseDenominator(lateralPoint, side) / dt;
    float lateralGrip = a.lateralGrip * ground.cornering * looseGrip * (handbraked ? 0.55f : 1.0f);
    float fy = -std::clamp(vs / a.slipVelocity, -1.0f, 1.0f) * lateralGrip * load;
    fy = std::clamp(fy, -std::fabs(vs) * stopY, std::fabs(vs) * stopY);
    float maxX = a.grip * surfaceGrip * load, maxY = lateralGrip * load;
    // Traction control: the drive never asks more of a tyre than the grip its turn leaves it, so a
    // wheel under full throttle in a bend keeps its hold sideways on slippery ground.
    const float sideUse = maxY > 0 ? std::min(1.0f, std::fabs(fy) / maxY) : 0.0f;
    const float driveLimit = 0.95f * maxX * std::max(0.3f, std::sqrt(1 - sideUse * sideUse));
    float fx = a.driven ? std::clamp(wheelTorque / a.wheelRadius, -driveLimit, driveLimit) : 0.0f;
    float brakeForce = pedals.braking * brakeTorque / a.wheelRadius;
    if (handbraked) brakeForce += handbrakeTorque / a.wheelRadius;
    // Brakes oppose the rolling speed, never more than stops the wheel within the step.
    fx -= std::clamp(vf * stopX, -brakeForce, brakeForce);
    fx -= (rollingResistance + ground.rollingResistance * sinkingShare) * load * std::clamp(vf / 0.5f, -1.0f, 1.0f);
    // Friction circle of the tyre's load: a wheel that touches the ground without load (its spring
    // fully out) has no grip to brake or push with.
    if (!(maxX > 0)) fx = 0;
    if (!(maxY > 0)) fy = 0;
    float use = (maxX > 0 ? (fx / maxX) * (fx / maxX) : 0) + (maxY > 0 ? (fy / maxY) * (fy / maxY) : 0);
    float spinSlip = 0;
    if (use > 1) {
      float s = 1 / std::sqrt(use);
      spinSlip = (1 - s) * std::fabs(fx) / std::max(1.0f, wheelMass);
      fx *= s;
      fy *= s;
    }
    w.slip = std::fabs(vs) + spinSlip;
    body->applyForce(fwd * fx, contact - chassis.com);
    body->applyForce(side * fy, lateralPoint - chassis.com);
    w.spin = handbraked ? 0.0f : vf / a.wheelRadius;
    w.rotation += w.spin * dt;
  }
}

// A wheel off the ground while others touch (skipping over a bump) only spins for show. With no
// wheel on the ground, a wheel spins up under drive, no faster than the engine's redline in its
// gear lets it, is held by the brakes and slowly spins down by itself; what the wheel gains in
// spin about its axle the chassis loses: held throttle lifts the nose a little, braking dips it.
void Vehicle::SpinInAir(const ChassisStep& chassis, int wheel, const Pedals& pedals, float wheelTorque) {
  const Axle& a = AxleOf(wheel);
  WheelState& w = wheels_[wheel];
  const float dt = chassis.dt;
  if (wheelsOnGround() > 0) {
    const float showInertia = chassis.mass / 4 * a.wheelRadius * a.wheelRadius;
    w.spin = (w.spin + (a.driven ? wheelTorque / showInertia : 0) * dt) * 0.98f;
    w.rotation += w.spin * dt;
    return;
  }
  const float inertia = kWheelInertiaShare * chassis.mass * a.wheelRadius * a.wheelRadius;
  float spin = w.spin * 0.999f;
  if (a.driven && wheelTorque != 0) {
    const float ratio = (reversing_ ? powertrain.reverseGear : GearRatio()) * powertrain.finalDrive;
    const float redline = ratio > 0 ? powertrain.maxRpm * kRpmToRadPerSecond / ratio : 0.0f;
    const float driven = spin + wheelTorque / inertia * dt;
    if (wheelTorque > 0 && spin < redline) spin = std::min(driven, redline);
    if (wheelTorque < 0 && spin > -redline) spin = std::max(driven, -redline);
  }
  float holding = pedals.braking * brakeTorque;
  if (command_.handbrake && &a == &rear) holding += handbrakeTorque;
  const float held = holding / inertia * dt;
  spin = spin > 0 ? std::max(0.0f, spin - held) : std::min(0.0f, spin + held);
  chassis.body->applyTorqueImpulse(-chassis.right * (inertia * (spin - w.spin)));
  w.spin = spin;
  w.rotation += w.spin * dt;
}

float Vehicle::GearRatio() const {
  const int gear = gearbox_.gear();
  if (powertrain.gears.empty()) return 1.0f;
  return powertrain.gears[std::clamp(gear, 1, static_cast<int>(powertrain.gears.size())) - 1];
}

void Vehicle::Water(const ChassisStep& chassis) {
  const float v = chassis.velocity.length();
  if (v < 1e-3f) return;
  for (const WheelState& w : wheels_) {
    if (!w.grounded || w.ground.waterDepth <= 0) continue;
    const float d = w.ground.waterDepth;
    chassis.body->applyCentralForce(-chassis.velocity / v * (d * (kWaterDrag * v * v + kWaterWade * v)));
  }
}

// Grows with the square of the speed, and faster past speedDownforceFrom, up to maxDownforce of the
// weight, so that the springs of a fast vehicle never bottom out under it. Without the part past
// speedDownforceFrom when `speedPart` is false.
float Vehicle::Downforce(const ChassisStep& chassis, bool speedPart) const {
  const float v2 = chassis.velocity.length2(), from = speedDownforceFrom / 3.6f;
  const float force = downforce * v2 + (speedPart ? speedDownforce * std::max(0.0f, v2 - from * from) : 0.0f);
  return std::clamp(force, 0.0f, std::max(0.0f, maxDownforce) * chassis.Weight());
}

void Vehicle::Air(const ChassisStep& chassis) {
  btRigidBody* body = chassis.body;
  const btVector3& velocity = chassis.velocity;
  const float v2 = velocity.length2();
  if (v2 > 1e-6f) body->applyCentralForce(-velocity.normalized() * (airDrag * v2));
  if (wheelsOnGround() > 0) {
    body->applyCentralForce(-chassis.up * Downforce(chassis, true));
  } else if (airControl > 0) {
    body->setAngularVelocity(body->getAngularVelocity() + chassis.up * (command_.steer * airControl * chassis.dt));
  }
}

void Vehicle::SelfRight(float dt) {
  Rigidbody* rb = GetComponent<Rigidbody>();
  Quaternion q = transform().rotation();
  Vector3 up = q * Vector3{0, 1, 0};
  bool stuck = up.y < 0.35f && rb->velocity().Magnitude() < 3 && wheelsOnGround() < 3;
  upsideDownFor_ = stuck ? upsideDownFor_ + dt : 0;
  if (upsideDownFor_ < selfRightDelay) return;
  upsideDownFor_ = 0;
  Vector3 f = q * Vector3{0, 0, 1};
  float heading = std::atan2(f.x, f.z) * kRadToDeg;
  if (std::fabs(f.x) < 1e-4f && std::fabs(f.z) < 1e-4f) {
    Vector3 u = q * Vector3{0, 1, 0};
    heading = std::atan2(-u.x, -u.z) * kRadToDeg;  // nose straight down or up: the roof says where
  }
  // Set down on its wheels the way the ground under it lies, the springs just reaching it, so that
  // it neither drops onto them nor lands on one side on a slope.
  const Quaternion yaw = Quaternion::AngleAxis(heading, {0, 1, 0});
  const Vector3 at = transform().position(), ahead = yaw * Vector3{0, 0, 1}, right = yaw * Vector3{1, 0, 0};
  const float above = std::max(front.wheelRadius, rear.wheelRadius) + std::max(front.suspensionTravel, rear.suspensionTravel) + 3;
  auto groundAt = [&](Vector3 p) {
    const auto hit = PhysicsWorld::Current().Raycast(p + Vector3{0, above, 0}, {0, -1, 0}, above + 20, 0xFFFFFFFFu,
                                                      &gameObject());
    return hit ? hit->point.y : at.y - above;
  };
  const float span = std::max(0.5f, std::max(front.halfTrack, rear.halfTrack));
  const float frontY = groundAt(at + ahead * front.z), backY = groundAt(at + ahead * rear.z);
  const float leftY = groundAt(at - right * span), rightY = groundAt(at + right * span);
  const float wheelbase = std::max(0.5f, front.z - rear.z);
  const float pitch = -std::atan2(frontY - backY, wheelbase) * kRadToDeg;
  const float roll = std::atan2(rightY - leftY, 2 * span) * kRadToDeg;
  float reach = 0;  // how far the chassis' origin stands above the ground with its springs fully out
  for (int i = 0; i < 4; ++i) {
    const Axle& a = AxleOf(i);
    reach = std::max(reach, a.wheelRadius + a.suspensionTravel - a.height);
  }
  const float ground = std::max({groundAt(at), frontY, backY, leftY, rightY});
  transform().SetPosition({at.x, ground + reach + 0.1f, at.z});
  transform().SetRotation(yaw * Quaternion::AngleAxis(pitch, {1, 0, 0}) * Quaternion::AngleAxis(roll, {0, 0, 1}));
  rb->SetVelocity({});
  rb->SetAngularVelocity({});
  ForgetWheelContacts();
  righted_ = true;
}

// Solves spring force = weight share for each wheel. With 1200 kg, even axles and 30000 N/m, each
// wheel carries 2943 N and settles at about 0.098 m; the clamp holds a weak spring at full travel.
void Vehicle::RestWheelsUnderWeight(const Rigidbody& rb) {
  const float g = std::fabs(PhysicsWorld::Current().gravity().y);
  // The weight parts between the axles by where the centre of mass lies between them.
  const float span = front.z - rear.z;
  const float frontShare = span > 0 ? std::clamp((rb.centerOfMass.z - rear.z) / span, 0.0f, 1.0f) : 0.5f;
  for (int i = 0; i < 4; ++i) {
    const Axle& a = AxleOf(i);
    const float share = i < 2 ? frontShare : 1 - frontShare;
    WheelState& w = wheels_[i];
    w.previousCompression = w.compression;
    w.compression = std::clamp(rb.mass * g * share / 2 / a.stiffness, 0.0f, a.suspensionTravel);
  }
}

void Vehicle::Update() { PlaceWheelModels(); }

// Models follow the wheel order, empty references are skipped and entries past the fourth are
// ignored. Positions are chassis coordinates set as local ones, so a model's parent must share the
// chassis' frame.
void Vehicle::PlaceWheelModels() {
  for (size_t i = 0; i < wheelModels.size() && i < 4; ++i) {
    GameObject* model = wheelModels[i].Get();
    if (!model) continue;
    // Capture the authored rotation once, before the first overwrite; taking it later would add
    // the wheel's roll to itself.
    if (!modelRestTaken_[i]) {
      modelRest_[i] = model->transform().localRotation();
      modelRestTaken_[i] = true;
    }
    const int w = static_cast<int>(i);
    const Axle& a = AxleOf(w);
    Vector3 mount = Mount(w);
    model->transform().SetLocalPosition(
        {mount.x, mount.y - (a.suspensionTravel - wheels_[i].compression), mount.z});
    Quaternion steer = Quaternion::AngleAxis(a.steered ? steerAngle_ : 0.0f, {0, 1, 0});
    Quaternion roll = Quaternion::AngleAxis(wheels_[i].rotation * kRadToDeg, {1, 0, 0});
    // Applied right to left: the model's rest pose, the roll about the axle, then the steering.
    // Rolling last would turn a steered wheel about the chassis' axis instead of its own.
    model->transform().SetLocalRotation(steer * roll * modelRest_[i]);
  }
}

}  // namespace engine
