#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

// The controller of the level scene "Game". When the scene loads it prepares the level the
// menu chose: the stored vehicle is activated and placed at the level's spawn marker, the
// level's content is activated and the countdown gets the level's time limit. Before the
// first frame it asks for adverts and applies the stored sound and control settings; then it
// keeps the HUD's coin counter current, answers the HUD's and panels' controls and ends the
// level, complete or game over, when the triggers or the countdown say so.
class GameManager : public engine::Component {
 public:
  static constexpr int kVehicleCount = 10;
  static constexpr int kLevelCount = 25;

  int cp_count = 0;
  std::vector<engine::ObjectRef> spawnPoints;  // entry L-1: where the vehicle starts level L
  std::vector<engine::ObjectRef> Levels;       // entry L-1: the content of level L, inactive as authored
  std::vector<engine::Vector2> timerText;      // entry L-1: level L's limit, x minutes, y seconds
  std::vector<engine::ObjectRef> vehicles;     // entry V-1: vehicle number V, inactive as authored
  engine::ObjectRef pausePanel;
  engine::ObjectRef levelCompletePanel;
  engine::ObjectRef gameOverPanel;
  engine::ObjectRef gamePlayPanel;
  engine::AudioClipRef impact;  // the horn

 private:
  engine::Ref<engine::AudioSource> audioSource;  // the audio source on this object, taken at start

 public:
  engine::ObjectRef timerObj;
  engine::ObjectRef selectedVehicle;
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::Toggle> sound_Toggle;
  engine::SpritePtr toggle_On;
  engine::SpritePtr toggle_Off;
  engine::ObjectRef steeringButton;
  engine::ObjectRef arrowButton;
  engine::ObjectRef tiltButton;
  static inline bool mute = false;
  engine::ObjectRef steer;
  engine::ObjectRef left;
  engine::ObjectRef right;
  // The controller of the level scene loaded last; reads as null once that scene is gone.
  static inline engine::Ref<GameManager> instance;

  static void Describe(engine::TypeBuilder<GameManager>& t);
  void Awake() override;
  void Start() override;
  void Update() override;

  // Bound to the level's controls.
  void SoundToggle();
  void Steering();
  void Arrows();
  void TiltA();
  void Horn();
  void Pause();
  void Resume();
  void Restart();
  void Next();
  void MainMenu();
  void Quit();
  // The two ends of a level: the triggers and the countdown call them.
  void GameOverFunc();
  void LevelComplete();

 private:
  enum class Mode { Steering, Arrows, Tilt };
  void ApplyStoredControls();
  void ApplyStoredSound();
  void ShowMode(Mode mode);
  void SetToggleImage(const engine::SpritePtr& sprite);

  void SetUpVehicle(int vehicleNumber);
  void SetUpLevel(int levelNumber);
  void PlaceVehicleAt(int levelNumber);
  void GiveTimerLimitOf(int levelNumber);
};
