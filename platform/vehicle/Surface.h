#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The ground materials a wheel can stand on.
// The hard grounds of the mountains and canyons come last, so that maps painted before them
// read as they were.
enum class Surface : std::uint8_t { Road, Grass, Sand, Mud, Snow, Ice, Water, Gravel, Rock, Scree };
inline constexpr int kSurfaceCount = 10;

// How a ground material meets a tyre. Every vehicle's own figures are multiplied (grip,
// softness) or added to (rolling resistance, sink) by these.
struct SurfaceTraits {
  Surface surface;
  const char* name;         // as level designs, maps and tools spell it
  float grip;               // multiplies the tyre's grip along it (traction, braking)
  float cornering;          // multiplies the tyre's grip across it (turning)
  float rollingResistance;  // share of the wheel's load, added to the vehicle's own
  float sink;               // metres the wheel rides below the ground's top
  float softness;           // multiplies the spring's stiffness and damping
  bool loose;               // loose ground, where better tyres gain the most
};

// The one table of surfaces, indexed by Surface.
const SurfaceTraits& TraitsOf(Surface surface);
std::optional<Surface> SurfaceNamed(std::string_view name);

// Water slows a vehicle by how deep it runs and how fast the vehicle goes: each wheel in water
// is held back by kWaterDrag * depth * speed^2 (N, depth in metres, speed in m/s), and by
// kWaterWade * depth * speed at walking pace.
inline constexpr float kWaterDrag = 10;
inline constexpr float kWaterWade = 120;

// What lies under one wheel: the material and, in water, how deep the water is there.
struct GroundContact {
  Surface surface = Surface::Road;
  float waterDepth = 0;  // metres
};

// A surface map sample: the material in the low byte, the water's depth in centimetres in the high.
inline std::uint16_t PackGround(GroundContact g) {
  const float cm = g.waterDepth * 100 + 0.5f;
  const int depth = cm < 0 ? 0 : cm > 255 ? 255 : static_cast<int>(cm);
  return static_cast<std::uint16_t>(static_cast<int>(g.surface) | depth << 8);
}
GroundContact UnpackGround(std::uint16_t sample);

}  // namespace engine
