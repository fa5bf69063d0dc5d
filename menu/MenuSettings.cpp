/*
 * Connects the settings panel's toggles and buttons to the stored settings. The panel keeps no
 * copy of a choice: each mode or picture operation first writes it, through RunState or
 * RenderQualitySetting, and then redraws its button group from what is stored. Write before redraw
 * is therefore a required order. Sound goes straight to the store, while ghost and steering go
 * through RunState so that the current run changes too.
 */
#include "menu/MenuSettings.h"

#include <string>

#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"
#include "menu/RunState.h"
#include "menu/RenderQualitySetting.h"
#include "platform/ui/Canvas.h"
#include "platform/core/GameObject.h"

namespace {

// Off is 2 rather than 0 because OnEnable reads an absent volume as 0, and that has to count as
// on.
constexpr int kVolumeOn = 1;
constexpr int kVolumeOff = 2;
constexpr int kGhostOn = 1;
constexpr int kGhostOff = 0;

// Child 0 is the chosen look and child 1 the other, so their order under the button matters. A
// missing button or child is skipped.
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
      .Field("qualityButton", &MenuSettings::qualityButton)
      .Field("balancedButton", &MenuSettings::balancedButton)
      .Field("performanceButton", &MenuSettings::performanceButton)
      .Op("SoundToggle", &MenuSettings::SoundToggle)
      .Op("GhostToggle", &MenuSettings::GhostToggle)
      .Op("Arrows", &MenuSettings::Arrows)
      .Op("Steering", &MenuSettings::Steering)
      .Op("Tilt", &MenuSettings::Tilt)
      .Op("Quality", &MenuSettings::Quality)
      .Op("Balanced", &MenuSettings::Balanced)
      .Op("Performance", &MenuSettings::Performance);
}

// The panel shows what is stored each time it opens: the level may have changed both.
void MenuSettings::OnEnable() {
  const int volume = Prefs::GetInt(PrefsKeys::Volume, 0);
  // Set without notifying, so that opening the panel does not run the toggle's handler and write a
  // setting the player never touched. Stored 0 or 1 shows as on, 2 as off.
  if (soundToggle) soundToggle->SetIsOnWithoutNotify(volume == 0 || volume == kVolumeOn);
  if (ghostToggle) ghostToggle->SetIsOnWithoutNotify(Prefs::GetInt(PrefsKeys::Ghost, kGhostOn) != kGhostOff);
  ShowControls();
  ShowPicture();
}

void MenuSettings::SoundToggle(bool on) { Prefs::SetInt(PrefsKeys::Volume, on ? kVolumeOn : kVolumeOff); }

void MenuSettings::GhostToggle(bool on) { RunState::Current().SetGhost(on); }

void MenuSettings::Arrows() {
  // This call stores the mode's name, which ShowControls then reads back; in the other order the
  // previous button would stay lit.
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
  // Matches ModeNamed in RunState, which also takes empty text as the arrows. A text that names no
  // mode lights none of the three buttons.
  if (controls.empty()) controls = "Arrows";
  ShowChosen(arrowsButton, controls == "Arrows");
  ShowChosen(steeringButton, controls == "Steering");
  ShowChosen(tiltButton, controls == "Tilt");
}

void MenuSettings::Quality() {
  // Choose stores the quality before ShowPicture reads it, so the new button lights at once.
  RenderQualitySetting::Choose(engine::RenderQuality::Quality);
  ShowPicture();
}

void MenuSettings::Balanced() {
  RenderQualitySetting::Choose(engine::RenderQuality::Balanced);
  ShowPicture();
}

void MenuSettings::Performance() {
  RenderQualitySetting::Choose(engine::RenderQuality::Performance);
  ShowPicture();
}

// With nothing stored, the choice made for this screen's size shows as chosen.
void MenuSettings::ShowPicture() {
  const engine::RenderQuality q =
      RenderQualitySetting::Stored(engine::Canvas::screenWidth(), engine::Canvas::screenHeight());
  ShowChosen(qualityButton, q == engine::RenderQuality::Quality);
  ShowChosen(balancedButton, q == engine::RenderQuality::Balanced);
  ShowChosen(performanceButton, q == engine::RenderQuality::Performance);
}
