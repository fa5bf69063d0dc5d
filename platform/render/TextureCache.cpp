/*
 * Copies engine pixels into GL textures and reuses a copy while its source lives. Entries are
 * keyed by the source's address and hold only a weak pointer, so the cache never keeps a texture
 * alive. Deletion happens during lookup, pruning and destruction, which therefore need the GL
 * context current.
 */
#include "platform/render/TextureCache.h"

namespace engine {

GlTexture UploadTexture(const std::uint8_t* pixels, int width, int height, int rowPixels, bool mipmapped) {
  GlTexture t{0, width, height};
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Row length is context state; left set, it would skew later uploads that assume tightly packed
  // rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  const GLint wrap = mipmapped ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
  return t;
}

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.texture.id);
}

GlTexture TextureCache::Get(const TexturePtr& texture, bool mipmapped) {
  // GL would read past the end of a short buffer: 64 by 64 needs 16384 bytes. Widening before
  // multiplying avoids int overflow.
  if (!texture || texture->Empty() ||
      texture->pixels.size() < std::size_t(texture->width) * std::size_t(texture->height) * 4)
    return {};
  auto it = entries_.find(texture.get());
  if (it != entries_.end()) {
    // An expired source locks to null, which cannot equal the non-null texture asked for.
    if (it->second.source.lock() == texture) return it->second.texture;
    glDeleteTextures(1, &it->second.texture.id);  // the address was reused by another texture
    entries_.erase(it);
  }
  GlTexture gl =
      UploadTexture(texture->pixels.data(), texture->width, texture->height, texture->width, mipmapped);
  entries_.emplace(texture.get(), Entry{texture, gl});
  return gl;
}

void TextureCache::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.texture.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
