#include "platform/vehicle/VehicleTypes.h"

#include "platform/core/TypeBuilder.h"
#include "platform/vehicle/DrivingCamera.h"
#include "platform/vehicle/Vehicle.h"

namespace engine {

void RegisterVehicleTypes() {
  RegisterType<Vehicle>("Vehicle");
  RegisterType<DrivingCamera>("DrivingCamera");
}

}  // namespace engine
