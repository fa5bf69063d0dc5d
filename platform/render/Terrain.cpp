/*
 * Loads a terrain's heightmap at most once and keeps it for whoever asks. Awake and outside
 * callers share Load, and SetHeightmap is the one place that stores a map, whether read from file
 * or handed in.
 */
#include "platform/render/Terrain.h"

#include "platform/core/SceneFailure.h"

namespace engine {

void Terrain::Describe(TypeBuilder<Terrain>& t) {
  t.Field("heightmap", &Terrain::heightmap)
      .Field("sizeX", &Terrain::sizeX)
      .Field("sizeZ", &Terrain::sizeZ)
      .Field("heightScale", &Terrain::heightScale)
      .Field("lowColor", &Terrain::lowColor)
      .Field("highColor", &Terrain::highColor)
      .Field("slopeColor", &Terrain::slopeColor)
      .Field("highStart", &Terrain::highStart)
      .Field("slopeStart", &Terrain::slopeStart)
      .Field("detail", &Terrain::detail)
      .Field("patchColor", &Terrain::patchColor);
}

void Terrain::Awake() { Load(); }

const Heightmap* Terrain::Load() {
  if (map_ || tried_) return loaded();
  // Set before reading, so a missing or unreadable file is reported once and not tried again by
  // later calls.
  tried_ = true;
  if (heightmap.empty()) {
    ReportSceneFailure("Terrain on " + gameObject().Path() + ": no heightmap file");
    return nullptr;
  }
  Result<Heightmap> map = Heightmap::Load(heightmap.Resolve(), {sizeX, sizeZ, heightScale});
  if (!map) {
    ReportSceneFailure("Terrain on " + gameObject().Path() + ": " + map.error());
    return nullptr;
  }
  SetHeightmap(std::move(*map));
  return loaded();
}

void Terrain::SetHeightmap(Heightmap map) {
  map_ = std::move(map);
  tried_ = true;
  // The fields follow the map's own extent, so a map from code overrides sizes set earlier.
  sizeX = map_->extent().sizeX;
  sizeZ = map_->extent().sizeZ;
  heightScale = map_->extent().heightScale;
  ++revision_;
}

}  // namespace engine
