/*
 * Owns the player's current key-value store, best runs and upgrades, one of each for the whole
 * process. OpenPlayerStore replaces all three, placing them in the same file when the key-value
 * store could use it. The getters fall back to memory when nothing is set, and the setters swap
 * one object and leave the others alone.
 */
#include "platform/store/PlayerStore.h"

#include "platform/core/Log.h"
#include "platform/store/DataDirectory.h"

namespace engine {
namespace {

// A static inside a function is made at the first call, so code that runs during start-up can use
// it too.
std::unique_ptr<KeyValueStore>& Current() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

std::unique_ptr<BestRunTable>& CurrentRuns() {
  static std::unique_ptr<BestRunTable> runs;
  return runs;
}

std::unique_ptr<UpgradeTable>& CurrentUpgrades() {
  static std::unique_ptr<UpgradeTable> upgrades;
  return upgrades;
}

}  // namespace

KeyValueStore& OpenPlayerStore(const std::optional<std::filesystem::path>& dataFolder, StoreOptions options) {
  auto& current = Current();
  // Both tables share the store's file, so they write and close before the store does.
  CurrentRuns().reset();
  CurrentUpgrades().reset();
  current.reset();  // the old store commits and closes before the new one opens
  if (auto folder = PlayerDataDirectory(dataFolder)) {
    current = KeyValueStore::Open(*folder / kPlayerStoreFileName, std::move(options));
    // Only a file the key-value store took as its own (checked, or set aside and made anew).
    CurrentRuns() = current->IsPersistent() ? BestRunTable::Open(*folder / kPlayerStoreFileName)
                                            : BestRunTable::InMemory();
    CurrentUpgrades() = current->IsPersistent() ? UpgradeTable::Open(*folder / kPlayerStoreFileName)
                                                : UpgradeTable::InMemory();
  } else {
    Debug::LogWarning(
        "No data folder (set HOME, OFFROAD_DATA_DIR or --data-dir); values are kept in memory only this run");
    // Runs and upgrades stay null here; their getters make memory-only ones at first use.
    current = KeyValueStore::InMemory();
  }
  return *current;
}

KeyValueStore& PlayerStore() {
  auto& current = Current();
  // The fallback is kept, so the warning comes once and later calls see the same values.
  if (!current) {
    Debug::LogWarning("Player store used before it was opened; values are kept in memory only");
    current = KeyValueStore::InMemory();
  }
  return *current;
}

BestRunTable& PlayerBestRuns() {
  auto& runs = CurrentRuns();
  if (!runs) runs = BestRunTable::InMemory();
  return *runs;
}

UpgradeTable& PlayerUpgrades() {
  auto& upgrades = CurrentUpgrades();
  if (!upgrades) upgrades = UpgradeTable::InMemory();
  return *upgrades;
}

// The previous object is handed back still open, so the caller can put it back later. Setting null
// makes the next PlayerUpgrades call start an empty table in memory.
std::unique_ptr<UpgradeTable> SetPlayerUpgrades(std::unique_ptr<UpgradeTable> upgrades) {
  auto previous = std::move(CurrentUpgrades());
  CurrentUpgrades() = std::move(upgrades);
  return previous;
}

std::unique_ptr<BestRunTable> SetPlayerBestRuns(std::unique_ptr<BestRunTable> runs) {
  auto previous = std::move(CurrentRuns());
  CurrentRuns() = std::move(runs);
  return previous;
}

std::unique_ptr<KeyValueStore> SetPlayerStore(std::unique_ptr<KeyValueStore> store) {
  auto previous = std::move(Current());
  Current() = std::move(store);
  return previous;
}

}  // namespace engine
