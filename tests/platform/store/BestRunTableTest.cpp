/*
 * Checks that best runs kept in SQLite survive restarts, upgrades and damaged rows, and that the
 * byte forms of paths and checkpoint times reject malformed input. Most table tests follow one
 * route: build a file as an earlier game would have left it, open a table on it in an inner block,
 * offer runs, let the block close the table, then reopen the file and look again. Separate raw
 * SQLite connections count rows or plant foreign tables, so the results don't rest on the table's
 * own view of itself. Order matters throughout: a run reaches the file at EndFrame or when the
 * table is destroyed, not at Offer.
 */
#include "platform/store/BestRunTable.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerStore.h"
#include "platform/store/ScopedPlayerStore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

RunPath StraightPath(int samples, float speed) {
  RunPath path;
  // Each sample moves along x by speed times the interval and turns 10 degrees about y, so a
  // sample's expected place and rotation follow from its index alone. The tests below use this to
  // work out values by hand.
  for (int i = 0; i < samples; ++i)
    path.samples.push_back({{speed * path.interval * static_cast<float>(i), 1.5f, -2.0f},
                            Quaternion::Euler({0, 10.0f * static_cast<float>(i), 0})});
  return path;
}

// The file as an earlier game left it: the key-value table only.
std::filesystem::path OldStoreFile(const TempFolder& folder) {
  const auto file = folder / kPlayerStoreFileName;
  // The store is local, so it is closed by the time the path is returned and callers open a file
  // nobody else holds. The three keys set here are the 3 rows that later counts of prefs expect.
  auto store = KeyValueStore::Open(file);
  store->SetInt("Coins", 1200);
  store->SetString("Name", "dune");
  store->SetFloat("Volume", 0.5f);
  return file;
}

// Reads through a connection of its own, so it sees only what has been committed to the file, not
// what a table still holds in memory. A query that fails, for instance because the table is
// missing, gives -1, which keeps "no such table" apart from "no rows".
int CountRows(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  int count = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    count = sqlite3_column_int(s, 0);
  // The statement has to be finalized first, because sqlite3_close refuses a connection that still
  // has one. Both calls accept null, so a failed prepare needs no branch of its own.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return count;
}

TEST(BestRunTableTest, ARunIsStoredAtTheFrameEndAndSurvivesARestart) {
  TempFolder folder;
  const auto file = OldStoreFile(folder);
  {
    auto runs = BestRunTable::Open(file);
    ASSERT_TRUE(runs->IsPersistent());
    EXPECT_TRUE(runs->Offer(3, 2, {41.5f, StraightPath(40, 12.0f), {12.25f, 30.5f}}));
    EXPECT_TRUE(runs->Offer(4, 2, {20.0f, StraightPath(3, 1.0f), {}}));
    // Expecting 0 and not -1 also shows that opening the file has already created the table; only
    // the rows wait for EndFrame.
    EXPECT_EQ(CountRows(file, "SELECT count(*) FROM best_runs"), 0) << "written before the frame ended";
    runs->EndFrame();
    EXPECT_EQ(runs->PendingWrites(), 0u);
    EXPECT_EQ(CountRows(file, "SELECT count(*) FROM best_runs"), 2);
  }
  auto reopened = BestRunTable::Open(file);
  const BestRun* run = reopened->Find(3, 2);
  ASSERT_NE(run, nullptr);
  EXPECT_FLOAT_EQ(run->time, 41.5f);
  ASSERT_EQ(run->path.samples.size(), 40u);
  // Sample 39 lies at 12 * 0.25 * 39 = 117 along x, with 0.25 as the path's interval.
  EXPECT_TRUE(ApproximatelyEqual(run->path.samples[39].position, {117.0f, 1.5f, -2.0f}));
  EXPECT_EQ(run->checkpoints, (std::vector<float>{12.25f, 30.5f}));
  ASSERT_NE(reopened->Find(4, 2), nullptr);
  EXPECT_TRUE(reopened->Find(4, 2)->checkpoints.empty());
  // Level and vehicle together form the key: neither the same level with another vehicle nor the
  // same vehicle on another level finds the run.
  EXPECT_EQ(reopened->Find(3, 1), nullptr);
  EXPECT_EQ(reopened->Find(2, 2), nullptr);
}

