#pragma once
#include <SDL.h>

#include <memory>
#include <unordered_map>

#include "platform/ui/Texture.h"

namespace engine {

// GPU (or software-renderer) copies of engine textures, made on first use and
// kept while the engine texture lives.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Null for an empty texture or when the texture cannot be made.
  SDL_Texture* Get(const TexturePtr& texture);
  // Drops the copies of textures that no longer exist.
  void Prune();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Texture> source;
    SDL_Texture* texture;
  };
  SDL_Renderer* renderer_;
  std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace engine
