#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "tests/platform/store/TempFolder.h"

namespace engine {
namespace {

using std::filesystem::path;

// 2024-05-06 07:08:09 UTC
const auto kWhen = std::chrono::sys_days{std::chrono::year{2024} / 5 / 6} + std::chrono::hours{7} +
                   std::chrono::minutes{8} + std::chrono::seconds{9};
constexpr const char* kAsideName = "player.db.broken-20240506-070809";

StoreOptions FixedClock() {
  StoreOptions options;
  options.now = [] { return std::chrono::system_clock::time_point(kWhen); };
  return options;
}

void RunSql(const path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// A real store of many pages, closed, so that the file holds everything.
std::string RealStoreBytes(const path& file) {
  {
    auto store = KeyValueStore::Open(file);
    for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
  }
  return ReadBytes(file);
}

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
       WriteBytes(f, bytes.substr(0, bytes.size() / 2 / 4096 * 4096));
     }},
    {"cut mid-page",
     [](const path& f) {
       const std::string bytes = RealStoreBytes(f);
       WriteBytes(f, bytes.substr(0, bytes.size() / 2 + 123));
     }},
    {"pages overwritten",
     [](const path& f) {
       std::string bytes = RealStoreBytes(f);
       for (std::size_t i = 4096 * 2; i < bytes.size(); i += 4096) bytes.replace(i, 64, 64, '\x5a');
       WriteBytes(f, bytes);
     }},
    {"someone else's database", [](const path& f) { RunSql(f, "CREATE TABLE scores (x); INSERT INTO scores VALUES (1)"); }},
    {"our table name with another layout",
     [](const path& f) { RunSql(f, "CREATE TABLE prefs (key TEXT, value); INSERT INTO prefs VALUES ('Coins', 9)"); }},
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
    const bool wasFolder = std::filesystem::is_directory(file);
    const std::string original = wasFolder ? "" : ReadBytes(file);
    {
      LogCapture log;
      auto store = KeyValueStore::Open(file, FixedClock());
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_TRUE(log.Contains("could not be read"));
      EXPECT_TRUE(log.Contains(kAsideName));
      EXPECT_TRUE(store->IsPersistent());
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
    LogCapture log;
    EXPECT_EQ(KeyValueStore::Open(file, FixedClock())->GetInt("Coins"), 5);
    EXPECT_TRUE(log.Lines().empty());
  }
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
  EXPECT_EQ(KeyValueStore::Open(file)->GetInt("Coins"), 1);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(std::filesystem::exists(folder / kAsideName));
}

TEST(BrokenStoreFileTest, ATakenNameGetsACounterAndNothingIsOverwritten) {
  TempFolder folder;
  const path file = folder / "player.db";
  WriteBytes(folder / kAsideName, "someone's earlier file");
  WriteBytes(file, std::string(4096, 'a'));
  KeyValueStore::Open(file, FixedClock()).reset();
  WriteBytes(file, std::string(4096, 'b'));
  KeyValueStore::Open(file, FixedClock()).reset();

  EXPECT_EQ(ReadBytes(folder / kAsideName), "someone's earlier file");
  EXPECT_EQ(ReadBytes(folder / (std::string(kAsideName) + "-2")), std::string(4096, 'a'));
  EXPECT_EQ(ReadBytes(folder / (std::string(kAsideName) + "-3")), std::string(4096, 'b'));
}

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
