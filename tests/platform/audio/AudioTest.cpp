/*
 * Checks the sound layer from sample arithmetic up to mixing on a device. The resampler is tested
 * on plain arrays; the device tests pick an SDL audio driver through the environment, one that
 * cannot open and one that needs no hardware. Device and listener volume are shared state, so
 * those tests close the device before they choose a driver, and close it again and clear the
 * variable at the end.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Voices.h"
#include "platform/core/Log.h"

namespace engine::testing {
namespace {

// The macro has to be a string literal, as it is joined to the path at compile time.
const std::string kSounds = OFFROAD_SOURCE_DIR "/assets/sounds/";

TEST(ResampleLoopedTest, ReadsTheLoopAtTheAskedRateAndWrapsRound) {
  const std::vector<std::int16_t> mono{0, 100, 200, 300};
  struct Case {
    // The rate is source frames per output frame, and the phase is a position in source frames.
    // From phase 3.5 the first sample lies halfway between 300 and 0, giving 150; the next, at
    // 4.5, wraps to 0.5 and gives 50.
    double rate, phase;
    std::vector<std::int16_t> out;
    // Six frames at rate 1 end at 6, which wraps to 2 in a loop of four.
    double phaseAfter;
  } cases[] = {
      {1, 0, {0, 100, 200, 300, 0, 100}, 2},
      {2, 0, {0, 200, 0, 200}, 0},
      {0.5, 0, {0, 50, 100, 150}, 2},
      {1, 3.5, {150, 50}, 1.5},  // between the last frame and the first again
  };
  for (const Case& c : cases) {
    std::vector<std::int16_t> out(c.out.size());
    double after =
        ResampleLooped(mono.data(), 4, 1, c.phase, c.rate, out.data(), static_cast<int>(out.size()));
    EXPECT_EQ(out, c.out) << c.rate;
    EXPECT_DOUBLE_EQ(after, c.phaseAfter) << c.rate;
  }
  // Two frames of interleaved left and right. Halfway between them, left is (0 + 100) / 2 = 50 and
  // right is (-10 - 110) / 2 = -60, so the channels must not mix.
  const std::vector<std::int16_t> stereo{0, -10, 100, -110};
  std::vector<std::int16_t> out(4);
  ResampleLooped(stereo.data(), 2, 2, 0, 0.5, out.data(), 2);
  EXPECT_EQ(out, (std::vector<std::int16_t>{0, -10, 50, -60}));
}

TEST(AudioClipTest, LoadsTheGamesSoundsAndRefusesWhatIsNoWav) {
  auto engine = AudioClip::Load(kSounds + "engine_loop.wav");
  ASSERT_TRUE(engine) << engine.error();
  EXPECT_NEAR((*engine)->seconds(), 1.0f, 1e-3f);
  for (const char* name : {"skid_loop.wav", "landing_thump.wav", "horn.wav"}) {
    auto clip = AudioClip::Load(kSounds + name);
    EXPECT_TRUE(clip) << name << ": " << clip.error();
  }
  auto missing = AudioClip::Load(kSounds + "none.wav");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.error(), "no file \"" + kSounds + "none.wav\"");
  // Starts like a WAV but breaks off after seven bytes.
  auto bad = AudioClip::FromWavBytes({'R', 'I', 'F', 'F', 1, 2, 3}, "bad");
  EXPECT_FALSE(bad);
  // A result of 0 from rfind at position 0 means the text starts with this prefix.
  EXPECT_EQ(bad.error().rfind("not a WAV sound: ", 0), 0u) << bad.error();
}

TEST(AudioDeviceTest, WithoutADeviceEverythingIsSilentAndTheVolumeIsKept) {
  AudioDevice::Close();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  EXPECT_FALSE(AudioDevice::Open());
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("the game runs silently"), std::string::npos);
  auto loaded = AudioClip::Load(kSounds + "horn.wav");
  ASSERT_TRUE(loaded);
  const std::shared_ptr<AudioClip> horn = *loaded;
  // The clip loads without a device but has no mixer chunk, so the calls below must cope with
  // null.
  EXPECT_EQ(horn->chunk(), nullptr);
  PlayOneShot(*horn);
  LoopedSound loop;
  loop.Start(*horn);
  EXPECT_FALSE(loop.playing());
  AudioDevice::SetListenerVolume(0);
  EXPECT_EQ(AudioDevice::listenerVolume(), 0);
  AudioDevice::Close();
  unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDeviceTest, OnADeviceOneShotsOverlapLoopsRunAndTheListenerVolumeMutesAll) {
  AudioDevice::Close();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Set before opening, so Open has to apply the stored volume.
  AudioDevice::SetListenerVolume(0.5f);
  ASSERT_TRUE(AudioDevice::Open());
  // An argument of -1 asks for the volume without changing it.
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 2);
  auto loadedHorn = AudioClip::Load(kSounds + "horn.wav");
  auto loadedEngine = AudioClip::Load(kSounds + "engine_loop.wav");
  ASSERT_TRUE(loadedHorn && loadedEngine);
  const std::shared_ptr<AudioClip> horn = *loadedHorn, engine = *loadedEngine;
  PlayOneShot(*horn);
  PlayOneShot(*horn);  // a second press overlaps the first
  EXPECT_EQ(Mix_Playing(-1), 2);
  {
    LoopedSound loop;
    loop.Start(*engine);
    EXPECT_TRUE(loop.playing());
    loop.SetPitch(2.2f);
    EXPECT_FLOAT_EQ(loop.pitch(), 2.2f);
    // Above the limit, so the pitch is held at 4.
    loop.SetPitch(40);
    EXPECT_FLOAT_EQ(loop.pitch(), 4);
    EXPECT_EQ(Mix_Playing(-1), 3);
    SDL_Delay(50);  // the mixer's thread runs the pitch effect meanwhile
  }
  EXPECT_EQ(Mix_Playing(-1), 2);  // the loop stopped with its owner
  // Has to be clamped to 0 before it reaches the mixer, where a negative volume is a mere query
  // and would leave the sound on.
  AudioDevice::SetListenerVolume(-3);
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
  // The volume outlives the device, so full volume is put back for later tests.
  AudioDevice::SetListenerVolume(1);
  AudioDevice::Close();
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine::testing
