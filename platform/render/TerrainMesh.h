#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/GpuMesh.h"

namespace engine {

class Heightmap;
class Terrain;

// A terrain's ground in square chunks of kChunkQuads cells, all in one buffer. Each chunk
// holds index ranges for three levels of detail (every sample, every 2nd, every 4th) with
// skirts hanging from its edges, which hide the cracks where neighbours differ in detail.
// Vertex colours carry the height and slope colouring.
class TerrainMesh {
 public:
  static constexpr int kChunkQuads = 32;
  static constexpr int kLevels = 3;

  struct Range {
    std::uint32_t first = 0, count = 0;
  };
  struct Chunk {
    Vector3 min, max;  // local bounds
    Range levels[kLevels];
  };

  TerrainMesh(const Terrain& terrain, const Heightmap& map);
  const std::vector<Chunk>& chunks() const { return chunks_; }
  const GpuMesh& mesh() const { return *mesh_; }
  unsigned revision() const { return revision_; }

 private:
  std::vector<Chunk> chunks_;
  std::unique_ptr<GpuMesh> mesh_;
  unsigned revision_ = 0;
};

}  // namespace engine
