#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"
#include "platform/vehicle/SteeringMode.h"

// The level's name as it starts: `title` reads "Level 3 · Puddle Jumper" (entry L-1 of `names`
// names level L; "Level 3" alone without a name) for `showSeconds`, then fades out over
// `fadeSeconds` and hides. On level 1 `hint` adds a line on how to drive in the chosen control
// mode, and follows the mode while it shows. Each text sits on a pill, its parent's image, which
// shows and fades with it. A level outside 1..25 shows nothing.
class LevelTitle : public engine::Component {
 public:
  static constexpr int kLevelCount = 25;

  std::vector<std::string> names;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> hint;
  float showSeconds = 2.5f;
  float fadeSeconds = 0.6f;

  // "Level 3 · Puddle Jumper", or "Level 3" for a level without a name.
  static std::string TitleOf(int level, const std::string& name);
  // The first level's line for the run's steering mode (none: a stored text that names no mode).
  static std::string HintFor(std::optional<engine::SteeringMode> mode);

  static void Describe(engine::TypeBuilder<LevelTitle>& t);
  void Start() override;
  void Update() override;

  bool showing() const { return showing_; }

 private:
  void SetVisible(bool visible);
  void SetOpacity(float opacity);

  bool showing_ = false;
  bool hintShown_ = false;
  double shownAt_ = 0;
  float titleBackAlpha_ = 1;
  float hintBackAlpha_ = 1;
};
