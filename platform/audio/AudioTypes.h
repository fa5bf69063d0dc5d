#pragma once

namespace engine {

// Registers the AudioSource component and the "audio" asset kind.
void RegisterAudioTypes();

}  // namespace engine
