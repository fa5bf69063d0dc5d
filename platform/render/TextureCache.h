#pragma once
#include <GLES3/gl3.h>

#include <memory>
#include <unordered_map>

#include "platform/ui/Texture.h"

namespace engine {

// A GL texture and its size in pixels; id 0 draws nothing.
struct GlTexture {
  GLuint id = 0;
  int width = 0, height = 0;
};

// Uploads RGBA8 pixels to a new GL texture (linear filtering, edges clamped, or repeated
// and mipmapped for world textures).
GlTexture UploadTexture(const std::uint8_t* pixels, int width, int height, int rowPixels, bool mipmapped);

// GL copies of engine textures, made on first use and kept while the engine texture lives.
class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // An empty GlTexture for an empty texture.
  GlTexture Get(const TexturePtr& texture, bool mipmapped = false);
  // Drops the copies of textures that no longer exist.
  void Prune();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Texture> source;
    GlTexture texture;
  };
  std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace engine
