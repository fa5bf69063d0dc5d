#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/Voices.h"
#include "platform/core/GameObject.h"

namespace engine {

template <class T>
class TypeBuilder;

// The sounds of the Vehicle on the same object: the engine's loop pitched from idle to
// maxPitch with the rpm and louder under throttle, the tyres' skid loop fading in as the
// wheels slide beyond skidStartSlip (full at fullSkidSlip, m/s), and a thump on landings
// harder than landingThreshold (m/s of vertical speed). Silent while the vehicle is away.
class VehicleAudio : public Component {
 public:
  AudioClipRef engineSound;
  AudioClipRef skidSound;
  AudioClipRef landingSound;
  float idlePitch = 0.8f;
  float maxPitch = 2.6f;
  float engineVolume = 0.6f;
  float skidVolume = 0.5f;
  float skidStartSlip = 1.5f;
  float fullSkidSlip = 5;
  float landingThreshold = 3;

  static void Describe(TypeBuilder<VehicleAudio>& t);
  float enginePitch() const { return engine_.pitch(); }
  float skidLevel() const { return skidLevel_; }
  int landings() const { return landings_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  LoopedSound engine_;
  LoopedSound skid_;
  float skidLevel_ = 0;
  int landings_ = 0;
};

}  // namespace engine
