#include "platform/store/BestRunTable.h"

#include <sqlite3.h>

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/SqliteStatement.h"

namespace engine {
namespace {

constexpr int kBusyTimeoutMs = 250;
constexpr int kOpenBusyTimeoutMs = 2000;

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS best_runs (level INTEGER NOT NULL, vehicle INTEGER NOT NULL, "
    "time REAL NOT NULL, path BLOB NOT NULL, PRIMARY KEY (level, vehicle)) WITHOUT ROWID";

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

BestRunTable::BestRunTable(sqlite3* db, std::map<Key, BestRun> runs) : db_(db), runs_(std::move(runs)) {}

BestRunTable::~BestRunTable() {
  Flush();
  if (db_) sqlite3_close_v2(db_);
}

std::unique_ptr<BestRunTable> BestRunTable::InMemory() {
  return std::unique_ptr<BestRunTable>(new BestRunTable(nullptr, {}));
}

std::unique_ptr<BestRunTable> BestRunTable::Open(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  // No SQLITE_OPEN_CREATE: the key-value store made the file.
  int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](const std::string& why) {
    Debug::LogWarning("Best runs in " + Quoted(file) + " cannot be used (" + why +
                      "); they are kept in memory only this run");
    sqlite3_close_v2(db);
    return InMemory();
  };
  if (code != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
  sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
  if (!Exec(db, "PRAGMA journal_mode = WAL") || !Exec(db, "PRAGMA synchronous = NORMAL") ||
      !Exec(db, kCreate))
    return fail(sqlite3_errmsg(db));

  std::map<Key, BestRun> runs;
  std::size_t skipped = 0;
  SqliteStatement rows(db, "SELECT level, vehicle, time, path FROM best_runs");
  if (!rows.Valid()) return fail(sqlite3_errmsg(db));
  while ((code = rows.Step()) == SQLITE_ROW) {
    sqlite3_stmt* s = rows.Get();
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 3));
    const std::string blob =
        bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(s, 3))) : "";
    auto path = RunPath::Decode(blob);
    const double time = sqlite3_column_double(s, 2);
    if (!path || sqlite3_column_type(s, 2) != SQLITE_FLOAT || !(time > 0) || !std::isfinite(time)) {
      ++skipped;
      continue;
    }
    runs[{sqlite3_column_int(s, 0), sqlite3_column_int(s, 1)}] =
        BestRun{static_cast<float>(time), std::move(*path)};
  }
  if (code != SQLITE_DONE) return fail(sqlite3_errmsg(db));
  rows = {};
  if (skipped > 0)
    Debug::LogWarning("Best runs in " + Quoted(file) + ": ignored " + std::to_string(skipped) +
                      " unreadable rows");
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return std::unique_ptr<BestRunTable>(new BestRunTable(db, std::move(runs)));
}

const BestRun* BestRunTable::Find(int level, int vehicle) const {
  const auto found = runs_.find({level, vehicle});
  return found == runs_.end() ? nullptr : &found->second;
}

bool BestRunTable::Offer(int level, int vehicle, BestRun run) {
  if (!(run.time > 0) || !std::isfinite(run.time)) return false;
  const Key key{level, vehicle};
  const auto found = runs_.find(key);
  if (found != runs_.end() && !(run.time < found->second.time)) return false;
  runs_[key] = std::move(run);
  if (db_) dirty_.insert(key);
  return true;
}

void BestRunTable::EndFrame() {
  if (!dirty_.empty()) Commit();
}

void BestRunTable::Flush() {
  if (!db_) return;
  if (!dirty_.empty()) Commit();
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void BestRunTable::Commit() {
  std::string failure;
  if (!Exec(db_, "BEGIN IMMEDIATE")) {
    failure = sqlite3_errmsg(db_);
  } else {
    SqliteStatement upsert(
        db_, "INSERT OR REPLACE INTO best_runs (level, vehicle, time, path) VALUES (?1, ?2, ?3, ?4)");
    if (!upsert.Valid()) failure = sqlite3_errmsg(db_);
    for (const Key& key : dirty_) {
      if (!failure.empty()) break;
      const BestRun& run = runs_.at(key);
      const std::string blob = run.path.Encode();
      sqlite3_stmt* s = upsert.Get();
      int code = sqlite3_bind_int(s, 1, key.first);
      if (code == SQLITE_OK) code = sqlite3_bind_int(s, 2, key.second);
      if (code == SQLITE_OK) code = sqlite3_bind_double(s, 3, run.time);
      if (code == SQLITE_OK)
        code = sqlite3_bind_blob(s, 4, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
      if (code != SQLITE_OK || upsert.Run() != SQLITE_DONE) failure = sqlite3_errmsg(db_);
    }
    upsert = {};
    if (failure.empty() && !Exec(db_, "COMMIT")) failure = sqlite3_errmsg(db_);
    if (!failure.empty()) Exec(db_, "ROLLBACK");
  }
  if (!failure.empty()) {
    if (!failing_) Debug::LogWarning("Best run write failed (" + failure + "); it will be retried");
    failing_ = true;
    return;
  }
  failing_ = false;
  dirty_.clear();
}

}  // namespace engine
