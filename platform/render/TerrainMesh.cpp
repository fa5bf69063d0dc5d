/*
 * Turns a heightmap into one shared vertex buffer and a list of index ranges, then draws a
 * selection of them in a single call. The constructor measures how far each chunk's coarser levels
 * stray, lays out the vertices with baked colours, and records for each chunk its triangles and
 * skirts per level. Those indices stay in main memory; Draw copies the chosen ranges to a slot's
 * own index buffer and uploads only when the choice changes. Chunks are stored row by row, an
 * order that At, the error table and Pick::chunk rely on.
 */
#include "platform/render/TerrainMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/image/Heightmap.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/GroundDetail.h"
#include "platform/render/MeshData.h"
#include "platform/render/Terrain.h"

namespace engine {
namespace {

std::uint8_t To8(float v) { return std::uint8_t(std::lround(Clamp01(v) * 255)); }

// Eases from 0 at a to 1 at b with no kink at either end; a and b must differ, as their difference
// divides. A quarter of the way gives 0.0625 * 2.5 = 0.15625.
float SmoothStep(float a, float b, float x) {
  const float t = Clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}

Color Mix(Color a, Color b, float t) { return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), 1}; }

// Height and slope colouring, with a faint per-sample variation so wide flats do not read
// as one flat colour, and (as strong as the terrain's detail) broad swathes of light and
// shade and patches of the patch colour.
Color GroundColour(const Terrain& t, const Heightmap& map, int col, int row, Vector3 normal) {
  // A map with no height scale counts as low ground, which avoids dividing by zero.
  const float h = map.extent().heightScale > 0 ? map.HeightAtSample(col, row) / map.extent().heightScale : 0;
  // The blend is centred on highStart: at 0.55 it runs from 0.45 to 0.65 of the height scale, half
  // mixed at 0.55.
  Color c = Mix(t.lowColor, t.highColor, SmoothStep(t.highStart - 0.1f, t.highStart + 0.1f, h));
  // Rounding can push the normal just past 1, where acos gives NaN, hence the clamp. The factor
  // turns radians into degrees.
  const float slope = std::acos(std::clamp(normal.y, -1.0f, 1.0f)) * 57.29578f;
  c = Mix(c, t.slopeColor, SmoothStep(t.slopeStart - 6, t.slopeStart + 6, slope));
  // Hashed from the sample's position, so a rebuild gives the same pattern and chunks that share
  // an edge sample colour it alike. The factor runs from 0.94 to just under 1.06.
  const unsigned hash = unsigned(col) * 73856093u ^ unsigned(row) * 19349663u;
  const float jitter = 0.94f + 0.12f * float(hash % 1000u) / 1000.0f;
  const float detail = std::clamp(t.detail, 0.0f, 1.0f);
  const GroundSwathe swathe = GroundSwatheAt(float(col) * map.cellSizeX(), float(row) * map.cellSizeZ());
  const float shade = jitter * Lerp(1, swathe.shade, detail), patch = swathe.patch * detail;
  const Color tint{Lerp(1, t.patchColor.r, patch), Lerp(1, t.patchColor.g, patch),
                   Lerp(1, t.patchColor.b, patch), 1};
  return {c.r * tint.r * shade, c.g * tint.g * shade, c.b * tint.b * shade, 1};
}

// The most that the surface of every `step`-th sample strays in height from every sample over
// the quads from (c0, r0) to (c1, r1): each coarse quad is split along the same diagonal as the
// mesh's, from (c, r) to (cn, rn).
float LevelError(const Heightmap& map, int c0, int r0, int c1, int r1, int step) {
  float worst = 0;
  for (int r = r0; r < r1; r = std::min(r + step, r1))
    for (int c = c0; c < c1; c = std::min(c + step, c1)) {
      const int cn = std::min(c + step, c1), rn = std::min(r + step, r1);
      const float h00 = map.HeightAtSample(c, r), h10 = map.HeightAtSample(cn, r);
      const float h01 = map.HeightAtSample(c, rn), h11 = map.HeightAtSample(cn, rn);
      for (int y = r; y <= rn; ++y)
        for (int x = c; x <= cn; ++x) {
          const float u = float(x - c) / float(cn - c), v = float(y - r) / float(rn - r);
          // v >= u picks the triangle with corner (c, rn), else the one with (cn, r). Both give
          // the mean of h00 and h11 at the middle, where u = v = 0.5.
          const float surface = v >= u ? h00 + v * (h01 - h00) + u * (h11 - h01)
                                       : h00 + u * (h10 - h00) + v * (h11 - h10);
          worst = std::max(worst, std::abs(map.HeightAtSample(x, y) - surface));
        }
    }
  return worst;
}

}  // namespace

