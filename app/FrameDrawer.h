#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/FrameMeter.h"
#include "platform/render/OffscreenRenderer.h"

// Steps a headless run's frames, and with --draw-every-frame draws each one offscreen (finished
// before the next) and times the step and the draw together, as a player's frame would take.
class FrameDrawer {
 public:
  // Draws nothing when `draw` is false. Check error() before stepping.
  FrameDrawer(engine::Engine& engine, bool draw, int width, int height);

  const std::string& error() const { return error_; }
  void Step();
  // The frame as it stands into a PNG (the last drawn one's renderer when drawing).
  engine::Status SaveScreenshot(const std::string& file);
  // The "drawn: ..." line; empty when nothing is drawn.
  std::string Report() const;

 private:
  engine::Engine& engine_;
  int width_, height_;
  std::unique_ptr<engine::OffscreenRenderer> offscreen_;
  engine::FrameMeter meter_;
  std::string error_;
};
