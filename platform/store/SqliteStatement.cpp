/*
 * Owns one prepared SQLite statement and finalizes it once, whether it is destroyed or assigned
 * over; a move leaves the source null. After a failed prepare the handle is null too, and then
 * Step reports misuse and Reset does nothing. Callers that use Step directly must call Reset
 * before binding again, which Run does itself.
 */
#include "platform/store/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
  prepareCode_ = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &statement_, nullptr);
  if (prepareCode_ != SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), prepareCode_(other.prepareCode_) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
    prepareCode_ = other.prepareCode_;
  }
  return *this;
}

int SqliteStatement::Step() { return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE; }

int SqliteStatement::Run() {
  int code = Step();
  while (code == SQLITE_ROW) code = Step();
  Reset();
  return code;
}

void SqliteStatement::Reset() {
  if (!statement_) return;
  sqlite3_reset(statement_);
  // A reset alone keeps the bound values, including pointers to text that was bound without a
  // copy.
  sqlite3_clear_bindings(statement_);
}

}  // namespace engine
