#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 image in memory, rows top to bottom. An empty texture (0 x 0) is valid.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
  std::string name;

  bool Empty() const { return width == 0 || height == 0; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

// A region of a texture drawn as one image. The pivot is in the sprite's own
// normalised units (0.5, 0.5 is the centre).
struct Sprite {
  std::shared_ptr<const Texture> texture;
  Rect rect;
  float pivotX = 0.5f, pivotY = 0.5f;
  float pixelsPerUnit = 100.0f;
  std::string name;
};

using SpritePtr = std::shared_ptr<const Sprite>;
using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace engine
