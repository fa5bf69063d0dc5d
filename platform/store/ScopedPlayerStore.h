#pragma once
#include <memory>

#include "platform/store/BestRunTable.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/UpgradeTable.h"

namespace engine {

// Installs a store as the current player store while it lives and puts the previous one back
// after (for tests and tools), and with it fresh best runs and upgrades in memory.
class ScopedPlayerStore {
 public:
  explicit ScopedPlayerStore(std::unique_ptr<KeyValueStore> store = KeyValueStore::InMemory());
  ~ScopedPlayerStore();
  ScopedPlayerStore(const ScopedPlayerStore&) = delete;
  ScopedPlayerStore& operator=(const ScopedPlayerStore&) = delete;

  KeyValueStore& Store() const { return *store_; }

 private:
  KeyValueStore* store_;
  std::unique_ptr<KeyValueStore> previous_;
  std::unique_ptr<BestRunTable> previousRuns_;
  std::unique_ptr<UpgradeTable> previousUpgrades_;
};

}  // namespace engine
