/*
 * Opens, sets up and closes the one mixer device, whose state is the single Device in D(). Open
 * makes one attempt and repeats its stored answer until Close resets the state. A volume set while
 * no device is open is kept and applied on opening.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

struct Device {
  bool tried = false;
  bool open = false;
  float volume = 1;
  int rate = 0;
  int channels = 0;
};

Device& D() {
  static Device d;
  return d;
}

}  // namespace

bool AudioDevice::Open() {
  Device& d = D();
  if (d.tried) return d.open;
  d.tried = true;
  const bool sdlAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!sdlAudio || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Debug::Log(std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silently");
    // SDL picks its driver when the subsystem starts: leave it stopped, so that a later Open after
    // Close (with another SDL_AUDIODRIVER) starts it afresh instead of keeping the failed driver.
    if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Uint16 format = 0;
  // The device may not grant the rate and channels asked for, so the real ones are read back.
  Mix_QuerySpec(&d.rate, &format, &d.channels);
  Mix_AllocateChannels(24);
  d.open = true;
  SetListenerVolume(d.volume);
  return true;
}

bool AudioDevice::isOpen() { return D().open; }

void AudioDevice::SetListenerVolume(float volume) {
  // A NaN would pass through clamp, so any non-finite volume becomes 0; 0.5 gives 64 of the
  // mixer's 128 steps.
  D().volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  if (D().open) Mix_MasterVolume(static_cast<int>(std::lround(D().volume * MIX_MAX_VOLUME)));
}

float AudioDevice::listenerVolume() { return D().volume; }
int AudioDevice::sampleRate() { return D().rate; }
int AudioDevice::channels() { return D().channels; }

void AudioDevice::Close() {
  Device& d = D();
  if (d.open) {
    // Order matters: channels stop before their chunks are freed, and chunks are freed while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    AudioClip::ReleaseAllChunks();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  float volume = d.volume;
  d = Device{};
  d.volume = volume;
}

}  // namespace engine