TEST(BestRunTableTest, OnlyAFasterRunReplacesTheBest) {
  struct Case {
    float time;
    bool kept;
  };
  // All are offered against a stored time of 40. An equal time doesn't replace it, and zero or
  // negative times are refused although they are smaller, so only 39.9 gets in.
  const Case cases[] = {{50.0f, false}, {40.0f, false}, {39.9f, true}, {0.0f, false}, {-3.0f, false}};
  for (const Case& c : cases) {
    TempFolder folder;
    const auto file = OldStoreFile(folder);
    {
      auto runs = BestRunTable::Open(file);
      runs->Offer(1, 1, {40.0f, StraightPath(5, 1.0f), {}});
      runs->EndFrame();
      // No EndFrame follows, so the 39.9 case reaches the file only because closing the table
      // writes what is pending.
      EXPECT_EQ(runs->Offer(1, 1, {c.time, StraightPath(7, 2.0f), {}}), c.kept) << c.time;
    }
    auto reopened = BestRunTable::Open(file);
    ASSERT_NE(reopened->Find(1, 1), nullptr);
    EXPECT_FLOAT_EQ(reopened->Find(1, 1)->time, c.kept ? c.time : 40.0f);
    // The two paths have 7 and 5 samples so that the count tells which run's path was kept, not
    // just which time.
    EXPECT_EQ(reopened->Find(1, 1)->path.samples.size(), c.kept ? 7u : 5u);
  }
}

TEST(BestRunTableTest, AStoreFromBeforeGainsTheTableAndKeepsEveryKey) {
  TempFolder folder;
  const auto file = OldStoreFile(folder);
  // Asks the schema and not the table, since a count on a missing table would give -1 and couldn't
  // be told from other failures.
  EXPECT_EQ(CountRows(file, "SELECT count(*) FROM sqlite_schema WHERE name = 'best_runs'"), 0);
  {
    ScopedPlayerStore scope;
    KeyValueStore& store = OpenPlayerStore(folder.Path());
    EXPECT_TRUE(PlayerBestRuns().IsPersistent());
    EXPECT_EQ(store.GetInt("Coins"), 1200);
    EXPECT_EQ(store.GetString("Name"), "dune");
    EXPECT_FLOAT_EQ(store.GetFloat("Volume"), 0.5f);
    PlayerBestRuns().Offer(1, 1, {30.0f, StraightPath(3, 1.0f), {}});
  }
  EXPECT_EQ(CountRows(file, "SELECT count(*) FROM sqlite_schema WHERE name = 'best_runs'"), 1);
  EXPECT_EQ(CountRows(file, "SELECT count(*) FROM prefs"), 3);
  // The key-value store still takes the file as its own, with the new table beside its own.
  LogCapture log;
  auto store = KeyValueStore::Open(file);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->GetInt("Coins"), 1200);
  EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
}

