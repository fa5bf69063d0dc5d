#pragma once
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Overlays.h"

// In the window, a scene that cannot be played (its file, or a heightmap, model, texture, font
// or sound it needs, cannot be read) is not played without it: the player is told the level
// could not be loaded and is taken back to the menu, where the notice stays until a click or
// a few seconds pass; also when the level fails to load while the menu is still up. A failure on
// the menu itself leaves nothing to go back to: the game stops (failed() is then true and the
// runner exits 1).
class SceneFailureNotice {
 public:
  static constexpr double kShownSeconds = 8;

  SceneFailureNotice() = default;
  ~SceneFailureNotice();
  SceneFailureNotice(const SceneFailureNotice&) = delete;
  SceneFailureNotice& operator=(const SceneFailureNotice&) = delete;

  void AttachTo(engine::Engine& engine);
  // The reason shown to the player, empty when no notice is up.
  const std::string& shown() const { return shown_; }
  bool failed() const { return failed_; }

 private:
  void AfterFrame();
  void Draw(engine::OverlayPainter& painter) const;

  engine::Engine* engine_ = nullptr;
  engine::Engine::HookId hook_ = 0;
  engine::Overlays::Id overlay_ = 0;
  std::string shown_;
  double shownAt_ = 0;
  bool failed_ = false;
};
