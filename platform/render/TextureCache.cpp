#include "platform/render/TextureCache.h"

namespace engine {

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
}

SDL_Texture* TextureCache::Get(const TexturePtr& texture) {
  if (!texture || texture->Empty()) return nullptr;
  if (texture->pixels.size() < static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4)
    return nullptr;
  auto it = entries_.find(texture.get());
  if (it != entries_.end()) {
    // A new texture at the address of a freed one gets a fresh copy.
    if (it->second.source.lock() == texture) return it->second.texture;
    SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width,
                                     texture->height);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, texture->pixels.data(), texture->width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  entries_.emplace(texture.get(), Entry{texture, t});
  return t;
}

void TextureCache::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
