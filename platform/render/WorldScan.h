#pragma once
#include <vector>

namespace engine {

class Camera;
class Fog;
class Light;
class MeshRenderer;
class Terrain;

// What the world holds this frame: the running world components of every loaded scene,
// in hierarchy order. Inactive objects (and everything under them) are skipped.
struct WorldScan {
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  std::vector<Fog*> fogs;
  std::vector<MeshRenderer*> meshes;
  std::vector<Terrain*> terrains;

  static WorldScan Collect();
  Camera* mainCamera() const;  // the highest depth; the first of equals
};

}  // namespace engine
