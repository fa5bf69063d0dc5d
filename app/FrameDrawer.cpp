/*
 * Steps the engine frame by frame and, when drawing was asked for, draws and times each frame
 * offscreen. The presence of `offscreen_` selects the mode throughout: without it, Step only
 * advances the engine and Report is empty.
 */
#include "app/FrameDrawer.h"

#include <chrono>

#include "platform/render/WorldRenderer.h"

FrameDrawer::FrameDrawer(engine::Engine& engine, bool draw, int width, int height)
    : engine_(engine), width_(width), height_(height) {
  if (!draw) return;
  offscreen_ = std::make_unique<engine::OffscreenRenderer>(width, height);
  if (!offscreen_->error().empty()) error_ = "--draw-every-frame: " + offscreen_->error();
}

void FrameDrawer::Step() {
  if (!offscreen_) {
    engine_.Step();
    return;
  }
  // The clock starts before the engine's step, so the figure covers both step and draw.
  const auto start = std::chrono::steady_clock::now();
  engine_.Step();
  offscreen_->DrawFrame();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  engine::Renderer& renderer = *offscreen_->renderer();
  meter_.Add(ms, renderer.world().stats().drawCalls + renderer.uiDrawCalls(), renderer.world().stats().triangles);
}

engine::Status FrameDrawer::SaveScreenshot(const std::string& file) {
  // Without a renderer of its own, the picture comes from the engine's screenshot function.
  if (!offscreen_) return engine::SaveScreenshot(file, width_, height_);
  const engine::Texture frame = offscreen_->RenderFrame();
  if (frame.Empty()) return engine::Fail("cannot read the frame back");
  return engine::SavePng(frame, file);
}

std::string FrameDrawer::Report() const {
  return offscreen_ ? engine::FrameMeter::Line(meter_.Summarise()) : std::string();
}
