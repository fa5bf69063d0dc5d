/*
 * Opens the player's store and builds the hooks that commit it together with the best-runs store.
 * Each frame ends both stores and then syncs storage; pausing and shutdown flush both before a
 * sync.
 */
#include "app/PlayerData.h"

#include <filesystem>

#include "platform/store/PlayerStore.h"
#include "platform/store/StorageSync.h"

engine::KeyValueStore& OpenPlayerData(const std::optional<std::string>& dataDir) {
  std::optional<std::filesystem::path> folder;
  if (dataDir) folder = *dataDir;
  return engine::OpenPlayerStore(folder);
}

namespace {
void Flush() {
  engine::PlayerStore().Flush();
  engine::PlayerBestRuns().Flush();
  engine::SyncPlayerStorage(true, true);
}
}  // namespace

engine::Subsystem PlayerDataCommit() {
  return {.run =
              [] {
                // Counted before the EndFrame calls, which commit the pending writes and could
                // leave nothing to count.
                const bool wrote = engine::PlayerStore().PendingWrites() + engine::PlayerBestRuns().PendingWrites() > 0;
                engine::PlayerStore().EndFrame();
                engine::PlayerBestRuns().EndFrame();
                engine::SyncPlayerStorage(wrote);
              },
          .pause =
              [](bool paused) {
                if (paused) Flush();
              },
          .shutdown = [] { Flush(); }};
}
