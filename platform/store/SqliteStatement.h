#pragma once
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A prepared statement that finalizes itself. Parameters are always bound, never spliced into SQL.
class SqliteStatement {
 public:
  SqliteStatement() = default;
  // Prepares `sql` on `db`; Valid() tells whether that worked, and ResultCode() why not.
  SqliteStatement(sqlite3* db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool Valid() const { return statement_ != nullptr; }
  int ResultCode() const { return prepareCode_; }
  sqlite3_stmt* Get() const { return statement_; }

  // Steps once. Returns the SQLite result code (SQLITE_ROW, SQLITE_DONE or an error).
  int Step();
  // Steps to completion, then resets and clears the bindings so the statement can run again.
  int Run();
  void Reset();

 private:
  sqlite3_stmt* statement_ = nullptr;
  int prepareCode_ = 0;
};

}  // namespace engine
