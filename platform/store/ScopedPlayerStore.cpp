#include "platform/store/ScopedPlayerStore.h"

#include "platform/store/PlayerStore.h"

namespace engine {

ScopedPlayerStore::ScopedPlayerStore(std::unique_ptr<KeyValueStore> store)
    : store_(store.get()), previous_(SetPlayerStore(std::move(store))) {}

ScopedPlayerStore::~ScopedPlayerStore() { SetPlayerStore(std::move(previous_)); }

}  // namespace engine
