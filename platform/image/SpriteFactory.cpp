/*
 * Builds sprites from textures already in memory or from PNG files. LoadSpriteFile reads and
 * decodes a file, names the texture and passes it to CreateWholeSprite, which calls CreateSprite
 * with a full-size rect. CreateSprite holds the validation, so both other routes go through it.
 */
#include "platform/image/SpriteFactory.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/image/PngDecoder.h"

namespace engine {
namespace {

constexpr std::uintmax_t kMaxImageFileBytes = std::uintmax_t{64} << 20;

bool Finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

}  // namespace

Result<SpritePtr> CreateSprite(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
  if (!texture) return Fail("cannot make a sprite without a texture");
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // too.
  if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit))
    return Fail("pixels per unit must be positive, got " + std::to_string(pixelsPerUnit));
  // Finite comes first because a NaN side would slip past the comparisons after it. On a
  // 64-pixel-wide texture, x = 32 with width 32 just fits; width 33 reaches 65 and fails.
  if (!Finite(rect) || rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 ||
      rect.x + rect.width > static_cast<float>(texture->width) ||
      rect.y + rect.height > static_cast<float>(texture->height))
    return Fail("sprite rect (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
                std::to_string(rect.width) + ", " + std::to_string(rect.height) + ") is not inside the texture of " +
                std::to_string(texture->width) + " x " + std::to_string(texture->height));
  auto sprite = std::make_shared<Sprite>();
  // The name is copied before the next line moves the texture pointer away.
  sprite->name = texture->name;
  sprite->texture = std::move(texture);
  sprite->rect = rect;
  sprite->pivotX = pivot.x;
  sprite->pivotY = pivot.y;
  sprite->pixelsPerUnit = pixelsPerUnit;
  return SpritePtr(std::move(sprite));
}

SpritePtr CreateWholeSprite(TexturePtr texture) {
  if (!texture) return nullptr;
  const Rect whole{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  Result<SpritePtr> sprite = CreateSprite(std::move(texture), whole, Vector2{0.5f, 0.5f}, 100.0f);
  return sprite ? *sprite : nullptr;
}

Result<SpritePtr> LoadSpriteFile(const std::filesystem::path& path) {
  const std::string where = path.string() + ": ";
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return Fail(where + "cannot read the file (" + ec.message() + ")");
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxImageFileBytes)
    return Fail(where + "the file is " + std::to_string(size) + " bytes, over the image file limit");
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A failed open or a file that shrank since the size query ends here; an empty file passes and
  // is refused by DecodePng.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return Fail(where + "cannot read the file");
  Result<Texture> texture = DecodePng(bytes);
  if (!texture) return Fail(where + texture.error());
  // Set before the texture becomes const, and in time for CreateSprite to copy it to the sprite.
  texture->name = path.stem().string();
  return CreateWholeSprite(std::make_shared<const Texture>(std::move(*texture)));
}

}  // namespace engine
