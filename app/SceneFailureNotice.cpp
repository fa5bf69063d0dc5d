/*
 * Turns a reported scene failure into either a stopped game or a panel over the menu. AttachTo
 * registers a frame-end hook and an overlay. The hook takes the report, keeps its message and
 * time, and asks for the menu scene; the overlay paints for as long as the message is non-empty.
 */
#include "app/SceneFailureNotice.h"

#include <algorithm>
#include <cstdio>

#include "app/FirstScene.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneFailure.h"
#include "platform/input/Input.h"
#include "platform/os/Os.h"
#include "platform/render/OverlayPainter.h"
#include "platform/scene/SceneManager.h"

namespace {

// Above the UI, below full-screen adverts (which the menu may open after it).
constexpr int kNoticeOrder = 50;
constexpr double kClickAfterSeconds = 0.5;  // a click that started the failed load does not close it

}  // namespace

SceneFailureNotice::~SceneFailureNotice() {
  // Both callbacks capture this object, so they are removed before it goes, and the engine must
  // outlive it. A notice that was never attached skips both.
  if (engine_) engine_->RemoveHook(hook_);
  if (overlay_) engine::Overlays::Remove(overlay_);
}

void SceneFailureNotice::AttachTo(engine::Engine& engine) {
  engine_ = &engine;
  hook_ = engine.AddHook(engine::Engine::Phase::FrameEnd, [this] { AfterFrame(); });
  overlay_ = engine::Overlays::Add([this](engine::OverlayPainter& p) { Draw(p); }, kNoticeOrder);
}

void SceneFailureNotice::AfterFrame() {
  const double now = engine_->time().realTime;
  if (auto failure = engine::TakeSceneFailureReport()) {
    const engine::Scene* active = engine_->ActiveScene();
    // The menu's own failure; a level that failed to load from the menu leaves the menu playing.
    const bool menuFailed = failure->failedLoad.empty() || failure->failedLoad == kFirstScene;
    // With the menu active, a failed load that names a level falls through to the notice. An empty
    // failedLoad is blamed on the active scene.
    if (!active || (active->name() == kFirstScene && menuFailed)) {
      std::fprintf(stderr, "offroad: the menu cannot be played: %s\n", failure->message.c_str());
      failed_ = true;
      engine::Os::Quit();
      return;
    }
    // A later failure replaces the text and restarts the timer.
    shown_ = failure->message;
    shownAt_ = now;
    engine::SceneManager::LoadScene(kFirstScene);
    return;
  }
  if (shown_.empty()) return;
  const double age = now - shownAt_;
  // A click at 0.3 s is ignored, one at 0.6 s closes the notice, and without a click it goes after
  // 8 s.
  if (age > kShownSeconds || (age > kClickAfterSeconds && engine::Input::GetMouseButtonDown(0))) shown_.clear();
}

void SceneFailureNotice::Draw(engine::OverlayPainter& painter) const {
  if (shown_.empty()) return;
  const float u = painter.scale();
  // At scale 1, a 1280-pixel screen gives the 900 cap and a left edge at 190; an 800-pixel one
  // gives 688.
  const float w = std::min(static_cast<float>(painter.width()) * 0.86f, 900 * u), h = 170 * u;
  const engine::Rect panel{(static_cast<float>(painter.width()) - w) / 2, 90 * u, w, h};
  painter.FillRect(panel, {0.12f, 0.05f, 0.05f, 0.94f});
  painter.OutlineRect(panel, {0.85f, 0.30f, 0.25f, 1}, std::max(1.0f, 2 * u));
  const float pad = 22 * u;
  painter.DrawText("The level could not be loaded", {panel.x + pad, panel.y + 14 * u, w - 2 * pad, 48 * u}, 34 * u,
                   engine::TextAnchor::MiddleCenter, {1, 0.92f, 0.88f, 1}, true);
  painter.DrawText(shown_, {panel.x + pad, panel.y + 66 * u, w - 2 * pad, 64 * u}, 17 * u,
                   engine::TextAnchor::UpperCenter, {0.90f, 0.80f, 0.78f, 1});
  painter.DrawText("Click to close", {panel.x + pad, panel.y + h - 34 * u, w - 2 * pad, 26 * u}, 16 * u,
                   engine::TextAnchor::MiddleCenter, {0.70f, 0.62f, 0.60f, 1});
}
