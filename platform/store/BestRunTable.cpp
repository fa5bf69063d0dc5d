/*
 * Keeps the best run of each level and vehicle in a map and mirrors it to the SQLite table
 * best_runs. Open readies the connection and the table and loads the rows; after that, lookups are
 * answered from the map alone. Offer changes the map and notes the key in dirty_, and Commit,
 * reached from EndFrame, Flush and the destructor, writes the noted keys in one transaction. A
 * null db_ means memory only: dirty_ then stays empty, so Commit is not reached.
 */
#include "platform/store/BestRunTable.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Result.h"
#include "platform/store/SqliteStatement.h"

namespace engine {
namespace {

// Commit runs within the frame, so a statement waits only about a quarter of a second for another
// connection's lock; after that the write fails and stays pending.
constexpr int kBusyTimeoutMs = 250;
// Opening may have to change the table and comes before any per-frame write, so it can wait longer
// for a lock.
constexpr int kOpenBusyTimeoutMs = 2000;

// The key of level and vehicle makes INSERT OR REPLACE in Commit overwrite the pair's old row
// instead of adding a second. A change to these columns must also be made in HasOurLayoutOrNone,
// or a table made here would be renamed as a foreign one at the next opening.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS best_runs (level INTEGER NOT NULL, vehicle INTEGER NOT NULL, "
    "time REAL NOT NULL, path BLOB NOT NULL, checkpoints BLOB, PRIMARY KEY (level, vehicle)) WITHOUT ROWID";
// A table made before runs kept their checkpoint times gains the column; its rows read it as NULL.
constexpr const char* kHasCheckpoints =
    "SELECT count(*) FROM pragma_table_info('best_runs') WHERE name = 'checkpoints'";
constexpr const char* kAddCheckpoints = "ALTER TABLE best_runs ADD COLUMN checkpoints BLOB";

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool HasCheckpointsColumn(sqlite3* db) {
  SqliteStatement query(db, kHasCheckpoints);
  return query.Valid() && query.Step() == SQLITE_ROW && sqlite3_column_int(query.Get(), 0) == 1;
}

// Another instance of the game may add the column between the look and the change: the look after
// a failed change tells.
bool EnsureCheckpointsColumn(sqlite3* db) {
  return HasCheckpointsColumn(db) || Exec(db, kAddCheckpoints) || HasCheckpointsColumn(db);
}

// True when best_runs has the columns, types, NOT NULLs and key this code writes (with or without
// the checkpoints column, which EnsureCheckpointsColumn adds), or does not exist yet.
bool HasOurLayoutOrNone(sqlite3* db) {
  struct Column {
    const char* type;
    bool notNull;
    int keyPosition;
  };
  const std::map<std::string, Column> ours = {{"level", {"INTEGER", true, 1}},
                                              {"vehicle", {"INTEGER", true, 2}},
                                              {"time", {"REAL", true, 0}},
                                              {"path", {"BLOB", true, 0}},
                                              {"checkpoints", {"BLOB", false, 0}}};
  // upper() lets a type declared as "real" match "REAL". A missing table gives no rows rather than
  // an error.
  SqliteStatement info(db, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('best_runs')");
  if (!info.Valid()) return false;
  std::size_t seen = 0;
  bool hasCheckpoints = false;
  while (info.Step() == SQLITE_ROW) {
    sqlite3_stmt* s = info.Get();
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    const auto found = ours.find(name ? name : "");
    if (found == ours.end() || std::string(type ? type : "") != found->second.type ||
        (sqlite3_column_int(s, 2) != 0) != found->second.notNull ||
        sqlite3_column_int(s, 3) != found->second.keyPosition)
      return false;
    ++seen;
    hasCheckpoints = hasCheckpoints || found->first == "checkpoints";
  }
  // Columns with unknown names have already returned false, so the count finds missing ones. The
  // full layout has 5: with checkpoints 5 must be seen, without it 4. A table of only level,
  // vehicle and time gives 3 and is refused; 0 means there is no table.
  return seen == 0 || seen == ours.size() - (hasCheckpoints ? 0 : 1);
}

bool TableExists(sqlite3* db, const std::string& name) {
  SqliteStatement query(db, "SELECT count(*) FROM sqlite_schema WHERE name = ?1");
  if (!query.Valid()) return false;
  sqlite3_bind_text(query.Get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  return query.Step() == SQLITE_ROW && sqlite3_column_int(query.Get(), 0) > 0;
}

// A best_runs table of another layout (made by another program, or by hand) would take our rows
// in ways this code cannot read back. It is renamed, never dropped, so its rows are kept for
// whoever made it, and a table of our layout takes its place. Gives the name it was given, or
// nullopt when it had our layout.
Result<std::optional<std::string>> SetOtherLayoutAside(sqlite3* db) {
  // IMMEDIATE takes the write lock before the look, so no other connection can change the table
  // between the check and the rename.
  if (!Exec(db, "BEGIN IMMEDIATE")) return Fail(sqlite3_errmsg(db));
  std::string error;
  std::optional<std::string> aside;
  if (!HasOurLayoutOrNone(db)) {
    std::string name = "best_runs_other_layout";
    // Tries best_runs_other_layout, then _2, _3 and so on until a name is free, so tables set
    // aside earlier keep theirs.
    for (int n = 2; TableExists(db, name); ++n) name = "best_runs_other_layout_" + std::to_string(n);
    const std::string rename = "ALTER TABLE best_runs RENAME TO \"" + name + "\"";
    if (Exec(db, rename.c_str())) {
      aside = name;
    } else {
      error = sqlite3_errmsg(db);
    }
  }
  // The transaction must be ended even when nothing was renamed, or the write lock would stay
  // held.
  if (error.empty() && !Exec(db, "COMMIT")) error = sqlite3_errmsg(db);
  if (error.empty()) return aside;
  Exec(db, "ROLLBACK");
  return Fail(error);
}

// SQLite gives a null pointer for NULL and for a blob of no bytes; both become an empty string.
// The length is passed along because the bytes may contain zeros.
std::string BlobColumn(sqlite3_stmt* s, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, column));
  return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : "";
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
  // The reason comes in as a string of its own, since the text from sqlite3_errmsg belongs to the
  // connection closed here. close_v2 accepts null, and with a statement still open it puts off the
  // real close until that statement is finalized.
  auto fail = [&](const std::string& why) {
    Debug::LogWarning("Best runs in " + Quoted(file) + " cannot be used (" + why +
                      "); they are kept in memory only this run");
    sqlite3_close_v2(db);
    return InMemory();
  };
  // The handle is null when SQLite could not even allocate it; the message then comes from the
  // code alone.
  if (code != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
  sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
  if (!Exec(db, "PRAGMA journal_mode = WAL") || !Exec(db, "PRAGMA synchronous = NORMAL"))
    return fail(sqlite3_errmsg(db));
  // Has to come before kCreate: IF NOT EXISTS would accept a foreign best_runs as it is.
  const Result<std::optional<std::string>> aside = SetOtherLayoutAside(db);
  if (!aside) return fail(aside.error());
  if (*aside)
    Debug::LogWarning("Best runs in " + Quoted(file) + ": the table best_runs has another layout; renamed it to " +
                      **aside + " (its rows are kept there) and started a new one");
  if (!Exec(db, kCreate) || !EnsureCheckpointsColumn(db)) return fail(sqlite3_errmsg(db));

  std::map<Key, BestRun> runs;
  std::size_t skipped = 0;
  std::size_t withoutCheckpoints = 0;
  SqliteStatement rows(db, "SELECT level, vehicle, time, path, checkpoints FROM best_runs");
  if (!rows.Valid()) return fail(sqlite3_errmsg(db));
  while ((code = rows.Step()) == SQLITE_ROW) {
    sqlite3_stmt* s = rows.Get();
    auto path = RunPath::Decode(BlobColumn(s, 3));
    const double time = sqlite3_column_double(s, 2);
    // Written as !(time > 0) so that NaN fails too. The type check catches text or a blob, which
    // SQLite can store even in a REAL column.
    if (!path || sqlite3_column_type(s, 2) != SQLITE_FLOAT || !(time > 0) || !std::isfinite(time)) {
      ++skipped;
      continue;
    }
    BestRun run{static_cast<float>(time), std::move(*path), {}};
    // Times this code cannot read cost the run its splits, not the run.
    if (sqlite3_column_type(s, 4) != SQLITE_NULL) {
      if (auto checkpoints = DecodeCheckpointTimes(BlobColumn(s, 4)))
        run.checkpoints = std::move(*checkpoints);
      else
        ++withoutCheckpoints;
    }
    runs[{sqlite3_column_int(s, 0), sqlite3_column_int(s, 1)}] = std::move(run);
  }
  // The loop ends on any code but SQLITE_ROW. Unless that is SQLITE_DONE the read broke off, and
  // the runs read so far are dropped with the connection.
  if (code != SQLITE_DONE) return fail(sqlite3_errmsg(db));
  rows = {};
  if (skipped > 0)
    Debug::LogWarning("Best runs in " + Quoted(file) + ": ignored " + std::to_string(skipped) +
                      " unreadable rows");
  if (withoutCheckpoints > 0)
    Debug::LogWarning("Best runs in " + Quoted(file) + ": ignored the checkpoint times of " +
                      std::to_string(withoutCheckpoints) + " rows, which cannot be read");
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return std::unique_ptr<BestRunTable>(new BestRunTable(db, std::move(runs)));
}

// The pointer leads into runs_. No entry is ever erased, but a faster run offered for the same
// pair overwrites what it points to.
const BestRun* BestRunTable::Find(int level, int vehicle) const {
  const auto found = runs_.find({level, vehicle});
  return found == runs_.end() ? nullptr : &found->second;
}

// Keys sort by level, then vehicle, so a level's runs lie together, from the smallest possible
// vehicle on. For level 3 the walk starts at the first key not below {3, INT_MIN} and stops at the
// first key of another level.
std::optional<float> BestRunTable::BestTime(int level) const {
  std::optional<float> best;
  for (auto it = runs_.lower_bound({level, INT_MIN}); it != runs_.end() && it->first.first == level; ++it)
    if (!best || it->second.time < *best) best = it->second.time;
  return best;
}

// A tie keeps the old run: against a kept 61.5, another 61.5 is refused and 61.4 is taken. Zero,
// negative, infinite and NaN times are refused first, which matches what Open accepts when it
// reads rows back.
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
  // A passive checkpoint copies what it can without waiting for other connections; whatever is
  // left stays in the log, still committed.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// Needs a non-null db_. The first error is kept in failure and stops the remaining steps; dirty_
// is cleared only after COMMIT succeeds, so a failed batch is tried again whole.
void BestRunTable::Commit() {
  std::string failure;
  if (!Exec(db_, "BEGIN IMMEDIATE")) {
    failure = sqlite3_errmsg(db_);
  } else {
    SqliteStatement upsert(db_,
                           "INSERT OR REPLACE INTO best_runs (level, vehicle, time, path, checkpoints) "
                           "VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!upsert.Valid()) failure = sqlite3_errmsg(db_);
    for (const Key& key : dirty_) {
      if (!failure.empty()) break;
      // Only the key was noted, so a pair improved twice before a commit is written once, with its
      // latest run.
      const BestRun& run = runs_.at(key);
      const std::string blob = run.path.Encode();
      const std::string checkpoints = EncodeCheckpointTimes(run.checkpoints);
      sqlite3_stmt* s = upsert.Get();
      int code = sqlite3_bind_int(s, 1, key.first);
      if (code == SQLITE_OK) code = sqlite3_bind_int(s, 2, key.second);
      if (code == SQLITE_OK) code = sqlite3_bind_double(s, 3, run.time);
      if (code == SQLITE_OK)
        code = sqlite3_bind_blob(s, 4, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
      if (code == SQLITE_OK)
        code = sqlite3_bind_blob(s, 5, checkpoints.data(), static_cast<int>(checkpoints.size()),
                                 SQLITE_TRANSIENT);
      if (code != SQLITE_OK || upsert.Run() != SQLITE_DONE) failure = sqlite3_errmsg(db_);
    }
    // The statement is let go first, so no write is still in progress when the transaction ends.
    upsert = {};
    if (failure.empty() && !Exec(db_, "COMMIT")) failure = sqlite3_errmsg(db_);
    if (!failure.empty()) Exec(db_, "ROLLBACK");
  }
  if (!failure.empty()) {
    // Warns at the first failure of a streak only; otherwise a lasting fault would log a line
    // every frame.
    if (!failing_) Debug::LogWarning("Best run write failed (" + failure + "); it will be retried");
    failing_ = true;
    return;
  }
  failing_ = false;
  dirty_.clear();
}

}  // namespace engine
