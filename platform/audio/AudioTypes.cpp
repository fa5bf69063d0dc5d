/*
 * Registers the clip loader first, then the component whose field holds a clip.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/TypeBuilder.h"

namespace engine {

void RegisterAudioTypes() {
  RegisterAudioAssetLoader();
  RegisterType<AudioSource>("AudioSource");
}

}  // namespace engine
