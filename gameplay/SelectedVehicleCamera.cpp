/*
 * Hands the controller's selected vehicle to the camera once, at start, so the selection must be
 * made before then. A missing camera or controller logs a warning and changes nothing.
 */
#include "gameplay/SelectedVehicleCamera.h"

#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/vehicle/DrivingCamera.h"

void SelectedVehicleCamera::Describe(engine::TypeBuilder<SelectedVehicleCamera>&) {}

void SelectedVehicleCamera::Start() {
  auto* camera = GetComponent<engine::DrivingCamera>();
  GameManager* controller = GameManager::instance.Get();
  if (!camera || !controller) {
    engine::Debug::LogWarning("SelectedVehicleCamera: " + gameObject().Path() +
                              (camera ? " finds no level controller" : " has no DrivingCamera"));
    return;
  }
  camera->target = controller->selectedVehicle;
  // Comes after the target is set, since it places the camera by it.
  camera->Snap();
}
