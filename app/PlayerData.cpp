#include "app/PlayerData.h"

#include <filesystem>

#include "platform/store/PlayerStore.h"

engine::KeyValueStore& OpenPlayerData(const std::optional<std::string>& dataDir) {
  std::optional<std::filesystem::path> folder;
  if (dataDir) folder = *dataDir;
  return engine::OpenPlayerStore(folder);
}

// The hooks look the store up each time, so they follow whichever store is current.
void KeepPlayerDataDurable(engine::Engine& engine) {
  engine.AddHook(engine::Engine::Phase::FrameEnd, [] { engine::PlayerStore().EndFrame(); });
  engine.AddHook(engine::Engine::Phase::Pause, [] { engine::PlayerStore().Flush(); });
  engine.AddHook(engine::Engine::Phase::Shutdown, [] { engine::PlayerStore().Flush(); });
}
