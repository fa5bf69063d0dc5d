#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "platform/store/RunPath.h"

struct sqlite3;

namespace engine {

// The best completed run of each level and vehicle, in the table "best_runs" of the player's store
// file, beside the key-value table (which it never touches), with the times it passed each
// checkpoint. Every run lives in memory, so reads
// never touch the disk; a new best is written by EndFrame, at the end of the frame that offered
// it, in one transaction. Main thread only.
//
// When the file cannot be used, the runs are kept in memory for the run (logged); no operation fails.
class BestRunTable {
 public:
  // Opens `file` (the key-value store must have opened it first: this never sets a file aside),
  // adds the table when the file has none yet (and the checkpoint times' column to a table from
  // before them, keeping its rows) and reads every row. Rows this code cannot read are skipped and
  // logged. A best_runs table of another layout (types, NOT NULLs or key) is renamed to
  // best_runs_other_layout (then _2, _3, ...), rows and all, and a new one made; logged.
  static std::unique_ptr<BestRunTable> Open(const std::filesystem::path& file);
  static std::unique_ptr<BestRunTable> InMemory();

  // Commits what is pending.
  ~BestRunTable();
  BestRunTable(const BestRunTable&) = delete;
  BestRunTable& operator=(const BestRunTable&) = delete;

  const BestRun* Find(int level, int vehicle) const;
  // The fastest time kept for `level` in any vehicle; nothing when no run of it is kept.
  std::optional<float> BestTime(int level) const;
  // Keeps `run` when it is the first of its level and vehicle or faster than the one kept.
  // Returns whether it was kept.
  bool Offer(int level, int vehicle, BestRun run);

  // The frame loop's end: commits the runs kept this frame (failures are retried next frame).
  void EndFrame();
  // On pause and quit: commits and copies the log into the file.
  void Flush();

  bool IsPersistent() const { return db_ != nullptr; }
  std::size_t PendingWrites() const { return dirty_.size(); }

 private:
  using Key = std::pair<int, int>;
  BestRunTable(sqlite3* db, std::map<Key, BestRun> runs);
  void Commit();

  sqlite3* db_;
  std::map<Key, BestRun> runs_;
  std::set<Key> dirty_;
  bool failing_ = false;
};

}  // namespace engine
