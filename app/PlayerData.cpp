#include "app/PlayerData.h"

#include <filesystem>

#include "platform/store/PlayerStore.h"

engine::KeyValueStore& OpenPlayerData(const std::optional<std::string>& dataDir) {
  std::optional<std::filesystem::path> folder;
  if (dataDir) folder = *dataDir;
  return engine::OpenPlayerStore(folder);
}

// The "store" subsystem looks the store up each time, so it follows whichever store is current.
void KeepPlayerDataDurable(engine::Engine& engine) {
  engine.SetSubsystem(engine::FrameSlot::StoreCommit, "store",
                      {.run = [] { engine::PlayerStore().EndFrame(); },
                       .pause = [](bool paused) { if (paused) engine::PlayerStore().Flush(); },
                       .shutdown = [] { engine::PlayerStore().Flush(); }});
}
