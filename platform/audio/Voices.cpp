#include "platform/audio/Voices.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/AudioDevice.h"

namespace engine {

// `rate` is atomic because SetPitch may change it mid-play; `phase` belongs to the mixer's thread
// while the effect is registered. `samples` is borrowed from the chunk.
struct LoopedSound::Shared {
  const std::int16_t* samples = nullptr;
  int frames = 0;
  int channels = 2;
  double phase = 0;
  std::atomic<float> rate{1};
};

namespace {

int Volume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The mixer calls this on its thread with the channel's buffer; the looped chunk only keeps
// the channel busy, the sound itself is read from the clip at the wanted rate.
void PitchEffect(int, void* stream, int length, void* data) {
  auto* s = static_cast<LoopedSound::Shared*>(data);
  if (!s->samples || s->frames <= 0) return;
  // Bytes to frames: 4096 bytes of stereo are 4096 / (2 * 2) = 1024 frames.
  int frames = length / static_cast<int>(sizeof(std::int16_t) * s->channels);
  s->phase = ResampleLooped(s->samples, s->frames, s->channels, s->phase, s->rate.load(),
                            static_cast<std::int16_t*>(stream), frames);
}

}  // namespace

double ResampleLooped(const std::int16_t* source, int sourceFrames, int channels, double phase, double rate,
                      std::int16_t* out, int frames) {
  if (sourceFrames <= 0) return phase;
  for (int f = 0; f < frames; ++f) {
    int i = static_cast<int>(phase);
    double t = phase - i;
    // The last frame blends into the first: with 4 frames and phase 3.5, frames 3 and 0 count half
    // each.
    int j = (i + 1) % sourceFrames;
    for (int c = 0; c < channels; ++c) {
      double a = source[i * channels + c], b = source[j * channels + c];
      out[f * channels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
    }
    // Wrapping keeps `i` inside the clip: 3.5 + 1 becomes 0.5 for 4 frames.
    phase += rate;
    while (phase >= sourceFrames) phase -= sourceFrames;
  }
  return phase;
}

void PlayOneShot(AudioClip& clip, float volume) {
  auto* chunk = static_cast<Mix_Chunk*>(clip.chunk());
  if (!chunk) return;
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel >= 0) Mix_Volume(channel, Volume(volume));
}

LoopedSound::LoopedSound() : shared_(std::make_unique<Shared>()) {}
LoopedSound::~LoopedSound() { Stop(); }

void LoopedSound::Start(AudioClip& clip) {
  Stop();
  auto* chunk = static_cast<Mix_Chunk*>(clip.chunk());
  if (!chunk) return;
  // The channel is made ready before it plays: silent until the owner sets its volume, and read
  // through the pitch effect from its first buffer. Started the other way round, the mixer's
  // thread could mix a buffer of the raw loop at the channel's last volume first: a click.
  const int channel = Mix_GroupAvailable(-1);
  if (channel < 0) return;
  shared_->channels = std::max(1, AudioDevice::channels());
  shared_->samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
  shared_->frames = static_cast<int>(chunk->alen / (sizeof(std::int16_t) * shared_->channels));
  shared_->phase = 0;
  Mix_Volume(channel, 0);
  Mix_RegisterEffect(channel, PitchEffect, nullptr, shared_.get());
  channel_ = Mix_PlayChannel(channel, chunk, -1);
  if (channel_ < 0) Mix_UnregisterAllEffects(channel);
}

void LoopedSound::Stop() {
  if (channel_ < 0) return;
  Mix_UnregisterAllEffects(channel_);  // under the mixer's lock: the effect is done with shared_
  Mix_HaltChannel(channel_);
  // Start sets no volume, so a loop reusing this channel would otherwise inherit the old one.
  Mix_Volume(channel_, MIX_MAX_VOLUME);
  channel_ = -1;
}

void LoopedSound::SetVolume(float volume) {
  if (channel_ >= 0) Mix_Volume(channel_, Volume(volume));
}

void LoopedSound::SetPitch(float pitch) {
  // Stored even when nothing plays, so it holds for the next Start; NaN or infinity becomes 1.
  shared_->rate.store(std::clamp(std::isfinite(pitch) ? pitch : 1.0f, 0.25f, 4.0f));
}

float LoopedSound::pitch() const { return shared_->rate.load(); }

}  // namespace engine
