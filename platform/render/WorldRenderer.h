#pragma once
#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Result.h"
#include "platform/render/BlobShadows.h"
#include "platform/render/TextureCache.h"

namespace engine {

struct MeshData;
class MeshRenderer;
class Terrain;
class GpuMesh;
class TerrainMesh;
struct WorldScan;
struct FrameView;

// Draws the 3D world of the loaded scenes through the main camera: the sky gradient, the
// terrains in chunks (culled against the view, coarser far away), the meshes sorted by
// material (static ones merged into batches per material and area), soft blob shadows
// under what casts them, and the transparent meshes last, back to front; all of it lit by
// the sun and ambient light and faded into the fog. Draws nothing without a camera.
class WorldRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int objectsDrawn = 0, objectsCulled = 0;
    int chunksDrawn = 0, chunksCulled = 0;
    int staticBatches = 0;  // drawn, whether alone or in a far pool's draw
    long triangles = 0;
    long terrainTriangles = 0;  // of them, the ground's
  };

  explicit WorldRenderer(TextureCache& textures);
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  Status Init();
  // Draws into the bound framebuffer's viewport, laid out for width x height; false when there
  // is no camera to draw through (nothing was drawn, not even the sky).
  bool Draw(int width, int height);
  const Stats& stats() const { return stats_; }
  const BlobShadows& shadows() const { return shadows_; }

 private:
  struct Batch;
  struct FarPool;
  void DrawSky(const FrameView& view);
  void DrawTerrains(const WorldScan& scan, const FrameView& view);
  void DrawMeshes(const WorldScan& scan, const FrameView& view);
  void RebuildStaticBatches(const std::vector<MeshRenderer*>& statics);
  GpuMesh* MeshFor(const std::shared_ptr<const MeshData>& mesh);
  TerrainMesh* TerrainFor(Terrain& terrain);
  GLuint TextureFor(MeshRenderer& renderer);
  // Makes the lit program with or without the ground grain and a texture current (its model and
  // material uniforms are its own: set them after a switch). True when it switched.
  bool UseLit(bool grain, bool textured = false);

  TextureCache& textures_;
  GLuint litPrograms_[4] = {};  // by LitIndex(grain, textured)
  GLuint skyProgram_ = 0;
  GLuint currentLit_ = 0;
  GLuint skyVao_ = 0;
  GLuint detailTexture_ = 0;
  std::unordered_map<const MeshData*, std::pair<std::weak_ptr<const MeshData>, std::unique_ptr<GpuMesh>>>
      meshes_;
  std::unordered_map<std::uint64_t, std::unique_ptr<TerrainMesh>> terrains_;  // by component handle
  std::vector<std::uint64_t> staticKey_;
  std::vector<std::unique_ptr<Batch>> batches_;
  std::vector<std::unique_ptr<FarPool>> pools_;
  std::map<std::string, TexturePtr> loadedTextures_;
  BlobShadows shadows_;
  Stats stats_;
  bool clearToSky_ = true;
};

}  // namespace engine
