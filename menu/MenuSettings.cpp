#include "menu/MenuSettings.h"

#include <string>

#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"
#include "menu/RunState.h"
#include "platform/core/GameObject.h"

namespace {

constexpr int kVolumeOn = 1;
constexpr int kVolumeOff = 2;
constexpr int kGhostOn = 1;
constexpr int kGhostOff = 0;

void ShowChosen(const engine::ObjectRef& button, bool chosen) {
  if (!button) return;
  const auto& looks = button->children();
  if (looks.size() > 0) looks[0]->SetActive(chosen);
  if (looks.size() > 1) looks[1]->SetActive(!chosen);
}

}  // namespace

void MenuSettings::Describe(engine::TypeBuilder<MenuSettings>& t) {
  t.Field("soundToggle", &MenuSettings::soundToggle)
      .Field("ghostToggle", &MenuSettings::ghostToggle)
      .Field("arrowsButton", &MenuSettings::arrowsButton)
      .Field("steeringButton", &MenuSettings::steeringButton)
      .Field("tiltButton", &MenuSettings::tiltButton)
      .Op("SoundToggle", &MenuSettings::SoundToggle)
      .Op("GhostToggle", &MenuSettings::GhostToggle)
      .Op("Arrows", &MenuSettings::Arrows)
      .Op("Steering", &MenuSettings::Steering)
      .Op("Tilt", &MenuSettings::Tilt);
}

// The panel shows what is stored each time it opens: the level may have changed both.
void MenuSettings::OnEnable() {
  const int volume = Prefs::GetInt(PrefsKeys::Volume, 0);
  if (soundToggle) soundToggle->SetIsOnWithoutNotify(volume == 0 || volume == kVolumeOn);
  if (ghostToggle) ghostToggle->SetIsOnWithoutNotify(Prefs::GetInt(PrefsKeys::Ghost, kGhostOn) != kGhostOff);
  ShowControls();
}

void MenuSettings::SoundToggle(bool on) { Prefs::SetInt(PrefsKeys::Volume, on ? kVolumeOn : kVolumeOff); }

void MenuSettings::GhostToggle(bool on) { RunState::Current().SetGhost(on); }

void MenuSettings::Arrows() {
  RunState::Current().SetSteeringMode(engine::SteeringMode::Arrows);
  ShowControls();
}

void MenuSettings::Steering() {
  RunState::Current().SetSteeringMode(engine::SteeringMode::Steering);
  ShowControls();
}

void MenuSettings::Tilt() {
  RunState::Current().SetSteeringMode(engine::SteeringMode::Tilt);
  ShowControls();
}

// Before the first level start nothing is stored; the level then starts on the arrows.
void MenuSettings::ShowControls() {
  std::string controls = Prefs::GetString(PrefsKeys::Controls, "");
  if (controls.empty()) controls = "Arrows";
  ShowChosen(arrowsButton, controls == "Arrows");
  ShowChosen(steeringButton, controls == "Steering");
  ShowChosen(tiltButton, controls == "Tilt");
}
