#pragma once
#include <string>

#include "houseads/AdTypes.h"
#include "platform/ui/Texture.h"

// One decoded house ad: its image and the store link a tap opens.
class AdObject {
 public:
  engine::SpritePtr adImage;
  engine::TexturePtr texture2d;
  AdTypes AdType = AdTypes::Icon200x200;
  std::string appUrl;
  std::string bundleId;

  // Opens appUrl; an ad without a link (its store id did not decrypt) opens nothing.
  void GoToAppLink() const;
};
