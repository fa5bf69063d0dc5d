#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;

namespace engine {

class KeyValueStore;

// How far each part of each vehicle has been upgraded, in the table "vehicle_upgrades" of the
// player's store file, beside the key-value table (whose layout it never touches): one row a
// vehicle and part with its step. Every row lives in memory, so reads never touch the disk. A
// purchase takes the coins from the key-value store and raises the step in one transaction of
// that store's file: a kill at any moment leaves both or neither. Main thread only.
//
// When the file cannot be used, the steps are kept in memory for the run (logged); no read fails.
class UpgradeTable {
 public:
  // Opens `file` (the key-value store must have opened it first: this never sets a file aside),
  // adds the table when the file has none yet, keeping everything else, and reads every row. Rows
  // this code cannot read are skipped and logged.
  static std::unique_ptr<UpgradeTable> Open(const std::filesystem::path& file);
  static std::unique_ptr<UpgradeTable> InMemory();

  ~UpgradeTable();
  UpgradeTable(const UpgradeTable&) = delete;
  UpgradeTable& operator=(const UpgradeTable&) = delete;

  // The step of `part` ("engine", "tyres", ...) on `vehicle`; 0 when never upgraded.
  int Level(int vehicle, std::string_view part) const;

  enum class Purchase { Bought, NotEnoughCoins, AtTop, Failed };
  // Buys the next step of `part` on `vehicle` for `price` coins, taken from the integer under
  // `coinsKey` in `store` (a balance below the price buys nothing and never goes below 0), up to
  // step `topLevel`. Bought: the balance and the step are both written, in one transaction of the
  // store's file; Failed (logged): neither changed, in memory or on disk.
  Purchase Buy(KeyValueStore& store, std::string_view coinsKey, int vehicle, std::string_view part, int price,
               int topLevel);

  bool IsPersistent() const { return persistent_; }

 private:
  using Key = std::pair<int, std::string>;
  UpgradeTable(bool persistent, std::map<Key, int> levels);

  bool persistent_;
  std::map<Key, int, std::less<>> levels_;
};

}  // namespace engine
