/*
 * Compares this run's checkpoint times with the best run's and flashes the difference on the HUD.
 * Update polls the recorder instead of being notified: seen_ marks how far the recorder's list has
 * been read, and a new entry with a counterpart in the best run goes to Show. From then on Fade
 * runs every frame until it clears shown_.
 */
#include "gameplay/CheckpointSplit.h"

#include <cmath>
#include <cstdio>

#include "gameplay/BestRunRecorder.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

constexpr engine::Color kAhead{0.30f, 0.87f, 0.40f, 1};
constexpr engine::Color kBehind{1.00f, 0.62f, 0.16f, 1};
constexpr engine::Color kEven{1, 1, 1, 1};

BestRunRecorder* Recorder() {
  // The recorder sits on the controller's own object, where GameManager::Awake makes sure there is
  // one.
  GameManager* controller = GameManager::instance.Get();
  return controller ? controller->gameObject().GetComponent<BestRunRecorder>() : nullptr;
}

}  // namespace

void CheckpointSplit::Describe(engine::TypeBuilder<CheckpointSplit>& t) {
  t.Field("label", &CheckpointSplit::label).Field("background", &CheckpointSplit::background);
}

CheckpointSplit::Look CheckpointSplit::LookOf(float split) {
  // Rounding comes before the sign is judged, so text and colour agree: -0.04 gives 0 tenths and
  // reads as even.
  const long tenths = std::lround(split * 10.0f);
  if (tenths == 0) return {"0.0 s", kEven};
  char text[32];
  // The sign is printed apart from the digits because integer division would lose it: -4 / 10 is
  // 0, yet -4 tenths must read "-0.4 s".
  std::snprintf(text, sizeof text, "%c%ld.%ld s", tenths < 0 ? '-' : '+', std::labs(tenths) / 10,
                std::labs(tenths) % 10);
  return {text, tenths < 0 ? kAhead : kBehind};
}

void CheckpointSplit::Start() {
  // The authored alpha is kept as the fade's full level, so a half-transparent background stays so
  // while the split shows.
  if (engine::Image* back = background.Get()) backgroundAlpha_ = back->color.a;
  SetVisible(false);
}

void CheckpointSplit::Update() {
  if (const BestRunRecorder* recorder = Recorder()) {
    const auto& times = recorder->checkpointTimes();
    const engine::BestRun* best = recorder->previousBest();
    // seen_ advances even without a best time to compare. If several checkpoints arrive in one
    // frame, the last comparable one stays on show.
    for (; seen_ < times.size(); ++seen_)
      if (best && seen_ < best->checkpoints.size()) Show(times[seen_] - best->checkpoints[seen_]);
  }
  if (shown_) Fade();
}

void CheckpointSplit::Show(float split) {
  const Look look = LookOf(split);
  if (engine::Text* text = label.Get()) {
    // The look's colour has alpha 1, which undoes an earlier fade of the label; the background's
    // alpha is restored by Fade, which Update calls straight after.
    text->text = look.text;
    text->color = look.color;
  }
  shown_ = split;
  shownAt_ = engine::Time::time();
  SetVisible(true);
}

void CheckpointSplit::Fade() {
  const float age = static_cast<float>(engine::Time::time() - shownAt_);
  if (age >= kShowSeconds + kFadeSeconds) {
    shown_.reset();
    SetVisible(false);
    return;
  }
  // Full until kShowSeconds, then linear to 0: at an age of 2.75 s the opacity is 1 - 0.25 / 0.5 =
  // 0.5.
  const float opacity = age <= kShowSeconds ? 1.0f : 1.0f - (age - kShowSeconds) / kFadeSeconds;
  if (engine::Text* text = label.Get()) text->color.a = opacity;
  if (engine::Image* back = background.Get()) back->color.a = backgroundAlpha_ * opacity;
}

void CheckpointSplit::SetVisible(bool visible) {
  if (engine::Text* text = label.Get()) text->gameObject().SetActive(visible);
  if (engine::Image* back = background.Get()) back->gameObject().SetActive(visible);
}
