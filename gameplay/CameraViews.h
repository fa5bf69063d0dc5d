#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

// The driving camera's choice of view, on the object with the DrivingCamera: the HUD's view
// button (CycleView) and the C key step through near chase, far chase and bonnet, and the choice
// is kept under "CameraView", so the next level starts in it.
class CameraViews : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<CameraViews>& t);

  void Start() override;
  void Update() override;
  void CycleView();
};
