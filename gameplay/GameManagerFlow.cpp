// The level's flow: what the controller does before the first frame, the HUD's coin counter,
// the operations bound to the level's controls and the two ends of a level.
#include <string>

#include "gameplay/AdPoints.h"
#include "gameplay/GameManager.h"
#include "gameplay/NextLevelCall.h"
#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"
#include "menu/RunState.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/os/Os.h"
#include "platform/scene/SceneManager.h"

namespace {

constexpr const char* kLevelScene = "Game";
constexpr const char* kMenuScene = "Menu";
constexpr int kVolumeOn = 1;
constexpr int kVolumeOff = 2;

// "Volume" never set (0) and 1 mean sound on; any other value means muted.
bool MutedBy(int storedVolume) { return storedVolume != 0 && storedVolume != kVolumeOn; }

void SetActive(const engine::ObjectRef& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// A control-mode button shows its "selected" look on child 0 and its "not selected" look on
// child 1.
void ShowSelected(const engine::ObjectRef& button, bool selected) {
  engine::GameObject* b = button.Get();
  if (!b) return;
  if (b->children().size() < 2) {
    engine::Debug::LogWarning("GameManager: mode button " + b->Path() +
                              " needs a selected and a not-selected look as its first two children");
    return;
  }
  b->children()[0]->SetActive(selected);
  b->children()[1]->SetActive(!selected);
}

}  // namespace

void GameManager::Start() {
  AdPoints::Current().ShowInterstitials();
  AdPoints::Current().ShowOpenApp();
  audioSource = GetComponent<engine::AudioSource>();
  mute = MutedBy(Prefs::GetInt(PrefsKeys::Volume, 0));
  ApplyStoredControls();
  ApplyStoredSound();
}

void GameManager::ApplyStoredControls() {
  RunState& run = RunState::Current();
  if (!run.steeringModeStored) run.SetSteeringMode(engine::SteeringMode::Arrows);
  // Only the chosen button is lit; an unknown value lights none and stays stored as it is.
  if (!run.steeringMode) return;
  switch (*run.steeringMode) {
    case engine::SteeringMode::Arrows: ShowSelected(arrowButton, true); break;
    case engine::SteeringMode::Steering: ShowSelected(steeringButton, true); break;
    case engine::SteeringMode::Tilt: ShowSelected(tiltButton, true); break;
  }
}

// The toggle is switched with its usual change notification, as if the player had pressed it.
void GameManager::ApplyStoredSound() {
  engine::AudioDevice::SetListenerVolume(mute ? 0.0f : 1.0f);
  SetToggleImage(mute ? toggle_Off : toggle_On);
  if (engine::Toggle* toggle = sound_Toggle.Get()) toggle->SetIsOn(!mute);
}

void GameManager::SetToggleImage(const engine::SpritePtr& sprite) {
  engine::Toggle* toggle = sound_Toggle.Get();
  if (!toggle) return;
  if (auto* image = toggle->gameObject().GetComponentInChildren<engine::Image>(true)) image->sprite = sprite;
}

void GameManager::Update() {
  if (engine::Text* text = coinsText.Get()) text->text = std::to_string(Prefs::GetInt(PrefsKeys::Coins, 0));
}

void GameManager::SoundToggle() {
  engine::Toggle* toggle = sound_Toggle.Get();
  if (!toggle) return;
  const bool on = toggle->isOn;
  Prefs::SetInt(PrefsKeys::Volume, on ? kVolumeOn : kVolumeOff);
  SetToggleImage(on ? toggle_On : toggle_Off);
  engine::AudioDevice::SetListenerVolume(on ? 1.0f : 0.0f);
  mute = !on;
}

void GameManager::Steering() {
  SetActive(steer, true);
  SetActive(left, false);
  SetActive(right, false);
  RunState::Current().SetSteeringMode(engine::SteeringMode::Steering);
  ShowMode(Mode::Steering);
}

void GameManager::Arrows() {
  SetActive(steer, false);
  SetActive(left, true);
  SetActive(right, true);
  RunState::Current().SetSteeringMode(engine::SteeringMode::Arrows);
  ShowMode(Mode::Arrows);
}

// Tilting leaves the on-screen controls as they are.
void GameManager::TiltA() {
  RunState::Current().SetSteeringMode(engine::SteeringMode::Tilt);
  ShowMode(Mode::Tilt);
}

void GameManager::ShowMode(Mode mode) {
  ShowSelected(steeringButton, mode == Mode::Steering);
  ShowSelected(arrowButton, mode == Mode::Arrows);
  ShowSelected(tiltButton, mode == Mode::Tilt);
}

// A one-shot: presses in quick succession overlap.
void GameManager::Horn() {
  if (engine::AudioSource* source = audioSource.Get()) {
    source->PlayOneShot(impact);
  } else {
    engine::Debug::LogWarning("GameManager: no AudioSource on " + gameObject().Path() +
                              " to sound the horn on");
  }
}

// Pausing stops the vehicle by deactivating it; time runs on at scale 1.
void GameManager::Pause() {
  SetActive(selectedVehicle, false);
  SetActive(pausePanel, true);
  SetActive(gamePlayPanel, false);
  AdPoints::Current().ShowInterstitials();
}

void GameManager::Resume() {
  SetActive(selectedVehicle, true);
  SetActive(pausePanel, false);
  SetActive(gamePlayPanel, true);
  AdPoints::Current().ShowInterstitials();
}

void GameManager::Restart() {
  engine::SceneManager::LoadScene(kLevelScene);
  AdPoints::Current().ShowInterstitials();
}

// The menu's level map is asked for half a second later, by an object that outlives this scene.
void GameManager::Next() {
  AdPoints::Current().ShowInterstitials();
  engine::SceneManager::LoadScene(kMenuScene);
  NextLevelCall::Schedule(NextLevelCall::kDelaySeconds);
}

void GameManager::MainMenu() {
  AdPoints::Current().ShowInterstitials();
  AdPoints::Current().ShowOpenApp();
  engine::SceneManager::LoadScene(kMenuScene);
}

void GameManager::Quit() { engine::Os::Quit(); }

void GameManager::GameOverFunc() {
  SetActive(selectedVehicle, false);
  SetActive(gameOverPanel, true);
  SetActive(gamePlayPanel, false);
  SetActive(pausePanel, false);  // an end that comes while paused takes the pause card's place
  AdPoints::Current().ShowRewardConditional();
  AdPoints::Current().ShowOpenApp();
}

// Completing level N opens level N+1 unless a higher one is open already. With no "Level"
// stored the comparison reads 1 and the value stored is 0 + 1.
void GameManager::LevelComplete() {
  const RunState& run = RunState::Current();
  const int opened = Prefs::GetInt(PrefsKeys::RoboLevelCompleted, 0);
  if (opened <= run.level) Prefs::SetInt(PrefsKeys::RoboLevelCompleted, (run.levelStored ? run.level : 0) + 1);
  SetActive(levelCompletePanel, true);
  SetActive(gamePlayPanel, false);
  SetActive(pausePanel, false);
  SetActive(selectedVehicle, false);
  AdPoints::Current().ShowInterstitials();
}
