#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/Voices.h"
#include "platform/core/GameObject.h"

namespace engine {

template <class T>
class TypeBuilder;

// A sound player on an object: its `clip` played once or looped (`loop`, with `pitch`), and
// one-shot clips that overlap. Stops when its object is deactivated or destroyed.
class AudioSource : public Component {
 public:
  AudioClipRef clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;

  static void Describe(TypeBuilder<AudioSource>& t);

  void Play();
  void Stop();
  bool isPlaying() const { return looped_.playing(); }
  void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
  void SetVolume(float v);
  void SetPitch(float p);

  void OnEnable() override;
  void OnDisable() override { Stop(); }

 private:
  LoopedSound looped_;
};

}  // namespace engine
