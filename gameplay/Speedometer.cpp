/*
 * Looks the vehicle up through the level controller every frame, so a changed selection is
 * followed without any notice; a missing link in that chain gives 0.
 */
#include "gameplay/Speedometer.h"

#include <cmath>
#include <string>

#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/Vehicle.h"

namespace {
constexpr float kKmhPerMetrePerSecond = 3.6f;
}

void Speedometer::Describe(engine::TypeBuilder<Speedometer>& t) { t.Field("speedText", &Speedometer::speedText); }

void Speedometer::Update() {
  const GameManager* controller = GameManager::instance.Get();
  const engine::GameObject* vehicle = controller ? controller->selectedVehicle.Get() : nullptr;
  const auto* drive = vehicle ? vehicle->GetComponent<engine::Vehicle>() : nullptr;
  // The sign is dropped before rounding: reversing at -10 m/s shows 36.
  kmh_ = drive ? static_cast<int>(std::lround(std::fabs(drive->speed()) * kKmhPerMetrePerSecond)) : 0;
  if (engine::Text* text = speedText.Get()) text->text = std::to_string(kmh_);
}
