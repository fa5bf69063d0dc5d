/*
 * Registers the "sprite" loader, which turns a path into a sprite through LoadSpriteFile, passes
 * its failure reason on unchanged, and hands success back as a type-erased shared pointer.
 */
#include "platform/image/ImageAssets.h"

#include "platform/core/FieldContext.h"
#include "platform/image/SpriteFactory.h"

namespace engine {

void RegisterImageAssetLoaders() {
  RegisterAssetLoader("sprite",
                      [](const std::string& path) -> Result<std::shared_ptr<const void>> {
                        Result<SpritePtr> sprite = LoadSpriteFile(path);
                        if (!sprite) return Fail(sprite.error());
                        return std::shared_ptr<const void>(std::move(*sprite));
                      });
}

}  // namespace engine
