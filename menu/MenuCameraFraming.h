#pragma once
#include "platform/core/Math.h"
#include "platform/core/TypeBuilder.h"

// Frames the menu's 3D scene for the screen on show: while `mainMenu` is up the camera it sits on
// stands `titleOffset` from where the scene put it, so that the title screen's panel on the left
// leaves the vehicle whole; elsewhere (the garage, whose card is on the right) it stands where the
// scene put it. It is in place from the first frame and glides between the two at `speed`
// (a share of the way a second) when the screen changes.
class MenuCameraFraming : public engine::Component {
 public:
  engine::ObjectRef mainMenu;
  engine::Vector3 titleOffset;
  float speed = 6;

  static void Describe(engine::TypeBuilder<MenuCameraFraming>& t);
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 Target() const;

  engine::Vector3 authored_;
};
