#pragma once
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/image/Heightmap.h"
#include "platform/render/AssetPath.h"
#include "platform/vehicle/Surface.h"

namespace engine {

template <class T>
class TypeBuilder;

// What the ground of a level is made of, on the object whose collider the wheels stand on (the
// terrain): a 16-bit greyscale PNG laid over sizeX by sizeZ metres from the object's origin, one
// sample a cell as PackGround packs it (material and water depth). A wheel asks for the sample
// nearest its contact point: one lookup, whatever the material. Outside the map, and where no map
// could be read (logged once), the ground is road. The map is read when the object first becomes
// active.
class SurfaceMap : public Component {
 public:
  AssetPath map;
  float sizeX = 256;
  float sizeZ = 256;

  static void Describe(TypeBuilder<SurfaceMap>& t);

  void Awake() override;
  // The ground at a world position (its height is ignored).
  GroundContact At(Vector3 world) const;
  // Replaces the map from code (tests, generated ground); samples as PackGround makes them.
  void SetSamples(int width, int height, std::vector<std::uint16_t> samples);

 private:
  void Load();
  // Keeps the samples, or none with the reason logged (and `afterError` after it).
  void Keep(Result<Heightmap> samples, const char* afterError);
  std::optional<Heightmap> samples_;
  bool tried_ = false;
};

// The ground under a wheel whose ray hit `object`: its SurfaceMap's answer, or road.
GroundContact GroundUnder(const GameObject& object, Vector3 point);

}  // namespace engine
