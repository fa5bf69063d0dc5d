/*
 * Drives the engine loop, the skid loop and the landing thump from the state of the Vehicle beside
 * it. The engine loop starts on enable, while each frame sets pitch and volumes and starts or
 * stops the skid loop as the slip demands.
 */
#include "platform/vehicle/VehicleAudio.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/vehicle/Vehicle.h"

namespace engine {

void VehicleAudio::Describe(TypeBuilder<VehicleAudio>& t) {
  t.Field("engineSound", &VehicleAudio::engineSound)
      .Field("skidSound", &VehicleAudio::skidSound)
      .Field("landingSound", &VehicleAudio::landingSound)
      .Field("idlePitch", &VehicleAudio::idlePitch)
      .Field("maxPitch", &VehicleAudio::maxPitch)
      .Field("engineVolume", &VehicleAudio::engineVolume)
      .Field("skidVolume", &VehicleAudio::skidVolume)
      .Field("skidStartSlip", &VehicleAudio::skidStartSlip)
      .Field("fullSkidSlip", &VehicleAudio::fullSkidSlip)
      .Field("landingThreshold", &VehicleAudio::landingThreshold);
}

void VehicleAudio::OnEnable() {
  if (engineSound) engine_.Start(*engineSound);
  engine_.SetPitch(idlePitch);
}

void VehicleAudio::OnDisable() {
  engine_.Stop();
  skid_.Stop();
  skidLevel_ = 0;
}

void VehicleAudio::Update() {
  Vehicle* v = GetComponent<Vehicle>();
  if (!v) return;
  const Powertrain& p = v->powertrain;
  float share = std::clamp((v->rpm() - p.idleRpm) / std::max(1.0f, p.maxRpm - p.idleRpm), 0.0f, 1.0f);
  engine_.SetPitch(idlePitch + (maxPitch - idlePitch) * share);
  // In reverse the brake pedal is the accelerator, so it counts as load too.
  float load = std::max(v->command().throttle, v->reversing() ? v->command().brake : 0.0f);
  engine_.SetVolume(engineVolume * (0.55f + 0.45f * load));

  float slip = 0;
  for (int i = 0; i < 4; ++i)
    if (v->WheelOnGround(i)) slip = std::max(slip, v->WheelSlip(i));
  // Only the worst sliding wheel on the ground counts: with the defaults, 3.25 m/s gives 1.75 /
  // 3.5 = 0.5.
  skidLevel_ = std::clamp((slip - skidStartSlip) / std::max(0.1f, fullSkidSlip - skidStartSlip), 0.0f, 1.0f);
  // The playing check keeps the loop from restarting every frame.
  if (skidLevel_ > 0 && !skid_.playing() && skidSound) skid_.Start(*skidSound);
  if (skidLevel_ == 0 && skid_.playing()) skid_.Stop();
  skid_.SetVolume(skidVolume * skidLevel_);

  // Taking the impact clears it, so one landing thumps once.
  float impact = v->TakeLandingImpact();
  if (impact > landingThreshold) {
    ++landings_;
    // An impact of 4.5 with a threshold of 3 plays at 4.5 / 9 = 0.5; full volume comes at three
    // times the threshold.
    if (landingSound) PlayOneShot(*landingSound, std::clamp(impact / (3 * landingThreshold), 0.3f, 1.0f));
  }
}

}  // namespace engine
