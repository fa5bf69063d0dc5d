#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// The tiling grain that ground, road and rock shading reads close to the camera, made in
// code so it needs no file: `size` x `size` RGBA8 pixels, seamless across its edges, with
// two grains round mid grey (128): red is grit (pebbles and ruts a few centimetres across),
// green a few times coarser mottling; blue and alpha are 255. The same size always gives
// the same pixels. `size` is a power of two from 16 up.
std::vector<std::uint8_t> MakeGroundDetailPixels(int size);

// The broad variation of open ground at a point (metres on the ground): `shade` round 1,
// darker and lighter swathes tens of metres across, and `patch` from 0 to 1, how deep the
// point lies in one of the patches that take on another colour (dry grass, wet mud). The
// terrain bakes it into its vertex colours, so it costs the pixels nothing.
struct GroundSwathe {
  float shade = 1, patch = 0;
};
GroundSwathe GroundSwatheAt(float x, float z);

}  // namespace engine
