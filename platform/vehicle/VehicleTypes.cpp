/*
 * Ties each vehicle component class to the name it is registered under, in one function that has
 * to run before anything looks these types up by name.
 */
#include "platform/vehicle/VehicleTypes.h"

#include "platform/core/TypeBuilder.h"
#include "platform/vehicle/DriveButton.h"
#include "platform/vehicle/DrivingCamera.h"
#include "platform/vehicle/DrivingTelemetry.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/SurfaceMap.h"
#include "platform/vehicle/TiltSteering.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/WheelEffects.h"

namespace engine {

// The name is a separate string, so renaming a class leaves its registered name as it was.
void RegisterVehicleTypes() {
  RegisterType<Vehicle>("Vehicle");
  RegisterType<VehicleAudio>("VehicleAudio");
  RegisterType<DrivingCamera>("DrivingCamera");
  RegisterType<DrivingTelemetry>("DrivingTelemetry");
  RegisterType<DriveButton>("DriveButton");
  RegisterType<SteeringWheel>("SteeringWheel");
  RegisterType<TiltSteering>("TiltSteering");
  RegisterType<SurfaceMap>("SurfaceMap");
  RegisterType<WheelEffects>("WheelEffects");
}

}  // namespace engine
