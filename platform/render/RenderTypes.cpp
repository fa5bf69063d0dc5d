/*
 * Binds each component class to the name it is registered under; the names are hand-written
 * strings, so renaming a class does not change its registered name.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OrbitMotion.h"
#include "platform/render/Terrain.h"

namespace engine {

void RegisterRenderTypes() {
  RegisterType<Camera>("Camera");
  RegisterType<Light>("Light");
  RegisterType<Fog>("Fog");
  RegisterType<MeshRenderer>("MeshRenderer");
  RegisterType<Terrain>("Terrain");
  RegisterType<OrbitMotion>("OrbitMotion");
}

}  // namespace engine
