/*
 * Renders strings to white GL textures through SDL_ttf and keeps them between frames. Get looks a
 * label up by its text and layout and renders on a miss, taking the font from a second cache of
 * opened sizes; FitPixelSize only measures, with a cache of its own. EndFrame advances the frame
 * count that Get stamps on entries and deletes idle textures, so without it nothing expires.
 */
#include "platform/render/TextCache.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneFailure.h"
#include "platform/scene/SceneManager.h"

namespace engine {
namespace {

constexpr long kKeepFrames = 120;
constexpr int kMaxPixelSize = 512;

int WrappedAlign(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_LEFT;
  }
}

}  // namespace

std::filesystem::path DefaultFontFolder() { return SceneManager::AssetsFolder() / "fonts"; }

TextCache::TextCache(std::filesystem::path fontFolder)
    : regular_path_(fontFolder / "DejaVuSans.ttf"), bold_path_(fontFolder / "DejaVuSans-Bold.ttf") {
  if (TTF_Init() != 0) {
    Debug::LogError(std::string("Text drawing is off: ") + TTF_GetError());
    return;
  }
  ttfStarted_ = true;
  // Opening one size up front tests the font file: Get and FitPixelSize do no font work while
  // regular_ is null. fonts_ holds this handle too, so the destructor closes it there, once.
  regular_ = Font(16, false);
  if (!regular_)
    ReportSceneFailure("Text drawing is off: cannot open the font " + regular_path_.string() + ": " + TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.image.id);
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont((bold ? bold_path_ : regular_path_).c_str(), pixelSize);
  // A missing bold file falls back to the regular one under the bold key. Failures are not stored,
  // so a later call tries again.
  if (!f && bold) f = TTF_OpenFont(regular_path_.c_str(), pixelSize);
  if (f) fonts_[key] = f;
  return f;
}

GlTexture TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                         TextAnchor alignment) {
  if (text.empty() || !regular_ || pixelSize <= 0) return {};
  // Clamped before the key is built, so requests for 600 and 800 share the entry for 512.
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  Key key{text, pixelSize, bold, wrapWidth, WrappedAlign(alignment)};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.image;
  }
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return {};
  // The alignment is state of the font, shared by labels of that size and weight, so it is set
  // before each render.
  TTF_SetFontWrappedAlign(font, WrappedAlign(alignment));
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(0, wrapWidth)));
  if (!surface) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return {};
  // The pitch counts bytes, padding included: 416 bytes make rows of 104 pixels.
  GlTexture image =
      UploadTexture(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch / 4, false);
  SDL_FreeSurface(rgba);
  ++renders_;
  entries_.emplace(std::move(key), Entry{image, frame_});
  return image;
}

int TextCache::FitPixelSize(const std::string& text, int pixelSize, int minPixelSize, bool bold, int width) {
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  minPixelSize = std::clamp(minPixelSize, 1, std::max(1, pixelSize));
  if (text.empty() || !regular_ || pixelSize <= minPixelSize) return pixelSize;
  const auto key = std::make_tuple(text, pixelSize, minPixelSize, bold, width);
  if (auto it = fits_.find(key); it != fits_.end()) return it->second;
  if (fits_.size() > 4096) fits_.clear();
  int size = pixelSize;
  // Steps down one pixel at a time: if 24 and 23 are too wide and 22 fits, the result is 22. A
  // font that cannot be opened or measured ends the search at that size, and minPixelSize comes
  // back unmeasured.
  for (; size > minPixelSize; --size) {
    TTF_Font* font = Font(size, bold);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0 || w <= width) break;
  }
  fits_.emplace(key, size);
  return size;
}

void TextCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A text last drawn in frame 10 survives while frame_ is up to 130 and goes when it reaches
    // 131.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      glDeleteTextures(1, &it->second.image.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
