/*
 * Shows the level's title, and on level 1 a driving hint, then fades both out. Start fills the
 * title, notes the clock and runs the first Update; from then on each frame derives the opacity
 * from the time elapsed since that moment. Once the fade ends, Update returns at once.
 */
#include "gameplay/LevelTitle.h"

#include "menu/RunState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

// The pill a text of the title sits on: its parent's image.
engine::Image* PillOf(const engine::Ref<engine::Text>& text) {
  const engine::Text* t = text.Get();
  engine::GameObject* parent = t ? t->gameObject().parent() : nullptr;
  return parent ? parent->GetComponent<engine::Image>() : nullptr;
}

// With a pill the parent is switched, so background and text go together; without one only the
// text's own object is.
void Show(const engine::Ref<engine::Text>& text, bool on) {
  engine::Text* t = text.Get();
  if (!t) return;
  engine::GameObject& object = PillOf(text) ? *t->gameObject().parent() : t->gameObject();
  if (object.activeSelf() != on) object.SetActive(on);
}

// The pill's alpha is scaled from its starting value, not its current one, so repeated calls do
// not compound.
void Fade(const engine::Ref<engine::Text>& text, float backAlpha, float opacity) {
  if (engine::Text* t = text.Get()) t->color.a = opacity;
  if (engine::Image* pill = PillOf(text)) pill->color.a = backAlpha * opacity;
}

}  // namespace

void LevelTitle::Describe(engine::TypeBuilder<LevelTitle>& t) {
  t.Field("names", &LevelTitle::names)
      .Field("title", &LevelTitle::title)
      .Field("hint", &LevelTitle::hint)
      .Field("showSeconds", &LevelTitle::showSeconds)
      .Field("fadeSeconds", &LevelTitle::fadeSeconds);
}

std::string LevelTitle::TitleOf(int level, const std::string& name) {
  const std::string number = "Level " + std::to_string(level);
  return name.empty() ? number : number + " \u00b7 " + name;
}

std::string LevelTitle::HintFor(std::optional<engine::SteeringMode> mode) {
  if (!mode) return "Hold Gas to drive";
  switch (*mode) {
    case engine::SteeringMode::Steering: return "Hold Gas to drive \u00b7 turn the wheel to steer";
    case engine::SteeringMode::Tilt: return "Hold Gas to drive \u00b7 tilt the phone to steer";
    case engine::SteeringMode::Arrows: break;
  }
  // Arrows shares this line with any value outside the enum.
  return "Hold Gas to drive \u00b7 steer with < >";
}

void LevelTitle::Start() {
  // Must be read before the first fade, which overwrites the pill's alpha.
  if (const engine::Image* pill = PillOf(title)) titleBackAlpha_ = pill->color.a;
  if (const engine::Image* pill = PillOf(hint)) hintBackAlpha_ = pill->color.a;
  const int level = RunState::Current().level;
  if (level < 1 || level > kLevelCount) {
    // hintShown_ is still false here, so both texts are hidden.
    SetVisible(false);
    return;
  }
  const auto index = static_cast<size_t>(level - 1);
  if (engine::Text* text = title.Get()) text->text = TitleOf(level, index < names.size() ? names[index] : "");
  hintShown_ = level == 1;
  showing_ = true;
  shownAt_ = engine::Time::time();
  SetVisible(true);
  // Sets the hint's text and the opacity now rather than a frame later.
  Update();
}

void LevelTitle::Update() {
  if (!showing_) return;
  const float age = static_cast<float>(engine::Time::time() - shownAt_);
  if (age >= showSeconds + fadeSeconds) {
    showing_ = false;
    SetVisible(false);
    return;
  }
  if (engine::Text* line = hint.Get(); line && hintShown_)
    line->text = HintFor(RunState::Current().steeringMode);
  // With 2.5 s shown and 0.6 s of fade, an age of 2.8 gives 1 - 0.3 / 0.6 = 0.5. A fadeSeconds of
  // 0 never reaches the division, as the check above has already returned.
  SetOpacity(age <= showSeconds ? 1.0f : 1.0f - (age - showSeconds) / fadeSeconds);
}

void LevelTitle::SetOpacity(float opacity) {
  Fade(title, titleBackAlpha_, opacity);
  Fade(hint, hintBackAlpha_, opacity);
}

void LevelTitle::SetVisible(bool visible) {
  Show(title, visible);
  Show(hint, visible && hintShown_);
}
