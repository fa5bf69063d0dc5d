#pragma once

namespace engine {
// Registers the world's components (Camera, Light, Fog, MeshRenderer, Terrain, OrbitMotion) for scene files.
void RegisterRenderTypes();
}  // namespace engine
