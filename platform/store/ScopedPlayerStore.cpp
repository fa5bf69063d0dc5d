/*
 * Swaps the player store and best runs on construction and puts the saved ones back on
 * destruction.
 */
#include "platform/store/ScopedPlayerStore.h"

#include "platform/store/PlayerStore.h"

namespace engine {

// store_ is declared first, so get() runs before the pointer is moved away.
ScopedPlayerStore::ScopedPlayerStore(std::unique_ptr<KeyValueStore> store)
    : store_(store.get()),
      previous_(SetPlayerStore(std::move(store))),
      previousRuns_(SetPlayerBestRuns(BestRunTable::InMemory())) {}

ScopedPlayerStore::~ScopedPlayerStore() {
  SetPlayerBestRuns(std::move(previousRuns_));
  SetPlayerStore(std::move(previous_));
}

}  // namespace engine
