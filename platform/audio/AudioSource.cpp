/*
 * Plays the clip through `looped_` when it loops, where volume and pitch can still change, and
 * otherwise as a one-shot whose volume is fixed at the start.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/TypeBuilder.h"

namespace engine {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  if (!clip) return;
  if (!loop) {
    engine::PlayOneShot(*clip, volume);
    return;
  }
  // Start comes first because SetVolume only reaches a channel already held.
  looped_.Start(*clip);
  looped_.SetPitch(pitch);
  looped_.SetVolume(volume);
}

void AudioSource::Stop() { looped_.Stop(); }

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  if (oneShot) engine::PlayOneShot(*oneShot, volume * volumeScale);
}

void AudioSource::SetVolume(float v) {
  // Kept in the field as well, so the next Play starts from it.
  volume = v;
  looped_.SetVolume(v);
}

void AudioSource::SetPitch(float p) {
  pitch = p;
  looped_.SetPitch(p);
}

}  // namespace engine
