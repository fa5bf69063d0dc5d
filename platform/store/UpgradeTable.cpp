/*
 * Serves vehicle upgrade levels from a map that is filled once from SQLite. Open reads the rows
 * through a short-lived connection of its own and closes it. Later writes run on the connection
 * the key-value store passes to Buy's callback, so the coins and the level are handed over as one
 * step. The map changes only after the store reports success.
 */
#include "platform/store/UpgradeTable.h"

#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteStatement.h"

namespace engine {
namespace {

constexpr int kOpenBusyTimeoutMs = 2000;
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS vehicle_upgrades (vehicle INTEGER NOT NULL, part TEXT NOT NULL, "
    "level INTEGER NOT NULL, PRIMARY KEY (vehicle, part)) WITHOUT ROWID";

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

UpgradeTable::UpgradeTable(bool persistent, std::map<Key, int> levels)
    : persistent_(persistent), levels_(levels.begin(), levels.end()) {}

UpgradeTable::~UpgradeTable() = default;

std::unique_ptr<UpgradeTable> UpgradeTable::InMemory() {
  return std::unique_ptr<UpgradeTable>(new UpgradeTable(false, {}));
}

std::unique_ptr<UpgradeTable> UpgradeTable::Open(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  // No SQLITE_OPEN_CREATE: the key-value store made the file.
  int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](const std::string& why) {
    Debug::LogWarning("Upgrades in " + Quoted(file) + " cannot be used (" + why +
                      "); they are kept in memory only this run");
    // On a failed read `rows` is still alive here; close_v2 postpones the real close until that
    // statement is finalized. It also accepts null.
    sqlite3_close_v2(db);
    return InMemory();
  };
  if (code != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
  sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
  if (!Exec(db, kCreate)) return fail(sqlite3_errmsg(db));
  std::map<Key, int> levels;
  std::size_t skipped = 0;
  {
    SqliteStatement rows(db, "SELECT vehicle, part, level FROM vehicle_upgrades");
    if (!rows.Valid()) return fail(sqlite3_errmsg(db));
    while ((code = rows.Step()) == SQLITE_ROW) {
      sqlite3_stmt* s = rows.Get();
      const unsigned char* part = sqlite3_column_text(s, 1);
      // SQLite columns may hold values of other types, so types are checked per row. The level's
      // range is tested in 64 bits because 4294967297 would narrow to 1.
      if (sqlite3_column_type(s, 0) != SQLITE_INTEGER || sqlite3_column_type(s, 2) != SQLITE_INTEGER || !part ||
          sqlite3_column_int64(s, 2) < 0 || sqlite3_column_int64(s, 2) > 1000000) {
        ++skipped;
        continue;
      }
      levels[{sqlite3_column_int(s, 0), reinterpret_cast<const char*>(part)}] = sqlite3_column_int(s, 2);
    }
    // The loop also ends on errors; anything but SQLITE_DONE discards the levels read so far.
    if (code != SQLITE_DONE) return fail(sqlite3_errmsg(db));
  }
  sqlite3_close_v2(db);
  if (skipped > 0)
    Debug::LogWarning("Upgrades in " + Quoted(file) + ": ignored " + std::to_string(skipped) + " unreadable rows");
  return std::unique_ptr<UpgradeTable>(new UpgradeTable(true, std::move(levels)));
}

int UpgradeTable::Level(int vehicle, std::string_view part) const {
  // A missing pair counts as level 0, so new vehicles need no rows.
  const auto found = levels_.find(std::pair<int, std::string>{vehicle, std::string(part)});
  return found == levels_.end() ? 0 : found->second;
}

UpgradeTable::Purchase UpgradeTable::Buy(KeyValueStore& store, std::string_view coinsKey, int vehicle,
                                         std::string_view part, int price, int topLevel) {
  const int level = Level(vehicle, part);
  if (level >= topLevel) return Purchase::AtTop;
  const std::int32_t balance = store.GetInt(coinsKey, 0);
  // Refusing negative prices stops a purchase from adding coins, and keeps `balance - price`
  // between 0 and `balance`: 500 coins at price 200 leave 300.
  if (price < 0 || balance < price) return Purchase::NotEnoughCoins;
  const int next = level + 1;
  // SQLITE_STATIC makes SQLite use these bytes without copying them, so they must outlive the
  // upsert's run.
  const std::string partName(part);
  // The table is made here too, so that the step always lands in the coins' file, even when
  // the table could not be read at start.
  auto writeStep = [&](sqlite3* db) -> Status {
    if (!Exec(db, kCreate)) return Fail(sqlite3_errmsg(db));
    // The primary key (vehicle, part) makes this replace the old level: going from 2 to 3 leaves
    // one row.
    SqliteStatement upsert(db, "INSERT OR REPLACE INTO vehicle_upgrades (vehicle, part, level) VALUES (?1, ?2, ?3)");
    if (!upsert.Valid()) return Fail(sqlite3_errmsg(db));
    sqlite3_stmt* s = upsert.Get();
    int code = sqlite3_bind_int(s, 1, vehicle);
    if (code == SQLITE_OK)
      code = sqlite3_bind_text(s, 2, partName.data(), static_cast<int>(partName.size()), SQLITE_STATIC);
    if (code == SQLITE_OK) code = sqlite3_bind_int(s, 3, next);
    if (code != SQLITE_OK || upsert.Run() != SQLITE_DONE) return Fail(sqlite3_errmsg(db));
    return {};
  };
  if (Status bought = store.SetIntTogetherWith(coinsKey, balance - price, writeStep); !bought) {
    Debug::LogWarning("Upgrade purchase failed (" + bought.error() + "); no coins were taken");
    return Purchase::Failed;
  }
  // Updated last, so after a failure Level still gives the old value and the purchase can be
  // retried.
  levels_[{vehicle, partName}] = next;
  return Purchase::Bought;
}

}  // namespace engine
