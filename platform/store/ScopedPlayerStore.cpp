/*
 * Swaps the current store, best runs and upgrades, then restores them in reverse; nested scopes
 * must unwind innermost first.
 */
#include "platform/store/ScopedPlayerStore.h"

#include "platform/store/PlayerStore.h"

namespace engine {

// Takes the raw pointer before the move empties `store`.
ScopedPlayerStore::ScopedPlayerStore(std::unique_ptr<KeyValueStore> store)
    : store_(store.get()),
      previous_(SetPlayerStore(std::move(store))),
      previousRuns_(SetPlayerBestRuns(BestRunTable::InMemory())),
      previousUpgrades_(SetPlayerUpgrades(UpgradeTable::InMemory())) {}

ScopedPlayerStore::~ScopedPlayerStore() {
  SetPlayerUpgrades(std::move(previousUpgrades_));
  SetPlayerBestRuns(std::move(previousRuns_));
  SetPlayerStore(std::move(previous_));
}

}  // namespace engine