TerrainMesh::TerrainMesh(const Terrain& terrain, const Heightmap& map) : revision_(terrain.revision()) {
  MeshData data;
  const int w = map.width(), h = map.height();
  const float cx = map.cellSizeX(), cz = map.cellSizeZ();
  spacing_ = std::max(cx, cz);
  const float skirt = std::max(1.0f, spacing_ * 2);
  // One chunk per started run of kChunkQuads cells: 17 samples make 16 cells and (17 - 2) / 16 + 1
  // = 1 chunk, 18 samples make 2. The build loop below must yield the same count, as At indexes by
  // it.
  columns_ = (w - 2) / kChunkQuads + 1;
  rows_ = (h - 2) / kChunkQuads + 1;
  // Each chunk's error at each level, never less than at a finer one, before any chunk is built:
  // a skirt is as deep as its neighbours' gaps too.
  std::vector<float> errors(std::size_t(columns_) * std::size_t(rows_) * kLevels, 0.0f);
  const auto errorAt = [&](int column, int row, int level) {
    return (std::size_t(row) * std::size_t(columns_) + std::size_t(column)) * kLevels + std::size_t(level);
  };
  for (int row = 0; row < rows_; ++row)
    for (int column = 0; column < columns_; ++column) {
      const int c0 = column * kChunkQuads, r0 = row * kChunkQuads;
      const int c1 = std::min(c0 + kChunkQuads, w - 1), r1 = std::min(r0 + kChunkQuads, h - 1);
      // Level 0 uses all samples, so its error stays 0. Taking the larger of this level's and the
      // finer one's keeps errors from falling, so the last level's is the largest.
      for (int level = 1; level < kLevels; ++level)
        errors[errorAt(column, row, level)] =
            std::max(errors[errorAt(column, row, level - 1)], LevelError(map, c0, r0, c1, r1, 1 << level));
    }
  for (int r0 = 0; r0 < h - 1; r0 += kChunkQuads)
    for (int c0 = 0; c0 < w - 1; c0 += kChunkQuads) {
      // A chunk's last row and column of samples is repeated as the first of its neighbour, so
      // each chunk indexes only its own vertices. Chunks at the far edges of the grid may be
      // smaller.
      const int c1 = std::min(c0 + kChunkQuads, w - 1), r1 = std::min(r0 + kChunkQuads, h - 1);
      const int cols = c1 - c0 + 1;
      const auto base = std::uint32_t(data.vertices.size());
      Chunk chunk;
      chunk.column = c0 / kChunkQuads;
      chunk.row = r0 / kChunkQuads;
      // Inverted heights, so that the first vertex sets both.
      chunk.min = {c0 * cx, 1e30f, r0 * cz};
      chunk.max = {c1 * cx, -1e30f, r1 * cz};
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
          MeshVertex v;
          v.position = {float(c) * cx, map.HeightAtSample(c, r), float(r) * cz};
          v.normal = map.NormalAtSample(c, r);
          v.uv = {v.position.x, v.position.z};
          const Color colour = GroundColour(terrain, map, c, r, v.normal);
          v.r = To8(colour.r);
          v.g = To8(colour.g);
          v.b = To8(colour.b);
          chunk.min.y = std::min(chunk.min.y, v.position.y);
          chunk.max.y = std::max(chunk.max.y, v.position.y);
          data.vertices.push_back(v);
        }
      for (int level = 1; level < kLevels; ++level) chunk.error[level] = errors[errorAt(chunk.column, chunk.row, level)];
      // A copy of the edge vertices' rows and columns, sunk by the skirt's depth, for the skirts
      // to hang down to (the whole grid is copied: simpler, and only edges are indexed). Deep
      // enough to close the gap to a neighbour drawn at any level.
      float depth = skirt;
      // The three by three block takes in the chunk itself. If the largest error among them is 2 m
      // the skirt is 2.5 m deep, unless the spacing already asks for more.
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          const int nc = chunk.column + dc, nr = chunk.row + dr;
          if (nc >= 0 && nr >= 0 && nc < columns_ && nr < rows_)
            depth = std::max(depth, errors[errorAt(nc, nr, kLevels - 1)] * 1.25f);
        }
      const auto sunk = std::uint32_t(data.vertices.size());
      // sunk is read before the loop, so only the originals are copied, and the copy of vertex i
      // sits at i - base + sunk. Each vertex is taken by value because push_back may move the
      // array.
      for (std::uint32_t i = base; i < sunk; ++i) {
        MeshVertex v = data.vertices[i];
        v.position.y -= depth;
        data.vertices.push_back(v);
      }
      // The bounds take in the skirts, which hang below the lowest ground.
      chunk.min.y -= depth;
      auto at = [&](int c, int r) { return base + std::uint32_t((r - r0) * cols + (c - c0)); };
      for (int level = 0; level < kLevels; ++level) {
        const int step = 1 << level;
        // Steps stop at the chunk's far edge, so a chunk 10 cells wide at step 8 uses columns 0, 8
        // and 10 and still meets its neighbour.
        auto next = [&](int v, int end) { return std::min(v + step, end); };
        chunk.levels[level].first = std::uint32_t(data.indices.size());
        for (int r = r0; r < r1; r = next(r, r1))
          for (int c = c0; c < c1; c = next(c, c1)) {
            const int cn = next(c, c1), rn = next(r, r1);
            data.indices.insert(data.indices.end(),
                                {at(c, r), at(c, rn), at(cn, rn), at(c, r), at(cn, rn), at(cn, r)});
          }
        chunk.levels[level].count = std::uint32_t(data.indices.size()) - chunk.levels[level].first;
        auto skirtEdge = [&](int ca, int ra, int cb, int rb) {
          const std::uint32_t a = at(ca, ra), b = at(cb, rb);
          const std::uint32_t as = a - base + sunk, bs = b - base + sunk;
          // Wound both ways: the ground is drawn with back faces culled, and a skirt is seen from
          // either side.
          data.indices.insert(data.indices.end(), {a, b, bs, a, bs, as, a, bs, b, a, as, bs});
        };
        auto edge = [&](Edge e, auto&& strips) {
          chunk.skirts[level][e].first = std::uint32_t(data.indices.size());
          strips();
          chunk.skirts[level][e].count = std::uint32_t(data.indices.size()) - chunk.skirts[level][e].first;
        };
        edge(kLowZ, [&] {
          for (int c = c0; c < c1; c = next(c, c1)) skirtEdge(c, r0, next(c, c1), r0);
        });
        edge(kHighZ, [&] {
          for (int c = c0; c < c1; c = next(c, c1)) skirtEdge(c, r1, next(c, c1), r1);
        });
        edge(kLowX, [&] {
          for (int r = r0; r < r1; r = next(r, r1)) skirtEdge(c0, r, c0, next(r, r1));
        });
        edge(kHighX, [&] {
          for (int r = r0; r < r1; r = next(r, r1)) skirtEdge(c1, r, c1, next(r, r1));
        });
      }
      chunks_.push_back(chunk);
    }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  GpuMesh::BindVertexLayout();
  // One vertex array a merged group: each keeps its own index buffer bound.
  for (Merged& m : merged_) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    GpuMesh::BindVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  }
  glBindVertexArray(0);
  indices_ = std::move(data.indices);
}

