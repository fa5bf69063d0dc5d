#include "menu/MenuCameraFraming.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void MenuCameraFraming::Describe(engine::TypeBuilder<MenuCameraFraming>& t) {
  t.Field("mainMenu", &MenuCameraFraming::mainMenu)
      .Field("titleOffset", &MenuCameraFraming::titleOffset)
      .Field("speed", &MenuCameraFraming::speed);
}

void MenuCameraFraming::Start() {
  authored_ = transform().position();
  transform().SetPosition(Target());
}

engine::Vector3 MenuCameraFraming::Target() const {
  const bool title = mainMenu && mainMenu->activeInHierarchy();
  return title ? engine::Vector3{authored_.x + titleOffset.x, authored_.y + titleOffset.y, authored_.z + titleOffset.z}
               : authored_;
}

void MenuCameraFraming::Update() {
  const engine::Vector3 at = transform().position(), to = Target();
  const float share = 1 - std::exp(-speed * engine::Time::deltaTime());
  transform().SetPosition({at.x + (to.x - at.x) * share, at.y + (to.y - at.y) * share, at.z + (to.z - at.z) * share});
}
