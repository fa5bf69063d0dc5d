#include "platform/vehicle/VehicleTypes.h"

#include "platform/core/TypeBuilder.h"
#include "platform/vehicle/Vehicle.h"

namespace engine {

void RegisterVehicleTypes() { RegisterType<Vehicle>("Vehicle"); }

}  // namespace engine
