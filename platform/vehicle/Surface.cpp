#include "platform/vehicle/Surface.h"

#include <array>

namespace engine {
namespace {

// Grip falls from the road's to ice's; rolling resistance and sinking grow with how soft the
// ground is. Shallow water grips a little worse than wet grass and drags by its depth. Of the
// hard grounds, bare rock grips nearly as well as the road; gravel rolls loose under the tyres,
// and scree (loose broken stone on a slope) gives way like sand does. A tyre holds sideways on
// grass, snow and ice better than it drives or brakes there (its side bites into the ground), so
// that a bend can be held at the pace the levels ask, with less grip than on the road.
constexpr std::array<SurfaceTraits, kSurfaceCount> kTable{{
    //                 name     grip  corner  rolling sink   softness loose
    {Surface::Road, "road", 1.00f, 1.00f, 0.000f, 0.00f, 1.00f, false},
    {Surface::Grass, "grass", 0.85f, 0.92f, 0.020f, 0.02f, 0.95f, false},
    {Surface::Sand, "sand", 0.72f, 0.72f, 0.060f, 0.07f, 0.80f, true},
    {Surface::Mud, "mud", 0.58f, 0.58f, 0.110f, 0.12f, 0.70f, true},
    {Surface::Snow, "snow", 0.55f, 0.74f, 0.040f, 0.05f, 0.85f, true},
    {Surface::Ice, "ice", 0.22f, 0.32f, 0.000f, 0.00f, 1.00f, false},
    {Surface::Water, "water", 0.65f, 0.65f, 0.030f, 0.03f, 0.90f, true},
    {Surface::Gravel, "gravel", 0.86f, 0.86f, 0.020f, 0.01f, 0.95f, true},
    {Surface::Rock, "rock", 0.92f, 0.92f, 0.005f, 0.00f, 1.00f, false},
    {Surface::Scree, "scree", 0.62f, 0.62f, 0.050f, 0.04f, 0.85f, true},
}};

}  // namespace

const SurfaceTraits& TraitsOf(Surface surface) {
  const auto i = static_cast<std::size_t>(surface);
  return kTable[i < kTable.size() ? i : 0];
}

std::optional<Surface> SurfaceNamed(std::string_view name) {
  for (const SurfaceTraits& t : kTable)
    if (name == t.name) return t.surface;
  return std::nullopt;
}

GroundContact UnpackGround(std::uint16_t sample) {
  const int kind = sample & 0xff;
  GroundContact g;
  g.surface = kind < kSurfaceCount ? static_cast<Surface>(kind) : Surface::Road;
  g.waterDepth = g.surface == Surface::Water ? static_cast<float>(sample >> 8) / 100.0f : 0.0f;
  return g;
}

}  // namespace engine
