#pragma once
#include <filesystem>

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/ui/Texture.h"

namespace engine {

// A sprite showing `rect` of the texture (in pixels, origin at the texture's corner),
// with its pivot in the sprite's normalised units (0.5, 0.5 is the centre).
// Fails, with the reason, when the texture is null, the rect is not inside the texture or
// pixelsPerUnit is not positive. A zero-sized rect inside the texture is allowed, so an
// empty texture makes an empty sprite.
Result<SpritePtr> CreateSprite(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit);

// A sprite covering the whole texture, pivot at the centre, 100 pixels per unit.
SpritePtr CreateWholeSprite(TexturePtr texture);

// Reads a PNG file into a whole-texture sprite (centre pivot, 100 pixels per unit) whose
// texture and sprite are named after the file's stem. Fails, with the reason (file name
// included), when the file cannot be read, is larger than 64 MiB, or is not a decodable PNG.
Result<SpritePtr> LoadSpriteFile(const std::filesystem::path& path);

}  // namespace engine
