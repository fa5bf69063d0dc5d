#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Result.h"
#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreOptions.h"
#include "platform/store/StoreValue.h"

struct sqlite3;

namespace engine {

// The SQLite file behind a key-value store: one table of (key, kind, value) rows.
class StoreFile {
 public:
  enum class Problem {
    None,
    Corrupt,      // its content is refused (not a database, damaged, a format SQLite cannot
                  // read, or not ours): the file must be moved aside
    Unavailable,  // cannot be opened for a reason outside the file (permissions, a folder, no
                  // space, locked, I/O): the file is left alone
  };

  struct Opened {
    std::unique_ptr<StoreFile> file;  // set exactly when problem is None
    StoreMap values;
    std::size_t skippedRows = 0;  // rows whose value does not fit their kind
    Problem problem = Problem::None;
    std::string reason;
  };

  // Opens or creates the file, checks it and reads every row.
  static Opened Open(const std::filesystem::path& path, Synchronous synchronous);

  ~StoreFile();
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  using Entry = std::pair<std::string_view, const StoreValue*>;
  // More writes to the same file's other tables, made inside the entries' transaction; a failure
  // undoes the whole transaction.
  using Alongside = std::function<Status(sqlite3*)>;
  // Writes all entries (and `alongside`) in one transaction: all of them or, on failure, none.
  Status Write(const std::vector<Entry>& entries, const Alongside& alongside = {});
  // Copies committed writes from the write-ahead log into the database file and syncs both.
  void Checkpoint();

 private:
  explicit StoreFile(sqlite3* db);
  Status Prepare();
  Status Bind(std::string_view key, const StoreValue& value);

  sqlite3* db_;
  SqliteStatement begin_;
  SqliteStatement commit_;
  SqliteStatement rollback_;
  SqliteStatement upsert_;
};

}  // namespace engine
