/*
 * Takes a grid of packed ground samples from a file or from code and answers which ground lies at
 * a world position. Both ways end in Keep, which drops the old grid first, so a failure leaves
 * none and lookups then return the default contact, road.
 */
#include "platform/vehicle/SurfaceMap.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"

namespace engine {

void SurfaceMap::Describe(TypeBuilder<SurfaceMap>& t) {
  t.Field("map", &SurfaceMap::map).Field("sizeX", &SurfaceMap::sizeX).Field("sizeZ", &SurfaceMap::sizeZ);
}

void SurfaceMap::Awake() { Load(); }

void SurfaceMap::Load() {
  if (tried_) return;
  tried_ = true;
  if (map.empty()) return;
  // The samples are read as they are: a height scale of 65535 keeps each one's value.
  Keep(Heightmap::Load(map.Resolve(), {sizeX, sizeZ, 65535}), "; the ground is road");
}

void SurfaceMap::SetSamples(int width, int height, std::vector<std::uint16_t> samples) {
  // Counts as the one load, so an Awake that comes later does not replace these samples with the
  // file's.
  tried_ = true;
  Keep(Heightmap::FromSamples(width, height, std::move(samples), {sizeX, sizeZ, 65535}), "");
}

void SurfaceMap::Keep(Result<Heightmap> samples, const char* afterError) {
  samples_.reset();
  if (samples)
    samples_ = std::move(*samples);
  else
    Debug::LogError("SurfaceMap on " + gameObject().Path() + ": " + samples.error() + afterError);
}

GroundContact SurfaceMap::At(Vector3 world) const {
  if (!samples_) return {};
  const Vector3 local = transform().InverseTransformPoint(world);
  const float col = std::round(local.x / samples_->cellSizeX());
  const float row = std::round(local.z / samples_->cellSizeZ());
  // Written as a negated test so that NaN, which fails every comparison, gives road too, before
  // the casts to int.
  if (!(col >= 0 && row >= 0 && col < static_cast<float>(samples_->width()) &&
        row < static_cast<float>(samples_->height())))
    return {};
  return UnpackGround(samples_->SampleAt(static_cast<int>(col), static_cast<int>(row)));
}

GroundContact GroundUnder(const GameObject& object, Vector3 point) {
  const SurfaceMap* map = object.GetComponent<SurfaceMap>();
  return map ? map->At(point) : GroundContact{};
}

}  // namespace engine
