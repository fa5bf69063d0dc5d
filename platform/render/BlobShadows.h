#pragma once
#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Result.h"

namespace engine {

class GameObject;
class MeshRenderer;
struct FrameView;
struct WorldScan;

// Soft blob shadows on the ground under what casts them, thrown the way the sun casts them: one
// blob an assembly (the meshes under one rigid body: a vehicle's body, cabin and wheels cast one
// blob from the box that holds them all), any other mesh its own.
//
// Static meshes never move, so their blobs are placed once, and again only when the set of
// them, the sun or the ground changes; a frame measures its moving meshes and culls the rest,
// so its cost follows what moves and what is in view, not how many props the level holds.
class BlobShadows {
 public:
  BlobShadows() = default;
  ~BlobShadows();
  BlobShadows(const BlobShadows&) = delete;
  BlobShadows& operator=(const BlobShadows&) = delete;

  Status Init();
  // Draws the frame's blobs in one call, blended over what is drawn; the number of draws (0 or 1).
  int Draw(const WorldScan& scan, const FrameView& view);

  // The blobs of static meshes placed since the renderer began (a test's view of the cache).
  long staticPlacements() const { return staticPlacements_; }

 private:
  struct Box {
    glm::vec3 lo{1e30f}, hi{-1e30f};
  };
  struct StaticCaster {
    const GameObject* group = nullptr;  // compared, never followed
    Box box;
    bool placed = false;  // the ground under it was found and the blob laid
    glm::vec3 centre{0};
    float cullRadius = 0;
    std::array<float, 36> vertices{};
  };
  void CollectStatics(const std::vector<MeshRenderer*>& statics);

  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint viewProjection_ = -1;
  std::vector<std::uint64_t> staticKey_;  // the static casters' handles
  std::vector<float> groundKey_;          // the sun and the terrains the static blobs were laid for
  std::vector<StaticCaster> statics_;
  std::vector<float> vertices_;
  long staticPlacements_ = 0;
};

}  // namespace engine
