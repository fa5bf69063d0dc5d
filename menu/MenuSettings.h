#pragma once
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Controls.h"

// The menu's settings panel: sound on or off, the best run's ghost on or off and the driving
// control mode, kept under the same keys the level reads ("Volume": 1 on, 2 off; "Ghost": 1 on,
// 0 off; "Controls": "Arrows", "Steering" or "Tilt"), and the picture (RenderQualitySetting: the
// world drawn sharp, balanced or fast). Each mode or picture button shows its child 0 while its
// choice is made and its child 1 otherwise.
class MenuSettings : public engine::Component {
 public:
  engine::Ref<engine::Toggle> soundToggle;
  engine::Ref<engine::Toggle> ghostToggle;
  engine::ObjectRef arrowsButton;
  engine::ObjectRef steeringButton;
  engine::ObjectRef tiltButton;
  engine::ObjectRef qualityButton;
  engine::ObjectRef balancedButton;
  engine::ObjectRef performanceButton;

  static void Describe(engine::TypeBuilder<MenuSettings>& t);
  void OnEnable() override;

  void SoundToggle(bool on);
  void GhostToggle(bool on);
  void Arrows();
  void Steering();
  void Tilt();
  void Quality();
  void Balanced();
  void Performance();

 private:
  void ShowControls();
  void ShowPicture();
};
