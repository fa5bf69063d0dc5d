#include "platform/store/StoreFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <system_error>

namespace engine {
namespace {

// A second game process may hold a lock for a moment; wait for it rather than fail. Opening may
// wait for the other process to recover the file; a commit, which runs inside a frame, waits
// less and is retried at the next frame end when it times out.
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kWriteBusyTimeoutMs = 250;

enum Kind : int { kInteger = 0, kFloat = 1, kText = 2 };

StoreFile::Opened Refused(StoreFile::Problem problem, std::string reason) {
  StoreFile::Opened out;
  out.problem = problem;
  out.reason = std::move(reason);
  return out;
}

// Only a reason outside the file keeps it in place: permissions, a folder that cannot be used,
// a full disk, an I/O fault, another process's lock, memory. Whatever else SQLite refuses (not a
// database, damaged, a schema format or version it cannot read) lies in the file's content,
// which would be refused again on every start.
StoreFile::Problem Classify(int code) {
  switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_NOLFS:
    case SQLITE_AUTH:
    case SQLITE_INTERRUPT: return StoreFile::Problem::Unavailable;
    default: return StoreFile::Problem::Corrupt;
  }
}

StoreFile::Opened SqliteFailure(sqlite3* db, int code) {
  return Refused(Classify(code), db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

struct TextResult {
  int code;
  std::string text;
};

// Runs a statement and returns the first column of its first row.
TextResult QueryText(sqlite3* db, std::string_view sql) {
  SqliteStatement statement(db, sql);
  if (!statement.Valid()) return {statement.ResultCode(), {}};
  const int code = statement.Step();
  if (code != SQLITE_ROW) return {code == SQLITE_DONE ? SQLITE_OK : code, {}};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.Get(), 0));
  return {SQLITE_OK, text ? text : ""};
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

std::optional<StoreValue> ReadValue(sqlite3_stmt* statement) {
  const auto kind = sqlite3_column_int64(statement, 1);
  const int type = sqlite3_column_type(statement, 2);
  switch (kind) {
    case kInteger: {
      if (type != SQLITE_INTEGER) return std::nullopt;
      const auto value = sqlite3_column_int64(statement, 2);
      if (value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
      return StoreValue(static_cast<std::int32_t>(value));
    }
    case kFloat:
      // SQLite stores a NaN as NULL.
      if (type == SQLITE_NULL) return StoreValue(std::numeric_limits<float>::quiet_NaN());
      if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
      return StoreValue(static_cast<float>(sqlite3_column_double(statement, 2)));
    case kText:
      if (type != SQLITE_TEXT) return std::nullopt;
      return StoreValue(ColumnText(statement, 2));
    default: return std::nullopt;
  }
}

// Tells a file that cannot be an SQLite database before SQLite opens it: SQLite would otherwise
// delete or rewrite the -wal and -journal files next to it, which belong to the file set aside.
bool LooksLikeADatabase(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size == 0) return true;  // missing or empty: SQLite makes a new database of it
  constexpr std::string_view kMagic{"SQLite format 3\0", 16};
  constexpr std::uintmax_t kHeaderSize = 100;
  char header[16] = {};
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return true;  // unreadable is not broken: SQLite reports it as unavailable
  in.read(header, sizeof header);
  return size >= kHeaderSize && in && std::string_view(header, sizeof header) == kMagic;
}

bool WritableByUs(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// The table must be exactly ours: key (the primary key), kind and value.
bool HasOurColumns(sqlite3* db) {
  SqliteStatement info(db, "PRAGMA table_info(prefs)");
  if (!info.Valid()) return false;
  std::vector<std::pair<std::string, int>> columns;
  while (info.Step() == SQLITE_ROW)
    columns.emplace_back(ColumnText(info.Get(), 1), sqlite3_column_int(info.Get(), 5));
  const std::vector<std::pair<std::string, int>> expected{{"key", 1}, {"kind", 0}, {"value", 0}};
  return columns == expected;
}

}  // namespace

StoreFile::StoreFile(sqlite3* db) : db_(db) {}

StoreFile::~StoreFile() {
  upsert_ = {};
  rollback_ = {};
  commit_ = {};
  begin_ = {};
  sqlite3_close_v2(db_);
}

StoreFile::Opened StoreFile::Open(const std::filesystem::path& path, Synchronous synchronous) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    return Refused(Problem::Corrupt, "a folder is in its place");

  if (!LooksLikeADatabase(path)) return Refused(Problem::Corrupt, "not a database");

  sqlite3* db = nullptr;
  const int openCode = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (openCode != SQLITE_OK) {
    auto failure = SqliteFailure(db, openCode);
    sqlite3_close_v2(db);
    return failure;
  }
  std::unique_ptr<StoreFile> file(new StoreFile(db));
  // Until the file has passed its checks, closing must leave the file and its log as they are.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);

  // Check the file before anything writes to it, so that a damaged file is set aside as it was found.
  const auto check = QueryText(db, "PRAGMA quick_check");
  if (check.code != SQLITE_OK) return SqliteFailure(db, check.code);
  if (check.text != "ok") return Refused(Problem::Corrupt, "damaged: " + check.text);
  if (sqlite3_db_readonly(db, "main") == 1) {
    // SQLite opens a file read-only when it may not write it, and when a newer SQLite wrote it
    // (a write version it does not know); only the first is a reason outside the file.
    if (!WritableByUs(path)) return Refused(Problem::Unavailable, "the file is read-only");
    return Refused(Problem::Corrupt, "SQLite can only read it (written in a newer file format)");
  }

  const auto ours =
      QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'");
  if (ours.code != SQLITE_OK) return SqliteFailure(db, ours.code);
  if (ours.text == "0") {
    // The best-runs and upgrades tables live beside ours in the same file.
    const auto others = QueryText(
        db, "SELECT count(*) FROM sqlite_schema WHERE tbl_name NOT IN ('best_runs', 'vehicle_upgrades')");
    if (others.code != SQLITE_OK) return SqliteFailure(db, others.code);
    if (others.text != "0") return Refused(Problem::Corrupt, "a database of other tables");
  } else if (!HasOurColumns(db)) {
    return Refused(Problem::Corrupt, "a table of another layout");
  }

  // The write-ahead log lets a reader of another process go on while this one commits, and a commit
  // appends to the log instead of rewriting pages.
  const auto mode = QueryText(db, "PRAGMA journal_mode = WAL");
  if (mode.code != SQLITE_OK) return SqliteFailure(db, mode.code);
  const auto sync = QueryText(
      db, synchronous == Synchronous::Full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
  if (sync.code != SQLITE_OK) return SqliteFailure(db, sync.code);
  const auto create = QueryText(db,
                                "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind "
                                "INTEGER NOT NULL, value) WITHOUT ROWID");
  if (create.code != SQLITE_OK) return SqliteFailure(db, create.code);

  if (Status prepared = file->Prepare(); !prepared) return Refused(Problem::Unavailable, prepared.error());

  Opened out;
  SqliteStatement rows(db, "SELECT key, kind, value FROM prefs");
  if (!rows.Valid()) return SqliteFailure(db, rows.ResultCode());
  int code;
  while ((code = rows.Step()) == SQLITE_ROW) {
    if (auto value = ReadValue(rows.Get()))
      out.values.insert_or_assign(ColumnText(rows.Get(), 0), std::move(*value));
    else
      ++out.skippedRows;
  }
  if (code != SQLITE_DONE) return SqliteFailure(db, code);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_timeout(db, kWriteBusyTimeoutMs);
  out.file = std::move(file);
  return out;
}

Status StoreFile::Prepare() {
  begin_ = SqliteStatement(db_, "BEGIN IMMEDIATE");
  commit_ = SqliteStatement(db_, "COMMIT");
  rollback_ = SqliteStatement(db_, "ROLLBACK");
  upsert_ = SqliteStatement(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
  if (begin_.Valid() && commit_.Valid() && rollback_.Valid() && upsert_.Valid()) return {};
  return Fail(sqlite3_errmsg(db_));
}

Status StoreFile::Bind(std::string_view key, const StoreValue& value) {
  sqlite3_stmt* s = upsert_.Get();
  int code = sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (code == SQLITE_OK) code = sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
  if (code == SQLITE_OK) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      code = sqlite3_bind_int(s, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      code = std::isnan(*f) ? sqlite3_bind_null(s, 3) : sqlite3_bind_double(s, 3, *f);
    } else {
      const auto& text = std::get<std::string>(value);
      code = sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
  }
  if (code == SQLITE_OK) return {};
  return Fail(sqlite3_errstr(code));
}

Status StoreFile::Write(const std::vector<Entry>& entries, const Alongside& alongside) {
  if (entries.empty() && !alongside) return {};
  if (begin_.Run() != SQLITE_DONE) return Fail(sqlite3_errmsg(db_));
  for (const auto& [key, value] : entries) {
    Status written = Bind(key, *value);
    if (written && upsert_.Run() != SQLITE_DONE) written = Fail(sqlite3_errmsg(db_));
    if (!written) {
      upsert_.Reset();
      rollback_.Run();
      return written;
    }
  }
  if (alongside) {
    if (Status written = alongside(db_); !written) {
      rollback_.Run();
      return written;
    }
  }
  if (commit_.Run() != SQLITE_DONE) {
    Status failure = Fail(sqlite3_errmsg(db_));
    rollback_.Run();
    return failure;
  }
  return {};
}

void StoreFile::Checkpoint() {
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace engine
