/*
 * Loads WAV sounds, keeps their file bytes and makes the mixer's copy on demand. FromWavBytes
 * decodes once to check the data and measure its length, then drops the samples; chunk() decodes
 * the kept bytes again for the open device. Clips holding such a copy are listed in WithChunks, so
 * that ReleaseAllChunks can free them before the mixer closes.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fstream>
#include <iterator>
#include <set>

#include "platform/audio/AudioDevice.h"
#include "platform/core/FieldContext.h"

namespace engine {
namespace {

// The clips that hold a device copy, so that closing the device frees them all.
std::set<AudioClip*>& WithChunks() {
  static std::set<AudioClip*> clips;
  return clips;
}

}  // namespace

Result<std::shared_ptr<AudioClip>> AudioClip::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("no file \"" + path + "\"");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromWavBytes(std::move(bytes), path);
}

Result<std::shared_ptr<AudioClip>> AudioClip::FromWavBytes(std::vector<std::uint8_t> bytes, std::string name) {
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) return Fail(std::string("not a WAV sound: ") + SDL_GetError());
  int frameBytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  // Bytes to frames to seconds: 16-bit stereo has 4 bytes a frame, so 176400 bytes at 44100 Hz
  // last 1 second.
  clip->seconds_ = frameBytes > 0 && spec.freq > 0 ? float(length) / float(frameBytes) / float(spec.freq) : 0;
  SDL_FreeWAV(data);
  clip->name_ = std::move(name);
  clip->bytes_ = std::move(bytes);
  return clip;
}

AudioClip::~AudioClip() {
  // Leaves the list first, or a later ReleaseAllChunks would reach a destroyed clip.
  WithChunks().erase(this);
  if (chunk_ && AudioDevice::isOpen()) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

void AudioClip::ReleaseAllChunks() {
  for (AudioClip* clip : WithChunks()) {
    Mix_FreeChunk(static_cast<Mix_Chunk*>(clip->chunk_));
    clip->chunk_ = nullptr;
    // Lets the next chunk() decode again, for a device whose format may differ.
    clip->tried_ = false;
  }
  WithChunks().clear();
}

void* AudioClip::chunk() {
  // tried_ is set only once a device is open, so a failed decode is not repeated on every play,
  // while a missing device leaves the clip free to try later.
  if (chunk_ || tried_ || !AudioDevice::Open()) return chunk_;
  tried_ = true;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (chunk_) WithChunks().insert(this);
  return chunk_;
}

void RegisterAudioAssetLoader() {
  RegisterAssetLoader("audio",
                      [](const std::string& path) -> Result<std::shared_ptr<const void>> {
                        auto clip = AudioClip::Load(path);
                        if (!clip) return Fail(clip.error());
                        return std::shared_ptr<const void>(*clip);
                      });
}

void FieldCodec<AudioClipRef>::Read(const nlohmann::json& v, AudioClipRef& out, FieldContext& ctx) {
  if (v.is_null()) {
    out = nullptr;
    return;
  }
  if (!v.is_string()) return ctx.Fail("expected a sound's path, got " + JsonTypeName(v));
  auto asset = ctx.LoadAsset("audio", v.get<std::string>());
  // The static cast relies on the "audio" loader storing an AudioClip behind the untyped pointer;
  // const is dropped because playing changes the clip.
  out = std::const_pointer_cast<AudioClip>(std::static_pointer_cast<const AudioClip>(asset));
}

}  // namespace engine
