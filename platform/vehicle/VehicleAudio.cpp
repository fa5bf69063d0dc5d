/*
 * Turns the vehicle's state into sound each frame: revs and pedals shape the engine loop, wheel
 * slip the skid loop, ground and speed the rolling loops. Update reads the Vehicle on the same
 * object and hands its speed and slide to UpdateRolling, which gives back the screech the skid
 * loop needs. The skid and rolling levels persist between frames and move by limited steps;
 * OnDisable zeroes them, so they fade in from silence afterwards.
 */
#include "platform/vehicle/VehicleAudio.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/vehicle/Vehicle.h"

namespace engine {

// On failure out keeps the value it had, and the message lists the names the surface table knows.
void FieldCodec<Surface>::Read(const nlohmann::json& v, Surface& out, FieldContext& ctx) {
  if (!v.is_string()) return ctx.Fail("expected a ground's name, got " + JsonTypeName(v));
  if (auto surface = SurfaceNamed(v.get<std::string>())) {
    out = *surface;
    return;
  }
  std::string known;
  for (int s = 0; s < kSurfaceCount; ++s) known += std::string(s ? ", " : "") + TraitsOf(Surface(s)).name;
  ctx.Fail("no ground is named \"" + v.get<std::string>() + "\" (known: " + known + ")");
}

void RollingSound::Describe(FieldsBuilder<RollingSound>& b) {
  b.Field("surface", &RollingSound::surface)
      .Field("sound", &RollingSound::sound)
      .Field("volume", &RollingSound::volume)
      .Field("screech", &RollingSound::screech);
}

void VehicleAudio::Describe(TypeBuilder<VehicleAudio>& t) {
  t.Field("engineSound", &VehicleAudio::engineSound)
      .Field("skidSound", &VehicleAudio::skidSound)
      .Field("landingSound", &VehicleAudio::landingSound)
      .Field("rollingSounds", &VehicleAudio::rollingSounds)
      .Field("idlePitch", &VehicleAudio::idlePitch)
      .Field("maxPitch", &VehicleAudio::maxPitch)
      .Field("engineVolume", &VehicleAudio::engineVolume)
      .Field("skidVolume", &VehicleAudio::skidVolume)
      .Field("skidStartSlip", &VehicleAudio::skidStartSlip)
      .Field("fullSkidSlip", &VehicleAudio::fullSkidSlip)
      .Field("landingThreshold", &VehicleAudio::landingThreshold)
      .Field("fullRollSpeed", &VehicleAudio::fullRollSpeed)
      .Field("rollingFadeSeconds", &VehicleAudio::rollingFadeSeconds);
}

void VehicleAudio::OnEnable() {
  if (engineSound) engine_.Start(*engineSound);
  engine_.SetPitch(idlePitch);
}

void VehicleAudio::OnDisable() {
  engine_.Stop();
  skid_.Stop();
  skidLevel_ = 0;
  heardSlip_ = 0;
  for (LoopedSound& loop : rolling_) loop.Stop();
  rollingLevel_.fill(0);
}

// The first entry for a ground wins and later duplicates are ignored. The pointer leads into
// rollingSounds, so it lasts only until that vector changes.
const RollingSound* VehicleAudio::SoundOf(Surface surface) const {
  for (const RollingSound& r : rollingSounds)
    if (r.surface == surface) return &r;
  return nullptr;
}

void VehicleAudio::Update() {
  Vehicle* v = GetComponent<Vehicle>();
  if (!v) return;
  const Powertrain& p = v->powertrain;
  // Halfway from idle to top revs gives 0.5, so the default pitches yield 0.8 + 1.8 * 0.5 = 1.7.
  // The floor of 1 prevents a division by zero when both revs are equal.
  float share = std::clamp((v->rpm() - p.idleRpm) / std::max(1.0f, p.maxRpm - p.idleRpm), 0.0f, 1.0f);
  engine_.SetPitch(idlePitch + (maxPitch - idlePitch) * share);
  // In reverse the brake pedal drives, so it counts as load too.
  float load = std::max(v->command().throttle, v->reversing() ? v->command().brake : 0.0f);
  engine_.SetVolume(engineVolume * (0.55f + 0.45f * load));

  float slip = 0;
  for (int i = 0; i < 4; ++i)
    if (v->WheelOnGround(i)) slip = std::max(slip, v->WheelSlip(i));
  // A slide is heard once it lasts: a wheel's slip can leap for a single step as it crosses an
  // edge of the ground, and a squeal for each of those would be heard as clicks.
  const float dt = Time::deltaTime();
  constexpr float kSlideSeconds = 0.12f;
  // At 60 frames a second this closes about 0.14 of the gap, so a one-frame leap from 0 to 5 m/s
  // reaches only 0.7, under the default skidStartSlip. The cap at 1 stops a long frame from
  // overshooting.
  heardSlip_ += (slip - heardSlip_) * std::min(1.0f, dt / kSlideSeconds);
  const float slide =
      std::clamp((heardSlip_ - skidStartSlip) / std::max(0.1f, fullSkidSlip - skidStartSlip), 0.0f, 1.0f);
  float screech = 0;
  UpdateRolling(std::abs(v->speed()), slide, dt, screech);
  // The squeal comes and goes over a few frames: a loop cut in or out at a loudness clicks.
  constexpr float kSkidFadeSeconds = 0.08f;
  const float skidStep = dt / kSkidFadeSeconds, skidTarget = slide * screech;
  // The min and max land exactly on the target, so the level does reach 0 and the equality test
  // below can stop the loop.
  skidLevel_ = skidTarget > skidLevel_ ? std::min(skidTarget, skidLevel_ + skidStep)
                                       : std::max(skidTarget, skidLevel_ - skidStep);
  if (skidLevel_ > 0 && !skid_.playing() && skidSound) skid_.Start(*skidSound);
  if (skidLevel_ == 0 && skid_.playing()) skid_.Stop();
  skid_.SetVolume(skidVolume * skidLevel_);

  // Taken every frame, loud or not, so an old blow is not reported later. With a threshold of 3,
  // an impact of 4.5 plays at 4.5 / 9 = 0.5.
  float impact = v->TakeLandingImpact();
  if (impact > landingThreshold) {
    ++landings_;
    if (landingSound) PlayOneShot(*landingSound, std::clamp(impact / (3 * landingThreshold), 0.3f, 1.0f));
  }
}

void VehicleAudio::UpdateRolling(float speed, float slide, float dt, float& screech) {
  const Vehicle& v = *GetComponent<Vehicle>();
  std::array<float, kSurfaceCount> wheels{};
  int grounded = 0;
  float screechSum = 0;
  for (int i = 0; i < 4; ++i) {
    if (!v.WheelOnGround(i)) continue;
    const Surface s = v.WheelGround(i).surface;
    // Two wheels on mud, one on road and one airborne give 0.5 and 0.25.
    wheels[static_cast<int>(s)] += 0.25f;
    const RollingSound* r = SoundOf(s);
    screechSum += r ? r->screech : 1.0f;
    ++grounded;
  }
  // Averaged over the grounded wheels only; with none, 0 lets the skid loop fade out.
  screech = grounded ? screechSum / static_cast<float>(grounded) : 0.0f;

  // Below a crawl (a vehicle settling, or creeping back on a slope) the tyres are not heard.
  constexpr float kCrawl = 0.3f;
  const float rolling = std::clamp((speed - kCrawl) / std::max(0.1f, fullRollSpeed - kCrawl), 0.0f, 1.0f);
  const float step = dt / std::max(0.01f, rollingFadeSeconds);
  // Grounds no wheel touches are visited too, so their loops can fade to 0 and stop.
  for (int s = 0; s < kSurfaceCount; ++s) {
    const RollingSound* r = SoundOf(Surface(s));
    LoopedSound& loop = rolling_[s];
    float& level = rollingLevel_[s];
    // A slide on ground that does not screech is heard as the ground's own sound, louder.
    const float target = r ? wheels[s] * std::min(1.0f, rolling + (1 - r->screech) * slide) : 0.0f;
    level = target > level ? std::min(target, level + step) : std::max(target, level - step);
    if (level > 0 && r && r->sound && !loop.playing()) loop.Start(*r->sound);
    if (level == 0 && loop.playing()) loop.Stop();
    if (!loop.playing()) continue;
    loop.SetVolume(r->volume * level);
    loop.SetPitch(0.8f + 0.45f * rolling);  // the grit comes faster as the wheels turn faster
  }
}

}  // namespace engine
