#pragma once
#include "platform/core/FieldCodec.h"

namespace engine {

// One axle of a vehicle: where its two wheels sit on the chassis, their suspension and
// their tyres. Lengths in metres, in the chassis object's space (x right, y up, z forward).
struct Axle {
  float z = 1.3f;          // along the chassis: + ahead of the origin
  float halfTrack = 0.8f;  // each wheel's distance from the centre line
  float height = 0.0f;     // where the suspension is mounted
  float wheelRadius = 0.4f;
  float suspensionTravel = 0.3f;  // the spring's full stroke below the mount
  float stiffness = 30000;        // N/m per wheel
  float damping = 3000;           // N s/m per wheel, compressing
  float reboundDamping = 7500;    // N s/m per wheel, extending: a landing does not spring back
  float grip = 1.2f;              // friction coefficient along the tyre (traction, braking)
  float lateralGrip = 1.3f;       // friction coefficient across the tyre (cornering)
  float slipVelocity = 0.6f;      // sideways speed (m/s) at which the tyre gives its full grip
  float antiRoll = 8000;          // N/m between the two wheels' compressions
  bool steered = false;
  bool driven = true;

  static void Describe(FieldsBuilder<Axle>& b);
};

}  // namespace engine
