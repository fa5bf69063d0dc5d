#pragma once

namespace engine {

// Registers the vehicle package's components with the type registry.
void RegisterVehicleTypes();

}  // namespace engine
