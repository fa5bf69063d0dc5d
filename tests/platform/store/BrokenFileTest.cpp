/*
 * Hands the store files it cannot use and checks what opening them does. Each test builds its file
 * in a fresh TempFolder, opens it through KeyValueStore with a fixed clock, and lets the store
 * close before it looks at the disk. In the table-driven test the bad file must turn up unchanged
 * under a name made from the clock's time, while a new store takes over the old path. Later tests
 * cover what surrounds that move: sidecar files, names already taken, an empty file and a folder
 * that cannot be made.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using std::filesystem::path;

// 2024-05-06 07:08:09 UTC
const auto kWhen = std::chrono::sys_days{std::chrono::year{2024} / 5 / 6} + std::chrono::hours{7} +
                   std::chrono::minutes{8} + std::chrono::seconds{9};
// Spells out kWhen, 2024-05-06 07:08:09 giving 20240506-070809, so the two must change together.
constexpr const char* kAsideName = "player.db.broken-20240506-070809";

StoreOptions FixedClock() {
  StoreOptions options;
  options.now = [] { return std::chrono::system_clock::time_point(kWhen); };
  return options;
}

// A failed ASSERT here returns from this helper only; the test that called it carries on.
void RunSql(const path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// A real store of many pages, closed, so that the file holds everything.
std::string RealStoreBytes(const path& file) {
  {
    // The inner block closes the store before the file is read. 2000 values of 200 bytes come to
    // some 400 KB, so a cut at half the size falls well inside the data.
    auto store = KeyValueStore::Open(file);
    for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
  }
  return ReadBytes(file);
}

// A real store whose header byte `offset` is changed to `value`.
void StoreWithHeaderByte(const path& file, std::size_t offset, char value) {
  {
    auto store = KeyValueStore::Open(file);
    // Gives the file a key that the test can later find missing from the new store.
    store->SetInt("Coins", 9);
  }
  std::string bytes = ReadBytes(file);
  bytes[offset] = value;
  WriteBytes(file, bytes);
}

// `make` receives a path where nothing exists yet and leaves the broken file, or folder, there.
struct BrokenCase {
  const char* name;
  std::function<void(const path&)> make;
};

const BrokenCase kBrokenCases[] = {
    {"garbage", [](const path& f) { WriteBytes(f, std::string(5000, '#') + "not a database"); }},
    {"cut inside the header", [](const path& f) { WriteBytes(f, RealStoreBytes(f).substr(0, 50)); }},
    {"cut at a page boundary",
     [](const path& f) {
       const std::string bytes = RealStoreBytes(f);
       // Integer division rounds half the size down to whole 4096-byte pages: 121 pages are 495616
       // bytes, half is 247808, and 60 pages or 245760 bytes remain.
       WriteBytes(f, bytes.substr(0, bytes.size() / 2 / 4096 * 4096));
     }},
    {"cut mid-page",
     [](const path& f) {
       const std::string bytes = RealStoreBytes(f);
       // Half of a whole number of 4096-byte pages is a multiple of 2048, so the extra 123 bytes
       // keep the cut off a page boundary.
       WriteBytes(f, bytes.substr(0, bytes.size() / 2 + 123));
     }},
    {"pages overwritten",
     [](const path& f) {
       std::string bytes = RealStoreBytes(f);
       // Starts at the third page, so the file header stays intact and the damage lies deeper in.
       // Each replace swaps 64 bytes for 64, which leaves the file size unchanged.
       for (std::size_t i = 4096 * 2; i < bytes.size(); i += 4096) bytes.replace(i, 64, 64, '\x5a');
       WriteBytes(f, bytes);
     }},
    {"someone else's database",
     [](const path& f) { RunSql(f, "CREATE TABLE scores (x); INSERT INTO scores VALUES (1)"); }},
    {"our table name with another layout",
     [](const path& f) {
       // Two columns here, where the store's own prefs rows have three: key, kind and value.
       RunSql(f, "CREATE TABLE prefs (key TEXT, value); INSERT INTO prefs VALUES ('Coins', 9)");
     }},
    // What a newer SQLite may write: a schema format above 4, file format versions above 2.
    {"a schema format SQLite does not know", [](const path& f) { StoreWithHeaderByte(f, 47, 5); }},
    {"a read version SQLite does not know", [](const path& f) { StoreWithHeaderByte(f, 19, 3); }},
    {"a write version SQLite does not know", [](const path& f) { StoreWithHeaderByte(f, 18, 3); }},
    {"a page size that is no power of two", [](const path& f) { StoreWithHeaderByte(f, 16, 0x11); }},
    {"a folder in its place",
     [](const path& f) {
       std::filesystem::create_directories(f);
       WriteBytes(f / "inside.txt", "kept");
     }},
};

TEST(BrokenStoreFileTest, IsMovedAsideAndTheGameStartsWithDefaultsOnANewFile) {
  for (const auto& c : kBrokenCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const path file = folder / "player.db";
    c.make(file);
    // Asked before Open, because afterwards this path names the new store's file.
    const bool wasFolder = std::filesystem::is_directory(file);
    const std::string original = wasFolder ? "" : ReadBytes(file);
    {
      LogCapture log;
      auto store = KeyValueStore::Open(file, FixedClock());
      // Being an ASSERT, a failure here ends the whole test, and the cases after this one do not
      // run.
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_TRUE(log.Contains("could not be read"));
      EXPECT_TRUE(log.Contains(kAsideName));
      EXPECT_TRUE(store->IsPersistent());
      // Some cases had stored "Coins" and others "key1"; neither may show through in the new
      // store.
      EXPECT_FALSE(store->HasKey("Coins"));
      EXPECT_FALSE(store->HasKey("key1"));
      store->SetInt("Coins", 5);
    }
    const path aside = folder / kAsideName;
    if (wasFolder) {
      EXPECT_EQ(ReadBytes(aside / "inside.txt"), "kept");
    } else {
      EXPECT_EQ(ReadBytes(aside), original);  // kept as it was found
    }
    // The second open must be silent: the file left by the first is an ordinary store, and nothing
    // is moved again.
    LogCapture log;
    EXPECT_EQ(KeyValueStore::Open(file, FixedClock())->GetInt("Coins"), 5);
    EXPECT_TRUE(log.Lines().empty());
  }
}

// A game killed while it ran leaves its write-ahead log and its index beside the file. A file
// SQLite refuses to read goes aside with both, the log as it was, and a new store takes its place.
TEST(BrokenStoreFileTest, AnUnreadableSchemaFormatGoesAsideWithItsLogAndIndex) {
  TempFolder folder;
  const path file = folder / "player.db";
  {
    auto store = KeyValueStore::Open(file);
    store->SetInt("Coins", 9);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Closing the last connection normally copies the log into the file and deletes it. This switch
  // leaves both sidecar files behind, as a kill would.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // This commit stays in the log: the log carries 10 for "Coins" while the main file still holds
  // 9.
  ASSERT_EQ(
      sqlite3_exec(db, "INSERT OR REPLACE INTO prefs VALUES ('Coins', 0, 10)", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  ASSERT_TRUE(std::filesystem::exists(folder / "player.db-wal"));
  ASSERT_TRUE(std::filesystem::exists(folder / "player.db-shm"));
  std::string bytes = ReadBytes(file);
  // The same header byte as in the schema format case above, changed only after the connection has
  // closed.
  bytes[47] = 5;
  WriteBytes(file, bytes);
  const std::string log = ReadBytes(folder / "player.db-wal");

  {
    LogCapture capture;
    auto store = KeyValueStore::Open(file, FixedClock());
    EXPECT_TRUE(capture.Contains("unsupported file format")) << capture.Texts().front();
    EXPECT_TRUE(capture.Contains(kAsideName));
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("Coins"));
    store->SetInt("Coins", 1);
  }
  const path aside = folder / kAsideName;
  EXPECT_EQ(ReadBytes(aside), bytes);
  EXPECT_EQ(ReadBytes(folder / (std::string(kAsideName) + "-wal")), log);
  // Only the index's presence is checked, not its bytes, since SQLite may rebuild it when it opens
  // a file.
  EXPECT_TRUE(std::filesystem::exists(folder / (std::string(kAsideName) + "-shm")));
  LogCapture capture;
  EXPECT_EQ(KeyValueStore::Open(file, FixedClock())->GetInt("Coins"), 1);
  EXPECT_TRUE(capture.Lines().empty());
}

// A folder that cannot be made is outside the file: whatever is there stays as it is.
TEST(BrokenStoreFileTest, AFileWhereTheFolderShouldBeIsLeftAloneAndTheStoreRunsInMemory) {
  TempFolder folder;
  WriteBytes(folder / "data", "someone's file");
  LogCapture log;
  // "data" is a regular file, so no folder of that name can be created for player.db.
  auto store = KeyValueStore::Open(folder / "data" / "player.db", FixedClock());
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(log.Contains("in memory only"));
  EXPECT_EQ(ReadBytes(folder / "data"), "someone's file");
  EXPECT_FALSE(std::filesystem::exists(folder / "data.broken-20240506-070809"));
}

TEST(BrokenStoreFileTest, AZeroLengthFileIsAnEmptyStoreAndStaysInPlace) {
  // SQLite leaves a zero-length file when a first run is killed before its first commit: nothing to keep.
  TempFolder folder;
  const path file = folder / "player.db";
  WriteBytes(file, "");
  LogCapture log;
  {
    auto store = KeyValueStore::Open(file, FixedClock());
    EXPECT_TRUE(store->IsPersistent());
    store->SetInt("Coins", 1);
  }
  // The capture is still running, so this reopening has to be silent as well.
  EXPECT_EQ(KeyValueStore::Open(file)->GetInt("Coins"), 1);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(std::filesystem::exists(folder / kAsideName));
}

// The fixed clock yields the same name at every move, so the names collide: the first is taken
// from the start, the 'a' file gets "-2" and the 'b' file "-3".
TEST(BrokenStoreFileTest, ATakenNameGetsACounterAndNothingIsOverwritten) {
  TempFolder folder;
  const path file = folder / "player.db";
  WriteBytes(folder / kAsideName, "someone's earlier file");
  WriteBytes(file, std::string(4096, 'a'));
  // reset() closes the new store at once, so that the next WriteBytes can replace its file with
  // another broken one.
  KeyValueStore::Open(file, FixedClock()).reset();
  WriteBytes(file, std::string(4096, 'b'));
  KeyValueStore::Open(file, FixedClock()).reset();

  EXPECT_EQ(ReadBytes(folder / kAsideName), "someone's earlier file");
  EXPECT_EQ(ReadBytes(folder / (std::string(kAsideName) + "-2")), std::string(4096, 'a'));
  EXPECT_EQ(ReadBytes(folder / (std::string(kAsideName) + "-3")), std::string(4096, 'b'));
}

// The sidecars hold plain text, so finding it again byte for byte shows they were moved and not
// used. A journal left at the old name could be taken by SQLite for the new file's own.
TEST(BrokenStoreFileTest, SidecarFilesMoveAlongUnderTheNewName) {
  TempFolder folder;
  const path file = folder / "player.db";
  WriteBytes(file, std::string(4096, 'g'));
  WriteBytes(folder / "player.db-wal", "log of the broken file");
  WriteBytes(folder / "player.db-journal", "journal of the broken file");
  {
    auto store = KeyValueStore::Open(file, FixedClock());
    store->SetInt("Coins", 8);
  }
  EXPECT_EQ(ReadBytes(folder / (std::string(kAsideName) + "-wal")), "log of the broken file");
  EXPECT_EQ(ReadBytes(folder / (std::string(kAsideName) + "-journal")), "journal of the broken file");
  EXPECT_FALSE(std::filesystem::exists(folder / "player.db-journal"));
  EXPECT_EQ(KeyValueStore::Open(file)->GetInt("Coins"), 8);
}

}  // namespace
}  // namespace engine
