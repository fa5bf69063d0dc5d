#pragma once
#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

// The controller of the level scene "Game". When the scene loads it prepares the level the
// menu chose: the stored vehicle is activated and placed at the level's spawn marker, the
// level's content is activated and the countdown gets the level's time limit.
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
  std::string impact;  // the horn clip, as its path in the assets folder until audio clips exist

 private:
  engine::ObjectRef audioSource;  // the audio source on this object, once audio exists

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

 private:
  void SetUpVehicle(int vehicleNumber);
  void SetUpLevel(int levelNumber);
  void PlaceVehicleAt(int levelNumber);
  void GiveTimerLimitOf(int levelNumber);
};
