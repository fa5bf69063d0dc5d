/*
 * Walks the loaded scenes from their roots, parents before children, and sorts the running
 * components into typed lists that WorldRenderer collects afresh for each frame.
 */
#include "platform/render/WorldScan.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Terrain.h"

namespace engine {
namespace {

template <class T>
bool Take(Component* c, std::vector<T*>& out) {
  if (auto* t = dynamic_cast<T*>(c)) {
    out.push_back(t);
    return true;
  }
  return false;
}

void Walk(GameObject* o, WorldScan& scan) {
  if (!o->activeInHierarchy() || o->IsDestroying()) return;
  for (const auto& owned : o->components()) {
    Component* c = owned.get();
    if (!c->isActiveAndEnabled()) continue;
    // The chain stops at the first list that takes the component, so it lands in one at most.
    Take(c, scan.meshes) || Take(c, scan.terrains) || Take(c, scan.cameras) || Take(c, scan.lights) ||
        Take(c, scan.fogs);
  }
  for (GameObject* child : o->children()) Walk(child, scan);
}

}  // namespace

WorldScan WorldScan::Collect() {
  WorldScan scan;
  for (GameObject* root : LoadedRoots()) Walk(root, scan);
  return scan;
}

Camera* WorldScan::mainCamera() const {
  Camera* best = nullptr;
  // The strict comparison keeps the earlier camera on a tie; without cameras the result is null.
  for (Camera* c : cameras)
    if (!best || c->depth > best->depth) best = c;
  return best;
}

}  // namespace engine
