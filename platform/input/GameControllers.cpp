/*
 * Keeps the latest controller and accelerometer values fed in and hands them out on request. The
 * Feed functions overwrite state held by the current engine, and State returns a copy, shaping the
 * stick only at that point.
 */
#include "platform/input/GameControllers.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace engine {
namespace {

struct State_ {
  ControllerState pad;
  float rawLeftX = 0;
  std::optional<Vector3> acceleration;
};

State_& S() { return Engine::CurrentPart<State_>(); }

float DeadZone(float v) {
  float a = std::fabs(v);
  if (a < GameControllers::kDeadZone) return 0;
  // Rescales what lies beyond the dead zone so output starts from 0 instead of jumping: 0.56 gives
  // (0.56 - 0.12) / 0.88 = 0.5, and 1 stays 1.
  return std::copysign((a - GameControllers::kDeadZone) / (1 - GameControllers::kDeadZone), v);
}

}  // namespace

ControllerState GameControllers::State() {
  ControllerState c = S().pad;
  c.leftStickX = DeadZone(std::clamp(S().rawLeftX, -1.0f, 1.0f));
  return c;
}

void GameControllers::FeedConnected(bool connected) {
  // A repeated report of the same connection state keeps the stick but still clears triggers and
  // buttons; a change clears the stick too.
  float keep = S().pad.connected == connected ? S().rawLeftX : 0;
  S().pad = ControllerState{};
  S().pad.connected = connected;
  S().rawLeftX = keep;
}

void GameControllers::FeedAxis(Axis axis, float value) {
  switch (axis) {
    case Axis::LeftX: S().rawLeftX = value; break;
    case Axis::LeftY: break;
    case Axis::LeftTrigger: S().pad.leftTrigger = std::clamp(value, 0.0f, 1.0f); break;
    case Axis::RightTrigger: S().pad.rightTrigger = std::clamp(value, 0.0f, 1.0f); break;
  }
}

void GameControllers::FeedHandbrakeButton(bool down) { S().pad.handbrakeButton = down; }
void GameControllers::FeedResetButton(bool down) { S().pad.resetButton = down; }

std::optional<Vector3> GameControllers::Acceleration() { return S().acceleration; }
void GameControllers::FeedAcceleration(Vector3 a) { S().acceleration = a; }

void GameControllers::Reset() { S() = State_{}; }

}  // namespace engine
