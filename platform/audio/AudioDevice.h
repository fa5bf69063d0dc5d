#pragma once

namespace engine {

// The sound output: SDL2_mixer on the default device, opened when first needed. Without a
// device (none present, or SDL_AUDIODRIVER names none) everything here does nothing and the
// game runs on silently; the reason is logged once.
class AudioDevice {
 public:
  static bool Open();  // true when sound plays
  static bool isOpen();
  // The global listener volume, 0 (muted) to 1; applies to every sound at once.
  static void SetListenerVolume(float volume);
  static float listenerVolume();
  // Device format, for sounds resampled by hand (engine pitch).
  static int sampleRate();
  static int channels();
  static void Close();
};

}  // namespace engine
