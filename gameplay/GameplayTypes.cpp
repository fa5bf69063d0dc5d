/*
 * Hands the component classes of a level to the engine's type registry, one call per class, each
 * under a text name. The include list supplies the class definitions that the calls name as
 * template arguments, so a new component needs both its header here and a line in the function.
 */
#include "gameplay/GameplayTypes.h"

#include "gameplay/Autopilot.h"
#include "gameplay/BackKey.h"
#include "gameplay/BestRunRecorder.h"
#include "gameplay/CameraController.h"
#include "gameplay/CameraViews.h"
#include "gameplay/CheckpointPointer.h"
#include "gameplay/VehicleReset.h"
#include "gameplay/CheckpointSplit.h"
#include "gameplay/Checkpoints.h"
#include "gameplay/CloseBtn.h"
#include "gameplay/DestroyObj.h"
#include "gameplay/FinishLevel.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameOverReason.h"
#include "gameplay/InputManager.h"
#include "gameplay/LevelCompleteStars.h"
#include "gameplay/LevelCompleteSummary.h"
#include "gameplay/LevelRoute.h"
#include "gameplay/LevelTitle.h"
#include "gameplay/LowTimeWarning.h"
#include "gameplay/NextLevelCall.h"
#include "gameplay/OnStartEvent.h"
#include "gameplay/PlaneGameOver.h"
#include "gameplay/SelectedVehicleCamera.h"
#include "gameplay/CameraClearOfProps.h"
#include "gameplay/Speedometer.h"
#include "gameplay/Timer.h"

// Every string here equals its class name, but it is a separate literal. Renaming a class in C++
// therefore leaves the registered name as it was, and the two have to be changed knowingly.
void RegisterGameplayTypes() {
  engine::RegisterType<GameManager>("GameManager");
  engine::RegisterType<Timer>("Timer");
  engine::RegisterType<CameraViews>("CameraViews");
  // This component is also built in code: its Schedule adds it to a fresh object and starts a
  // delayed call by the operation name that its Describe lists.
  engine::RegisterType<NextLevelCall>("NextLevelCall");
  // Its Describe is empty, so this registration brings no fields or operations with it.
  engine::RegisterType<InputManager>("InputManager");
  engine::RegisterType<CameraController>("CameraController");
  engine::RegisterType<CloseBtn>("CloseBtn");
  engine::RegisterType<OnStartEvent>("OnStartEvent");
  engine::RegisterType<Checkpoints>("Checkpoints");
  engine::RegisterType<FinishLevel>("FinishLevel");
  engine::RegisterType<PlaneGameOver>("PlaneGameOver");
  engine::RegisterType<DestroyObj>("DestroyObj");
  engine::RegisterType<LevelRoute>("LevelRoute");
  engine::RegisterType<Autopilot>("Autopilot");
  engine::RegisterType<SelectedVehicleCamera>("SelectedVehicleCamera");
  engine::RegisterType<CameraClearOfProps>("CameraClearOfProps");
  engine::RegisterType<LevelCompleteStars>("LevelCompleteStars");
  engine::RegisterType<LevelCompleteSummary>("LevelCompleteSummary");
  engine::RegisterType<BackKey>("BackKey");
  engine::RegisterType<BestRunRecorder>("BestRunRecorder");
  engine::RegisterType<CheckpointSplit>("CheckpointSplit");
  engine::RegisterType<GameOverReason>("GameOverReason");
  engine::RegisterType<CheckpointPointer>("CheckpointPointer");
  engine::RegisterType<VehicleReset>("VehicleReset");
  engine::RegisterType<Speedometer>("Speedometer");
  engine::RegisterType<LowTimeWarning>("LowTimeWarning");
  engine::RegisterType<LevelTitle>("LevelTitle");
}
