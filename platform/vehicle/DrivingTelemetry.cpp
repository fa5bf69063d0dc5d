/*
 * Logs the state of the vehicle on the same object at a steady interval. Start schedules Report by
 * name, so the string there has to match the one given in Describe.
 */
#include "platform/vehicle/DrivingTelemetry.h"

#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/vehicle/Vehicle.h"

namespace engine {

void DrivingTelemetry::Describe(TypeBuilder<DrivingTelemetry>& t) {
  t.Field("interval", &DrivingTelemetry::interval).Op("Report", &DrivingTelemetry::Report);
}

// A zero or negative interval falls back to 0.5 s.
void DrivingTelemetry::Start() { InvokeRepeating("Report", 0, interval > 0 ? interval : 0.5f); }

void DrivingTelemetry::Report() {
  const Vehicle* v = GetComponent<Vehicle>();
  if (!v) return;
  Vector3 p = transform().position();
  char line[256];
  // The line is cut at 255 characters, so a very long object name costs the values at its end.
  std::snprintf(line, sizeof line,
                "telemetry: %s at (%.2f, %.2f, %.2f) %.1f km/h gear %d %.0f rpm %d wheels down, steer %+.2f "
                "throttle %.2f brake %.2f",
                gameObject().name.c_str(), p.x, p.y, p.z, std::fabs(v->speed()) * 3.6f, v->gear(), v->rpm(),
                v->wheelsOnGround(), v->command().steer, v->command().throttle, v->command().brake);
  Debug::Log(line);
}

}  // namespace engine
