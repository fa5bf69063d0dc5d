#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Heightmap;
class Terrain;

// A terrain's ground in square chunks of kChunkQuads cells, all in one vertex buffer. Each chunk
// holds index ranges for kLevels levels of detail (every sample, every 2nd, 4th, 8th, 16th), and
// for each level a skirt on each of its four edges: a strip hanging down that hides the crack
// where a neighbour is drawn at another level (as deep as the chunk's coarsest level strays). Vertex colours carry the height and slope colouring.
//
// A frame's chunks are drawn merged: Draw takes the chosen chunks' ranges, copies them into one
// index buffer (kept while the choice stays the same) and draws them in one call.
class TerrainMesh {
 public:
  static constexpr int kChunkQuads = 16;
  static constexpr int kLevels = 5;
  enum Edge { kLowZ, kHighZ, kLowX, kHighX };

  struct Range {
    std::uint32_t first = 0, count = 0;
  };
  struct Chunk {
    Vector3 min, max;  // local bounds
    int column = 0, row = 0;
    Range levels[kLevels];
    Range skirts[kLevels][4];  // by Edge
    // Metres by which each level's surface strays at most from the full one (0 for level 0):
    // how far a level may be drawn before its shortcut shows on screen.
    float error[kLevels] = {};
  };

  TerrainMesh(const Terrain& terrain, const Heightmap& map);
  ~TerrainMesh();
  TerrainMesh(const TerrainMesh&) = delete;
  TerrainMesh& operator=(const TerrainMesh&) = delete;

  const std::vector<Chunk>& chunks() const { return chunks_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // The chunk at (column, row), or null off the grid.
  const Chunk* At(int column, int row) const;
  // Metres between neighbouring samples (the larger of the two directions).
  float spacing() const { return spacing_; }
  unsigned revision() const { return revision_; }

  // What to draw of one chunk: its level and which skirts (bit 1 << Edge).
  struct Pick {
    int chunk;
    int level;
    unsigned skirts;
  };
  // Draws the picked chunks as one call into merged index buffer `slot` (0 or 1: a frame's two
  // groups, with and without the ground grain, each keep their own); the triangles drawn.
  long Draw(int slot, const std::vector<Pick>& picks);

 private:
  std::vector<Chunk> chunks_;
  int columns_ = 0, rows_ = 0;
  float spacing_ = 1;
  unsigned revision_ = 0;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::vector<std::uint32_t> indices_;  // every range, kept to merge from
  struct Merged {
    GLuint vao = 0, ibo = 0;
    std::vector<Pick> picks;
    std::uint32_t count = 0;
  };
  Merged merged_[2];
};

}  // namespace engine
