#pragma once

namespace engine {

// Registers the physics components with the type registry (scene data names them).
void RegisterPhysicsTypes();

}  // namespace engine
