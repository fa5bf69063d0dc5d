#pragma once
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/TextureCache.h"
#include "platform/ui/Graphics.h"

namespace engine {

// Text rendered with the shipped fonts, cached by text, pixel size, weight,
// wrap width and line alignment, so that drawing the same label every frame
// costs one textured quad. Entries unused for a while are dropped.
class TextCache {
 public:
  explicit TextCache(std::filesystem::path fontFolder);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False (and an error logged once) when the fonts cannot be opened.
  bool fontsReady() const { return regular_ != nullptr; }
  // The text rendered once in white (drawing tints it). `wrapWidth` 0 breaks only at
  // newlines. An empty texture for empty text.
  GlTexture Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAnchor alignment);
  // The largest pixel size from `pixelSize` down to `minPixelSize` at which the text fits on one
  // line `width` pixels wide (`minPixelSize` when none does); remembered per text and box.
  int FitPixelSize(const std::string& text, int pixelSize, int minPixelSize, bool bold, int width);
  // Ends a frame: forgets texts not drawn in the last few frames.
  void EndFrame();
  size_t size() const { return entries_.size(); }
  size_t renders() const { return renders_; }

 private:
  using Key = std::tuple<std::string, int, bool, int, int>;
  struct Entry {
    GlTexture image;
    long lastUsed;
  };
  TTF_Font* Font(int pixelSize, bool bold);

  std::filesystem::path regular_path_, bold_path_;
  TTF_Font* regular_ = nullptr;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<Key, Entry> entries_;
  std::map<std::tuple<std::string, int, int, bool, int>, int> fits_;
  long frame_ = 0;
  size_t renders_ = 0;
  bool ttfStarted_ = false;
};

// The fonts folder of the assets folder.
std::filesystem::path DefaultFontFolder();

}  // namespace engine
