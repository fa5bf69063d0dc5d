/*
 * Prepares a run as the scene loads: the chosen vehicle and level numbers are turned into scene
 * objects, which are switched on, placed and given a time limit. Awake drives this in order,
 * vehicle before level, because placement moves whatever selectedVehicle holds by then. The
 * numbers count from 1 and are looked up through EntryFor and ObjectFor, which log a gap in the
 * scene's arrays and return null, so a missing entry skips its own step and the rest of the set-up
 * goes on.
 */
#include "gameplay/GameManager.h"

#include "gameplay/BestRunRecorder.h"
#include "gameplay/Timer.h"
#include "menu/RunState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/WheelEffects.h"

namespace {

// The entry of a per-vehicle or per-level array for number `number` (entry number-1). A scene
// whose array is too short or has an empty entry cannot set up that number: one line is logged.
template <class T>
const T* EntryFor(const std::vector<T>& array, const char* arrayName, int number) {
  // Number 3 reads index 2. Number 0 gives -1, which the cast turns into a huge unsigned value, so
  // the single bound test below rejects it too.
  const auto index = static_cast<size_t>(number - 1);
  if (index >= array.size()) {
    engine::Debug::LogWarning("GameManager: " + std::string(arrayName) + " has no entry " +
                              std::to_string(index) + " (it holds " + std::to_string(array.size()) +
                              "), so number " + std::to_string(number) + " is not set up there");
    return nullptr;
  }
  // The pointer leads into the caller's vector and must not be kept across a resize of it.
  return &array[index];
}

// Two failures share the null result: an array that is too short is logged by EntryFor, an empty
// entry here, so either one leaves a single line.
engine::GameObject* ObjectFor(const std::vector<engine::ObjectRef>& array, const char* arrayName,
                              int number) {
  const engine::ObjectRef* entry = EntryFor(array, arrayName, number);
  if (!entry) return nullptr;
  if (!*entry) {
    engine::Debug::LogWarning("GameManager: entry " + std::to_string(number - 1) + " of " + arrayName +
                              " is empty, so number " + std::to_string(number) + " is not set up there");
    return nullptr;
  }
  return entry->Get();
}

}  // namespace

void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
  t.Field("cp_count", &GameManager::cp_count)
      .Field("spawnPoints", &GameManager::spawnPoints)
      .Field("Levels", &GameManager::Levels)
      .Field("timerText", &GameManager::timerText)
      .Field("vehicles", &GameManager::vehicles)
      .Field("pausePanel", &GameManager::pausePanel)
      .Field("levelCompletePanel", &GameManager::levelCompletePanel)
      .Field("gameOverPanel", &GameManager::gameOverPanel)
      .Field("gamePlayPanel", &GameManager::gamePlayPanel)
      .Field("impact", &GameManager::impact)
      .Field("timerObj", &GameManager::timerObj)
      .Field("selectedVehicle", &GameManager::selectedVehicle)
      .Field("coinsText", &GameManager::coinsText)
      .Field("sound_Toggle", &GameManager::sound_Toggle)
      .Field("toggle_On", &GameManager::toggle_On)
      .Field("toggle_Off", &GameManager::toggle_Off)
      .Field("steeringButton", &GameManager::steeringButton)
      .Field("arrowButton", &GameManager::arrowButton)
      .Field("tiltButton", &GameManager::tiltButton)
      .Field("steer", &GameManager::steer)
      .Field("left", &GameManager::left)
      .Field("right", &GameManager::right)
      .Op("SoundToggle", &GameManager::SoundToggle)
      .Op("Steering", &GameManager::Steering)
      .Op("Arrows", &GameManager::Arrows)
      .Op("TiltA", &GameManager::TiltA)
      .Op("Horn", &GameManager::Horn)
      .Op("Pause", &GameManager::Pause)
      .Op("Resume", &GameManager::Resume)
      .Op("Restart", &GameManager::Restart)
      .Op("Next", &GameManager::Next)
      .Op("MainMenu", &GameManager::MainMenu)
      .Op("Quit", &GameManager::Quit)
      .Op("GameOverFunc", &GameManager::GameOverFunc)
      .Op("LevelComplete", &GameManager::LevelComplete);
}

// Level set-up: runs as the scene loads, before any component's first frame.
void GameManager::Awake() {
  instance = this;
  // The time scale is a global setting, not part of this object, so it is put back to normal speed
  // on each load.
  engine::Time::SetTimeScale(1);
  if (gamePlayPanel) gamePlayPanel->SetActive(true);
  // Begin runs before the set-up because SetUpVehicle reads the upgrades through
  // RunState::Current().
  const RunState& run = RunState::Begin();
  SetUpVehicle(run.vehicle);
  SetUpLevel(run.level);
  if (!gameObject().GetComponent<BestRunRecorder>()) gameObject().AddComponent<BestRunRecorder>();
}

// A number outside 1..kVehicleCount selects nothing; selectedVehicle keeps the scene's value.
void GameManager::SetUpVehicle(int vehicleNumber) {
  if (vehicleNumber < 1 || vehicleNumber > kVehicleCount) return;
  engine::GameObject* vehicle = ObjectFor(vehicles, "vehicles", vehicleNumber);
  if (!vehicle) return;
  vehicle->SetActive(true);
  // The garage's upgrades of this vehicle, on its stock figures.
  if (auto* drive = vehicle->GetComponent<engine::Vehicle>())
    drive->SetTuning(engine::TuningFor(RunState::Current().upgrades));
  // Dust, mud, spray and tracks behind its wheels.
  if (!vehicle->GetComponent<engine::WheelEffects>()) vehicle->AddComponent<engine::WheelEffects>();
  // Assigned only once the lookup has succeeded; after a failed one, the vehicle the scene
  // assigned stays selected and is the one PlaceVehicleAt moves.
  selectedVehicle = vehicle;
}

// A number outside 1..kLevelCount sets up nothing: no content, no placement, no time limit.
void GameManager::SetUpLevel(int levelNumber) {
  if (levelNumber < 1 || levelNumber > kLevelCount) return;
  // Content, placement and time limit are independent: a level without a Levels entry can still
  // have its vehicle placed and its timer set.
  if (engine::GameObject* content = ObjectFor(Levels, "Levels", levelNumber)) content->SetActive(true);
  PlaceVehicleAt(levelNumber);
  GiveTimerLimitOf(levelNumber);
}

void GameManager::PlaceVehicleAt(int levelNumber) {
  engine::GameObject* spawn = ObjectFor(spawnPoints, "spawnPoints", levelNumber);
  if (!spawn) return;
  // Nothing is selected here when the vehicle number was out of range or its entry missing, and
  // the scene left selectedVehicle unset.
  if (!selectedVehicle) {
    engine::Debug::LogWarning(
        "GameManager: no vehicle is selected and the scene assigns none, so no vehicle is placed");
    return;
  }
  selectedVehicle->transform().SetPosition(spawn->transform().position());
  selectedVehicle->transform().SetRotation(spawn->transform().rotation());
}

void GameManager::GiveTimerLimitOf(int levelNumber) {
  const engine::Vector2* limit = EntryFor(timerText, "timerText", levelNumber);
  if (!limit) return;
  Timer* timer = timerObj ? timerObj->GetComponent<Timer>() : nullptr;
  if (!timer) {
    engine::Debug::LogWarning("GameManager: timerObj carries no Timer, so the level's time limit is not set");
    return;
  }
  // x holds minutes and y seconds: an entry of (2, 30) sets a limit of 2 minutes 30 seconds.
  timer->minutes = limit->x;
  timer->seconds = limit->y;
}
