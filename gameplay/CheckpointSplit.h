#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// The HUD's split at each checkpoint. When the run passes a checkpoint for which the best run of
// this level and vehicle holds a time, `label` shows how far ahead ("-1.4 s", green) or behind
// ("+0.8 s", amber) of that run this one is, over `background`, for kShowSeconds; then both fade
// out over kFadeSeconds and hide. Runs kept without checkpoint times show no split.
class CheckpointSplit : public engine::Component {
 public:
  static constexpr float kShowSeconds = 2.5f;
  static constexpr float kFadeSeconds = 0.5f;

  struct Look {
    std::string text;
    engine::Color color;
  };
  // `split` is this run's time at the checkpoint less the best run's: below zero is ahead. It
  // reads in tenths of a second; one that rounds to zero reads "0.0 s", in white.
  static Look LookOf(float split);

  engine::Ref<engine::Text> label;
  engine::Ref<engine::Image> background;

  static void Describe(engine::TypeBuilder<CheckpointSplit>& t);
  void Start() override;
  void Update() override;

  // The split on the HUD now, in seconds; nothing while none shows.
  std::optional<float> shown() const { return shown_; }

 private:
  void Show(float split);
  void Fade();
  void SetVisible(bool visible);

  std::size_t seen_ = 0;  // the checkpoints passed so far this run
  std::optional<float> shown_;
  double shownAt_ = 0;
  float backgroundAlpha_ = 1;
};
