// The level's sound as the player hears it: SDL's dummy device mixes in real time and the test
// listens to what the mixer hands the device.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "GameSceneFixture.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Controls.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleAudio.h"

namespace {

// What the mixer puts out, as mono samples, taken from its post-mix hook.
class MixTap {
 public:
  MixTap() { Mix_SetPostMix(&MixTap::Hear, this); }
  ~MixTap() { Mix_SetPostMix(nullptr, nullptr); }

  // The next `frames` frames mixed from now on; empty if the mixer never made them (a minute).
  // The buffer the mixer may be making at the moment is left out: it can hold what was before.
  std::vector<float> Listen(std::size_t frames) {
    {
      std::lock_guard lock(mutex_);
      heard_.clear();
      wanted_ = frames;
      skipOne_ = true;
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < giveUp) {
      {
        std::lock_guard lock(mutex_);
        if (heard_.size() >= frames) return {heard_.begin(), heard_.begin() + static_cast<long>(frames)};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
  }

 private:
  static void Hear(void* self, Uint8* stream, int bytes) {
    auto* tap = static_cast<MixTap*>(self);
    const auto* s = reinterpret_cast<const std::int16_t*>(stream);
    std::lock_guard lock(tap->mutex_);
    if (std::exchange(tap->skipOne_, false)) return;
    for (int i = 0; i + 1 < bytes / 2 && tap->heard_.size() < tap->wanted_; i += 2)
      tap->heard_.push_back((s[i] + s[i + 1]) / 65536.0f);
  }

  std::mutex mutex_;
  std::vector<float> heard_;
  std::size_t wanted_ = 0;
  bool skipOne_ = false;
};

float Loudness(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += double(s) * s;
  return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// The strongest tone between 25 and 400 Hz (a Hann-windowed sweep in 0.25 Hz steps).
float StrongestTone(const std::vector<float>& samples, int rate) {
  const std::size_t n = samples.size();
  float best = 0, bestPower = -1;
  for (float f = 25; f <= 400; f += 0.25f) {
    const double w = 2 * M_PI * f / rate;
    double re = 0, im = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n - 1));
      re += hann * samples[i] * std::cos(w * double(i));
      im += hann * samples[i] * std::sin(w * double(i));
    }
    if (re * re + im * im > bestPower) {
      bestPower = static_cast<float>(re * re + im * im);
      best = f;
    }
  }
  return best;
}

}  // namespace

class VehicleSoundTest : public GameSceneTest {
 protected:
  void SetUp() override {
    engine::AudioDevice::Close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    GameSceneTest::SetUp();
    engine::Input::Reset();
  }
  void TearDown() override {
    engine::Input::Reset();
    GameSceneTest::TearDown();
    engine::AudioDevice::Close();
    unsetenv("SDL_AUDIODRIVER");
  }
};

// Level 1 with the Scout: its engine is heard at idle, its note rises with speed by the pitch its
// sound takes from the rpm, and the sound toggle and the pause silence everything.
TEST_F(VehicleSoundTest, TheEngineIsHeardRisingWithSpeedAndTheToggleAndThePauseSilenceIt) {
  StoreChoice(1, 1);
  LoadGame();
  engine_->Step();
  engine::GameObject* car = Controller()->selectedVehicle.Get();
  ASSERT_TRUE(car);
  auto* sound = car->GetComponent<engine::VehicleAudio>();
  ASSERT_TRUE(sound) << "the vehicle has no sound";
  ASSERT_TRUE(engine::AudioDevice::isOpen());
  const int rate = engine::AudioDevice::sampleRate();
  MixTap tap;
  constexpr std::size_t kFrames = 16384;  // 0.37 s

  engine_->RunFor(1.5);
  const float idlePitch = sound->enginePitch();
  const std::vector<float> idle = tap.Listen(kFrames);
  ASSERT_EQ(idle.size(), kFrames) << "the mixer made no sound";
  EXPECT_GT(Loudness(idle), 0.02f);
  const float idleTone = StrongestTone(idle, rate);

  engine::Input::FeedKeyDown(engine::KeyCode::UpArrow);
  auto* vehicle = car->GetComponent<engine::Vehicle>();
  for (int i = 0; i < 60 * 20 && vehicle->speed() < 14; ++i) engine_->RunFrames(1);
  ASSERT_GE(vehicle->speed(), 14);
  const float fastPitch = sound->enginePitch();
  EXPECT_GT(fastPitch, idlePitch + 0.5f);
  const float fastTone = StrongestTone(tap.Listen(kFrames), rate);
  // The engine's note is the strongest tone both times, at the ratio of the two pitches.
  EXPECT_NEAR(fastTone / idleTone, fastPitch / idlePitch, 0.05f * fastPitch / idlePitch)
      << idleTone << " Hz at idle, " << fastTone << " Hz at " << vehicle->speed() << " m/s";

  engine::Toggle* toggle = Object("Canvas/SoundToggle")->GetComponent<engine::Toggle>();
  toggle->OnClick();
  engine_->RunFrames(2);
  const std::vector<float> muted = tap.Listen(kFrames);
  ASSERT_EQ(muted.size(), kFrames);
  EXPECT_EQ(Loudness(muted), 0) << "muted";
  toggle->OnClick();
  engine_->RunFrames(2);
  EXPECT_GT(Loudness(tap.Listen(kFrames)), 0.02f) << "sound on again";

  Controller()->Pause();
  engine_->RunFrames(2);
  EXPECT_EQ(Loudness(tap.Listen(kFrames)), 0) << "paused";
  Controller()->Resume();
  engine_->RunFrames(2);
  EXPECT_GT(Loudness(tap.Listen(kFrames)), 0.02f) << "resumed";
}
