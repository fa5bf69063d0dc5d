#pragma once
#include <array>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Voices.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/Surface.h"

namespace engine {

template <class T>
class TypeBuilder;

// A ground named in scene data as the surface table spells it ("mud").
template <>
struct FieldCodec<Surface> {
  static void Read(const nlohmann::json& v, Surface& out, FieldContext& ctx);
};

// The sound of tyres rolling on one ground: its loop, how loud it is at full rolling speed, and
// how much of the tyres' skid screech that ground lets through (rubber squeals on the road and
// on rock, hardly at all in mud or sand, where a slide is heard as louder rolling instead).
struct RollingSound {
  Surface surface = Surface::Road;
  AudioClipRef sound;
  float volume = 0.5f;
  float screech = 1;

  static void Describe(FieldsBuilder<RollingSound>& b);
};

// The sounds of the Vehicle on the same object: the engine's loop pitched from idle to
// maxPitch with the rpm and louder under throttle; the rolling loop of each ground the wheels
// stand on, by the share of wheels on it and louder and higher with speed (full at
// fullRollSpeed, m/s), fading across in rollingFadeSeconds as the ground changes; the tyres'
// skid loop fading in as the wheels slide beyond skidStartSlip (full at fullSkidSlip, m/s), as
// far as the ground's screech lets it; and a thump on landings harder than landingThreshold
// (m/s of vertical speed). Silent while the vehicle is away (paused, finished, in no level).
class VehicleAudio : public Component {
 public:
  AudioClipRef engineSound;
  AudioClipRef skidSound;
  AudioClipRef landingSound;
  std::vector<RollingSound> rollingSounds;
  float idlePitch = 0.8f;
  float maxPitch = 2.6f;
  float engineVolume = 0.6f;
  float skidVolume = 0.5f;
  float skidStartSlip = 1.5f;
  float fullSkidSlip = 5;
  float landingThreshold = 3;
  float fullRollSpeed = 16;
  float rollingFadeSeconds = 0.3f;

  static void Describe(TypeBuilder<VehicleAudio>& t);
  float enginePitch() const { return engine_.pitch(); }
  float skidLevel() const { return skidLevel_; }
  int landings() const { return landings_; }
  // How loud the rolling sound of `surface` is now, 0 (silent) to 1, before its volume.
  float RollingLevel(Surface surface) const { return rollingLevel_[static_cast<int>(surface)]; }
  // Whether its loop plays on the sound device (never without one).
  bool RollingPlaying(Surface surface) const { return rolling_[static_cast<int>(surface)].playing(); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  const RollingSound* SoundOf(Surface surface) const;
  // Each ground's share of the wheels on the ground, and the skid screech those wheels let through.
  void UpdateRolling(float speed, float slideLevel, float dt, float& screech);

  LoopedSound engine_;
  LoopedSound skid_;
  std::array<LoopedSound, kSurfaceCount> rolling_;
  std::array<float, kSurfaceCount> rollingLevel_{};
  float skidLevel_ = 0;
  float heardSlip_ = 0;  // the wheels' slip, smoothed over a few steps
  int landings_ = 0;
};

}  // namespace engine