TerrainMesh::~TerrainMesh() {
  for (Merged& m : merged_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.ibo);
  }
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

const TerrainMesh::Chunk* TerrainMesh::At(int column, int row) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
  return &chunks_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
}

long TerrainMesh::Draw(int slot, const std::vector<Pick>& picks) {
  Merged& m = merged_[slot];
  const auto same = [](const Pick& a, const Pick& b) {
    return a.chunk == b.chunk && a.level == b.level && a.skirts == b.skirts;
  };
  // Order counts as well: the same picks in another order are merged again. An empty first draw
  // matches the empty stored list and uploads nothing.
  if (picks.size() != m.picks.size() || !std::equal(picks.begin(), picks.end(), m.picks.begin(), same)) {
    std::vector<std::uint32_t> merged;
    auto add = [&](const Range& r) {
      merged.insert(merged.end(), indices_.begin() + r.first, indices_.begin() + r.first + r.count);
    };
    for (const Pick& p : picks) {
      const Chunk& chunk = chunks_[std::size_t(p.chunk)];
      add(chunk.levels[p.level]);
      for (int e = 0; e < 4; ++e)
        if (p.skirts & (1u << e)) add(chunk.skirts[p.level][e]);
    }
    // The element buffer binding belongs to the vertex array, so m.vao must be bound before the
    // upload, or another array's index buffer would be filled.
    glBindVertexArray(m.vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(merged.size() * sizeof(std::uint32_t)), merged.data(),
                 GL_DYNAMIC_DRAW);
    m.picks = picks;
    m.count = std::uint32_t(merged.size());
  }
  if (!m.count) return 0;
  glBindVertexArray(m.vao);
  glDrawElements(GL_TRIANGLES, GLsizei(m.count), GL_UNSIGNED_INT, nullptr);
  return long(m.count / 3);
}

}  // namespace engine