// The table as the game kept it before runs had checkpoint times: no checkpoints column.
TEST(BestRunTableTest, ATableFromBeforeCheckpointTimesGainsTheColumnAndKeepsItsRows) {
  TempFolder folder;
  const auto file = OldStoreFile(folder);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE best_runs (level INTEGER NOT NULL, vehicle INTEGER NOT NULL, "
                     "time REAL NOT NULL, path BLOB NOT NULL, PRIMARY KEY (level, vehicle)) WITHOUT ROWID",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    const std::string path = StraightPath(6, 3.0f).Encode();
    sqlite3_stmt* insert = nullptr;
    // The values go in by position into the four columns created above, with the vehicle fixed at
    // 1.
    sqlite3_prepare_v2(db, "INSERT INTO best_runs VALUES (?1, 1, ?2, ?3)", -1, &insert, nullptr);
    for (const auto& [level, time] : {std::pair{1, 35.5}, std::pair{2, 48.0}}) {
      sqlite3_bind_int(insert, 1, level);
      sqlite3_bind_double(insert, 2, time);
      sqlite3_bind_blob(insert, 3, path.data(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
      ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
      // SQLite refuses new bindings on a statement that has been stepped until it is reset, so the
      // second row depends on this.
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }
  {
    LogCapture log;
    auto runs = BestRunTable::Open(file);
    ASSERT_TRUE(runs->IsPersistent());
    // Adding the column is an expected upgrade and logs nothing, unlike the renaming of a foreign
    // layout. The message is built only on failure, when there is at least one line, so front() is
    // never reached on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
    EXPECT_EQ(
        CountRows(file, "SELECT count(*) FROM pragma_table_info('best_runs') WHERE name = 'checkpoints'"), 1);
    for (int level : {1, 2}) {
      ASSERT_NE(runs->Find(level, 1), nullptr) << level;
      EXPECT_EQ(runs->Find(level, 1)->path.samples.size(), 6u);
      EXPECT_TRUE(runs->Find(level, 1)->checkpoints.empty()) << "an old row has no splits";
    }
    EXPECT_FLOAT_EQ(runs->Find(2, 1)->time, 48.0f);
    // 30.0 beats the 35.5 planted for level 1, so the upgraded table takes a run with checkpoints
    // over an old row. Level 2 isn't offered anything and must still read 48.0 after reopening.
    EXPECT_TRUE(runs->Offer(1, 1, {30.0f, StraightPath(4, 3.0f), {9.0f, 21.5f}}));
  }
  auto reopened = BestRunTable::Open(file);
  EXPECT_EQ(reopened->Find(1, 1)->checkpoints, (std::vector<float>{9.0f, 21.5f}));
  EXPECT_FLOAT_EQ(reopened->Find(2, 1)->time, 48.0f);
  EXPECT_EQ(CountRows(file, "SELECT count(*) FROM prefs"), 3);
}

// Returns void because ASSERT macros need that. sqlite3_exec runs every statement in the string,
// so one call can create a table and fill it.
void RunSql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Tables named best_runs that this code did not make. Each holds one row.
TEST(BestRunTableTest, ATableOfAnotherLayoutIsRenamedAsideAndTheNextBestRunSurvivesRestarts) {
  // Each layout breaks the expected one in its own way: types, key, a missing column, an extra
  // required column, or the type of time. The planted rows use level 7, which the test never
  // offers, so they can be recognised after the renaming.
  const std::pair<const char*, const char*> layouts[] = {
      {"untyped columns, no key",
       "CREATE TABLE best_runs (level, vehicle, time, path, checkpoints);"
       "INSERT INTO best_runs VALUES (7, 1, 5.0, x'00', NULL)"},
      {"key on the level alone",
       "CREATE TABLE best_runs (level INTEGER NOT NULL PRIMARY KEY, vehicle INTEGER NOT NULL, time REAL NOT "
       "NULL, path BLOB NOT NULL, checkpoints BLOB); INSERT INTO best_runs VALUES (7, 1, 5.0, x'00', NULL)"},
      {"no path column",
       "CREATE TABLE best_runs (level INTEGER NOT NULL, vehicle INTEGER NOT NULL, time REAL NOT NULL, "
       "PRIMARY KEY (level, vehicle)); INSERT INTO best_runs VALUES (7, 1, 5.0)"},
      {"a column of its own that may not be empty",
       "CREATE TABLE best_runs (level INTEGER NOT NULL, vehicle INTEGER NOT NULL, time REAL NOT NULL, path BLOB "
       "NOT NULL, owner TEXT NOT NULL, PRIMARY KEY (level, vehicle));"
       "INSERT INTO best_runs VALUES (7, 1, 5.0, x'00', 'someone')"},
      {"time as text",
       "CREATE TABLE best_runs (level INTEGER NOT NULL, vehicle INTEGER NOT NULL, time TEXT NOT NULL, path BLOB "
       "NOT NULL, PRIMARY KEY (level, vehicle)); INSERT INTO best_runs VALUES (7, 1, '5.0', x'00')"},
  };
  for (const auto& [label, sql] : layouts) {
    SCOPED_TRACE(label);
    TempFolder folder;
    const auto file = OldStoreFile(folder);
    RunSql(file, sql);
    {
      LogCapture log;
      auto runs = BestRunTable::Open(file);
      ASSERT_TRUE(runs->IsPersistent());
      // This check can fail with nothing logged, so the message tests for an empty log before
      // taking the first line.
      EXPECT_TRUE(log.Contains("the table best_runs has another layout; renamed it to best_runs_other_layout"))
          << (log.Lines().empty() ? "" : log.Texts().front());
      EXPECT_TRUE(runs->Offer(1, 1, {30.0f, StraightPath(3, 1.0f), {2.0f}}));
      runs->EndFrame();
    }
    // Opening twice shows that the newly made table is recognised as the right layout: a silent
    // log means it wasn't renamed aside in its turn.
    for (int restart = 0; restart < 2; ++restart) {
      LogCapture log;
      auto runs = BestRunTable::Open(file);
      EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
      ASSERT_NE(runs->Find(1, 1), nullptr);
      EXPECT_FLOAT_EQ(runs->Find(1, 1)->time, 30.0f);
      EXPECT_EQ(runs->Find(1, 1)->checkpoints, std::vector<float>{2.0f});
      EXPECT_FALSE(runs->Offer(1, 1, {31.0f, StraightPath(3, 1.0f), {}}));  // one row, not a duplicate
    }
    EXPECT_EQ(CountRows(file, "SELECT count(*) FROM best_runs"), 1);
    EXPECT_EQ(CountRows(file, "SELECT count(*) FROM best_runs_other_layout WHERE level = 7"), 1);  // kept
    EXPECT_EQ(CountRows(file, "SELECT count(*) FROM prefs"), 3);
    auto store = KeyValueStore::Open(file);
    EXPECT_EQ(store->GetInt("Coins"), 1200);
  }
}

TEST(BestRunTableTest, ASecondTableOfAnotherLayoutTakesTheNextFreeName) {
  TempFolder folder;
  const auto file = OldStoreFile(folder);
  // Both the wanted name and the first fallback are taken, so the renaming has to go on to the
  // suffix _2. The column b then proves that the older table was left as it was.
  RunSql(file, "CREATE TABLE best_runs (a); CREATE TABLE best_runs_other_layout (b)");
  LogCapture log;
  auto runs = BestRunTable::Open(file);
  EXPECT_TRUE(runs->IsPersistent());
  EXPECT_TRUE(log.Contains("renamed it to best_runs_other_layout_2"));
  EXPECT_EQ(CountRows(file, "SELECT count(*) FROM pragma_table_info('best_runs_other_layout') WHERE name = 'b'"), 1);
}

TEST(BestRunTableTest, TheBestTimeOfALevelIsTheFastestInAnyVehicle) {
  auto runs = BestRunTable::InMemory();
  runs->Offer(1, 1, {40.0f, StraightPath(2, 1.0f), {}});
  runs->Offer(1, 4, {33.5f, StraightPath(2, 1.0f), {}});
  runs->Offer(1, 7, {51.0f, StraightPath(2, 1.0f), {}});
  runs->Offer(2, 1, {20.0f, StraightPath(2, 1.0f), {}});
  // The fastest time of all belongs to level 0, so a search that ignored the level would return
  // 10.0 for level 1 instead of 33.5.
  runs->Offer(0, 1, {10.0f, StraightPath(2, 1.0f), {}});
  EXPECT_EQ(runs->BestTime(1), 33.5f);
  EXPECT_EQ(runs->BestTime(2), 20.0f);
  EXPECT_EQ(runs->BestTime(3), std::nullopt);
}

TEST(BestRunTableTest, UnreadableRowsAreSkippedAndTheRestKept) {
  TempFolder folder;
  const auto file = OldStoreFile(folder);
  {
    auto runs = BestRunTable::Open(file);
    runs->Offer(1, 1, {30.0f, StraightPath(3, 1.0f), {}});
  }
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  // Level 2 has a path too short to decode, and level 3 has text as its time, which SQLite stores
  // even in a REAL column. Level 4 borrows the good path of level 1 and spoils only its
  // checkpoints, so it is counted apart from the 2 skipped rows.
  ASSERT_EQ(
      sqlite3_exec(db,
                   "INSERT INTO best_runs (level, vehicle, time, path) VALUES (2, 1, 20.0, x'00010203');"
                   "INSERT INTO best_runs (level, vehicle, time, path) VALUES (3, 1, 'fast', x'00');"
                   "INSERT INTO best_runs SELECT 4, 1, 25.0, path, x'010203' FROM best_runs WHERE level = 1;",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  LogCapture log;
  auto runs = BestRunTable::Open(file);
  EXPECT_NE(runs->Find(1, 1), nullptr);
  EXPECT_EQ(runs->Find(2, 1), nullptr);
  EXPECT_EQ(runs->Find(3, 1), nullptr);
  EXPECT_TRUE(log.Contains("ignored 2 unreadable rows"));
  // Checkpoint times that cannot be read cost the run its splits only.
  ASSERT_NE(runs->Find(4, 1), nullptr);
  EXPECT_FLOAT_EQ(runs->Find(4, 1)->time, 25.0f);
  EXPECT_TRUE(runs->Find(4, 1)->checkpoints.empty());
  EXPECT_TRUE(log.Contains("ignored the checkpoint times of 1 rows"));
}

TEST(RunPathTest, TheStoredPathReplaysItsSamplesWithinATolerance) {
  const RunPath path = StraightPath(20, 8.0f);
  const auto decoded = RunPath::Decode(path.Encode());
  ASSERT_TRUE(decoded);
  // 12 fixed bytes plus 20 for each of the 20 samples, 412 in all. A change to this size means
  // files already stored no longer match the format.
  EXPECT_EQ(path.Encode().size(), 12u + 20u * 20u);
  for (std::size_t i = 0; i < path.samples.size(); ++i) {
    const auto at = decoded->At(path.interval * static_cast<float>(i));
    ASSERT_TRUE(at);
    EXPECT_TRUE(ApproximatelyEqual(at->position, path.samples[i].position, 1e-3f)) << i;
    EXPECT_TRUE(SameRotation(at->rotation, path.samples[i].rotation, 1e-3f)) << i;
  }
  // Between samples, halfway along and halfway round; before the start and after the end, held.
  const auto half = decoded->At(path.interval * 4.5f);
  // Time 4.5 intervals falls midway between sample 4 at x = 8, turned 40 degrees, and sample 5 at
  // x = 10, turned 50, which gives x = 9 and 45 degrees.
  EXPECT_TRUE(ApproximatelyEqual(half->position, {8.0f * path.interval * 4.5f, 1.5f, -2.0f}, 1e-3f));
  EXPECT_TRUE(SameRotation(half->rotation, Quaternion::Euler({0, 45.0f, 0}), 1e-3f));
  EXPECT_TRUE(ApproximatelyEqual(decoded->At(-1.0f)->position, path.samples.front().position, 1e-3f));
  // The last sample is at 19 * 0.25 = 4.75, so 1000 is far beyond the end and must hold the last
  // position, not extrapolate.
  EXPECT_TRUE(ApproximatelyEqual(decoded->At(1000.0f)->position, path.samples.back().position, 1e-3f));
  // A path without samples has no position to hold, so it yields no value at all.
  EXPECT_FALSE(RunPath{}.At(1.0f));
}

TEST(RunPathTest, BytesThatAreNotAPathAreRefused) {
  std::string good = StraightPath(3, 1.0f).Encode();
  std::string wrongInterval = good;
  wrongInterval[4] = wrongInterval[5] = wrongInterval[6] = wrongInterval[7] = 0;
  // The cases include a bare tag, one byte too few, one too many, a wrong first letter and an
  // interval of zero. The length must therefore match exactly, not merely be long enough.
  for (const std::string& bytes : {std::string(), std::string("RUN1"), good.substr(0, good.size() - 1),
                                   good + "x", "XUN1" + good.substr(4), wrongInterval})
    EXPECT_FALSE(RunPath::Decode(bytes)) << bytes.size();
  // The undamaged bytes decode, so each refusal above comes from the damage done and not from the
  // base string.
  EXPECT_TRUE(RunPath::Decode(good));
}

TEST(CheckpointTimesTest, StoredTimesReadBackAndOthersAreRefused) {
  // The repeated 4.25 is deliberate: times may be equal but may not go down.
  const std::vector<float> times{4.25f, 4.25f, 17.5f, 61.0f};
  EXPECT_EQ(DecodeCheckpointTimes(EncodeCheckpointTimes(times)), times);
  EXPECT_EQ(DecodeCheckpointTimes(""), std::vector<float>{});
  const std::string good = EncodeCheckpointTimes(times);
  const float nan = std::nanf("");
  // The encoder writes bad lists without complaint, so the checks belong to decoding. NaN needs
  // its own case because every ordered comparison with it is false, and a test for falling times
  // alone could let it through.
  for (const std::string& bytes : {good.substr(0, 3), good + "x", EncodeCheckpointTimes({-1.0f, 2.0f}),
                                   EncodeCheckpointTimes({5.0f, 3.0f}), EncodeCheckpointTimes({1.0f, nan}),
                                   EncodeCheckpointTimes({1.0f, INFINITY})})
    EXPECT_FALSE(DecodeCheckpointTimes(bytes)) << bytes.size();
}

}  // namespace
}  // namespace engine
