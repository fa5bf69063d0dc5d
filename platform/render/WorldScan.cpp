/*
 * Gathers the running components of the loaded scenes into per-kind lists by walking each root
 * depth first. Collect starts an empty scan, Walk fills it, and KindOf picks the list for each
 * component. The lists hold plain pointers to components their objects own, so a scan is good only
 * while those objects live.
 */
#include "platform/render/WorldScan.h"

#include <typeinfo>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Terrain.h"

namespace engine {
namespace {

enum class Kind { Mesh, Terrain, Camera, Light, Fog, Other };

// What a component is, asked once per exact type: a level holds thousands of components of a
// few dozen types, and the scan runs every frame.
Kind KindOf(const Component& c) {
  // One cache per thread, so lookups need no lock.
  thread_local std::unordered_map<const std::type_info*, Kind> kinds;
  const std::type_info* type = &typeid(c);
  if (auto it = kinds.find(type); it != kinds.end()) return it->second;
  // The casts also match derived classes, so a subclass of Light is filed as Light.
  const Kind kind = dynamic_cast<const MeshRenderer*>(&c) ? Kind::Mesh
                    : dynamic_cast<const Terrain*>(&c)    ? Kind::Terrain
                    : dynamic_cast<const Camera*>(&c)     ? Kind::Camera
                    : dynamic_cast<const Light*>(&c)      ? Kind::Light
                    : dynamic_cast<const Fog*>(&c)        ? Kind::Fog
                                                          : Kind::Other;
  kinds.emplace(type, kind);
  return kind;
}

void Walk(GameObject* o, WorldScan& scan) {
  // Returning before the recursion drops the whole subtree, also under an object being destroyed.
  if (!o->activeInHierarchy() || o->IsDestroying()) return;
  for (const auto& owned : o->components()) {
    Component* c = owned.get();
    if (!c->isActiveAndEnabled()) continue;
    switch (KindOf(*c)) {
      // The unchecked cast holds because KindOf tested this exact type with dynamic_cast.
      case Kind::Mesh: scan.meshes.push_back(static_cast<MeshRenderer*>(c)); break;
      case Kind::Terrain: scan.terrains.push_back(static_cast<Terrain*>(c)); break;
      case Kind::Camera: scan.cameras.push_back(static_cast<Camera*>(c)); break;
      case Kind::Light: scan.lights.push_back(static_cast<Light*>(c)); break;
      case Kind::Fog: scan.fogs.push_back(static_cast<Fog*>(c)); break;
      case Kind::Other: break;
    }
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
  // Depths 0, 2, 2 give the second camera; no cameras give null.
  for (Camera* c : cameras)
    if (!best || c->depth > best->depth) best = c;
  return best;
}

}  // namespace engine
