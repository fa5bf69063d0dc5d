#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/Result.h"

namespace engine {

// A sound from a WAV file under assets/sounds/. The file is checked when the scene loads
// and kept in memory; it is made ready for the audio device the first time it plays, so a
// machine without sound loads every scene all the same.
class AudioClip {
 public:
  // Reads and checks the file, or says why it is not a WAV SDL can read.
  static Result<std::shared_ptr<AudioClip>> Load(const std::string& path);
  static Result<std::shared_ptr<AudioClip>> FromWavBytes(std::vector<std::uint8_t> bytes, std::string name);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  float seconds() const { return seconds_; }
  // The clip in the open device's format (a Mix_Chunk), or null without a device.
  void* chunk();
  // Frees every clip's device copy (the device is closing); they are made again on next play.
  static void ReleaseAllChunks();

 private:
  AudioClip() = default;
  std::string name_;
  std::vector<std::uint8_t> bytes_;
  float seconds_ = 0;
  void* chunk_ = nullptr;
  bool tried_ = false;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

// Registers the "audio" asset kind (clips named by path in scene data).
void RegisterAudioAssetLoader();

// A clip field in scene data: its path under the assets folder, or null.
template <>
struct FieldCodec<AudioClipRef> {
  static void Read(const nlohmann::json& v, AudioClipRef& out, FieldContext& ctx);
};

}  // namespace engine
