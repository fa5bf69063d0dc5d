#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace engine {

// Plays a clip once on a free mixer channel at `volume` (0..1, before the listener volume);
// presses in quick succession overlap. Nothing happens without a device.
void PlayOneShot(AudioClip& clip, float volume = 1);

// A clip looping on a channel of its own, at a pitch that can change as it plays (an
// engine's rpm): the channel's samples are read from the clip at `pitch` times its rate.
class LoopedSound {
 public:
  LoopedSound();
  ~LoopedSound();
  LoopedSound(const LoopedSound&) = delete;
  LoopedSound& operator=(const LoopedSound&) = delete;

  void Start(AudioClip& clip);
  void Stop();
  bool playing() const { return channel_ >= 0; }
  void SetVolume(float volume);  // 0..1
  void SetPitch(float pitch);    // 1 = as recorded; clamped to 0.25..4
  float pitch() const;

  struct Shared;  // read by the mixer's thread

 private:
  int channel_ = -1;
  std::unique_ptr<Shared> shared_;
};

// Reads `frames` frames of 16-bit audio with `channels` interleaved channels from the looped
// `source` (sourceFrames long) into `out`, starting at `phase` and stepping `rate` source
// frames per output frame with linear interpolation; returns the phase after the last frame.
double ResampleLooped(const std::int16_t* source, int sourceFrames, int channels, double phase, double rate,
                      std::int16_t* out, int frames);

}  // namespace engine
