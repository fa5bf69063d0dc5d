#include "platform/render/OffscreenRenderer.h"

#include <SDL.h>

#include "platform/image/PngEncoder.h"

namespace engine {
namespace {
constexpr int kMaxFrameSide = 8192;
}  // namespace

OffscreenRenderer::OffscreenRenderer(int width, int height, std::filesystem::path fontFolder)
    : width_(width), height_(height) {
  if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) {
    error_ = "bad frame size " + std::to_string(width) + "x" + std::to_string(height);
    return;
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    error_ = std::string("cannot make a frame surface: ") + SDL_GetError();
    return;
  }
  sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdlRenderer_) {
    error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
    return;
  }
  renderer_ = std::make_unique<Renderer>(sdlRenderer_, std::move(fontFolder));
}

OffscreenRenderer::~OffscreenRenderer() {
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

Texture OffscreenRenderer::RenderFrame() {
  Texture out;
  if (!renderer_) return out;
  renderer_->DrawFrame();
  out.width = width_;
  out.height = height_;
  out.pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), width_ * 4) != 0)
    return {};
  return out;
}

std::optional<std::string> SavePng(const Texture& pixels, const std::filesystem::path& file) {
  std::string error;
  if (!SavePngFile(pixels, file, &error)) return error.empty() ? "cannot write " + file.string() : error;
  return std::nullopt;
}

std::optional<std::string> SaveScreenshot(const std::filesystem::path& file, int width, int height) {
  OffscreenRenderer offscreen(width, height);
  if (!offscreen.error().empty()) return offscreen.error();
  Texture frame = offscreen.RenderFrame();
  if (frame.Empty()) return std::string("cannot read the frame back: ") + SDL_GetError();
  return SavePng(frame, file);
}

}  // namespace engine
