#pragma once
#include <memory>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeBuilder.h"
#include "platform/image/Heightmap.h"
#include "platform/render/AssetPath.h"

namespace engine {

// Ground from a 16-bit greyscale heightmap (see Heightmap for how samples map to metres);
// the object's origin is the map's corner (0, 0). It is coloured by height and slope:
// `lowColor` on the low ground, blending to `highColor` from `highStart` (a fraction of the
// height scale) up, and `slopeColor` on slopes steeper than `slopeStart` degrees. Close up the
// ground shows grit and mottling as strong as `detail` (0 turns it off), and broad patches
// of it are multiplied by `patchColor` (white: no patches). The map is
// read when the object first becomes active, so inactive levels cost nothing to load.
class Terrain : public Component {
 public:
  AssetPath heightmap;
  float sizeX = 256;
  float sizeZ = 256;
  float heightScale = 40;
  Color lowColor{0.36f, 0.52f, 0.22f, 1};
  Color highColor{0.62f, 0.58f, 0.5f, 1};
  Color slopeColor{0.5f, 0.4f, 0.29f, 1};
  float highStart = 0.55f;
  float slopeStart = 28;
  float detail = 1;
  Color patchColor = Color::White();

  static void Describe(TypeBuilder<Terrain>& t);

  void Awake() override;
  // Reads the heightmap if that has not happened yet; the loaded map, or null when it
  // cannot be read (the reason is logged once). Colliders call this too.
  const Heightmap* Load();
  const Heightmap* loaded() const { return map_ ? &*map_ : nullptr; }
  // Replaces the map from code (tests, generated ground).
  void SetHeightmap(Heightmap map);
  // Bumped whenever the map changes, so the renderer knows to rebuild its mesh.
  unsigned revision() const { return revision_; }

 private:
  std::optional<Heightmap> map_;
  bool tried_ = false;
  unsigned revision_ = 0;
};

}  // namespace engine
