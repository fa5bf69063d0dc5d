/*
 * Registers a loader for the "sprite" asset type that passes the path and the error string
 * straight to LoadSpriteFile.
 */
#include "platform/image/ImageAssets.h"

#include "platform/core/FieldContext.h"
#include "platform/image/SpriteFactory.h"

namespace engine {

void RegisterImageAssetLoaders() {
  RegisterAssetLoader("sprite",
                      [](const std::string& path, std::string& error) -> std::shared_ptr<const void> {
                        return LoadSpriteFile(path, &error);
                      });
}

}  // namespace engine
