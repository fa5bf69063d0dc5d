/*
 * Checks the typed key-value store against a real SQLite file. Most tests write in an inner block,
 * whose end closes the store, and then open the file again, so that the values read come from disk
 * and not from memory. Others open a second store beside the first to see what has been committed
 * so far, or use sqlite3 directly to plant rows that the store's own setters would not write. Log
 * captures start after the setup, so they count only the lines of the step under test.
 */
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

// Each test gets its own fixture, and with it an empty folder. Open may be called repeatedly, even
// while an earlier store lives; each call opens the same file anew.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<KeyValueStore> Open(CommitMode mode = CommitMode::EachWrite) {
    StoreOptions options;
    options.commit = mode;
    return KeyValueStore::Open(file_, options);
  }

  // Must stay above file_, which is built from it; members are initialised in the order they are
  // declared.
  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "player.db";
};

TEST_F(KeyValueStoreTest, EachKindSurvivesReopening) {
  // The explicit length keeps all three characters; without it the string would end at the NUL, as
  // "a".
  const std::string withNul("a\0b", 3);
  const std::string longText(100000, 'x');
  {
    auto store = Open();
    store->SetInt("min", std::numeric_limits<std::int32_t>::min());
    store->SetInt("max", std::numeric_limits<std::int32_t>::max());
    store->SetFloat("third", 1.0f / 3.0f);
    store->SetFloat("negativeZero", -0.0f);
    store->SetFloat("infinity", std::numeric_limits<float>::infinity());
    store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    // SQLite turns a NaN bound as a real into NULL, so this value does not survive a plain bind.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetString("empty", "");
    store->SetString("utf8", "Gel\xC3\xA4nde \xF0\x9F\x9A\x99");
    store->SetString("nul", withNul);
    store->SetString("long", longText);
    store->SetString(withNul, "key with a NUL");
    // A key that would end the quoted text early if it were pasted into an SQL statement.
    store->SetString("'; DROP TABLE prefs; --", "quote");
  }
  LogCapture log;
  auto store = Open();
  EXPECT_EQ(store->FindInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store->FindInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store->FindFloat("third"), 1.0f / 3.0f);
  // -0.0f == 0.0f is true, so only the sign bit can tell whether the sign was kept.
  EXPECT_TRUE(std::signbit(*store->FindFloat("negativeZero")));
  EXPECT_EQ(store->FindFloat("infinity"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store->FindFloat("tiny"), std::numeric_limits<float>::denorm_min());
  // NaN equals nothing, itself included. The default of 1.0f makes a missing key fail here.
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
  // A null pointer means there is no such text, which differs from an empty one. ASSERT stops the
  // test before the next line dereferences it.
  ASSERT_NE(store->FindString("empty"), nullptr);
  EXPECT_EQ(*store->FindString("empty"), "");
  EXPECT_EQ(store->GetString("utf8"), "Gel\xC3\xA4nde \xF0\x9F\x9A\x99");
  EXPECT_EQ(store->GetString("nul"), withNul);
  EXPECT_EQ(store->GetString("long"), longText);
  EXPECT_EQ(store->GetString(withNul), "key with a NUL");
  EXPECT_EQ(store->GetString("'; DROP TABLE prefs; --"), "quote");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(KeyValueStoreTest, KeysAreCaseSensitive) {
  {
    auto store = Open();
    store->SetInt("Coins", 5);
    store->SetInt("coins", 7);
    EXPECT_FALSE(store->HasKey("COINS"));
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("Coins"), 5);
  EXPECT_EQ(store->GetInt("coins"), 7);
  EXPECT_EQ(store->GetInt("COINS", -1), -1);
}

// Six reads ask for the wrong kind but only three lines appear, one per key: "number" is misread
// three times, "fraction" once and "text" twice.
TEST_F(KeyValueStoreTest, AnotherKindReadsAsTheDefaultAndIsSaidOncePerKey) {
  auto store = Open();
  store->SetInt("number", 3);
  store->SetFloat("fraction", 2.5f);
  store->SetString("text", "12");
  LogCapture log;
  EXPECT_EQ(store->GetString("number", "none"), "none");
  EXPECT_EQ(store->GetInt("fraction", -1), -1);
  EXPECT_EQ(store->GetInt("text", -1), -1);
  EXPECT_EQ(store->GetFloat("number", -1.0f), -1.0f);
  EXPECT_EQ(store->FindString("number"), nullptr);
  EXPECT_FALSE(store->FindInt("text"));
  EXPECT_TRUE(store->HasKey("text"));
  EXPECT_EQ(store->GetInt("number"), 3);  // the kind it holds reads as ever, unsaid
  ASSERT_EQ(log.Lines().size(), 3u) << log.Texts().front();
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.Lines()[0].text,
            "Store key \"number\" holds an integer (kind 0) where text (kind 2) is asked for; it reads as the default");
  EXPECT_TRUE(log.Contains("\"fraction\" holds a float (kind 1) where an integer (kind 0)"));
  EXPECT_TRUE(log.Contains("\"text\" holds text (kind 2) where an integer (kind 0)"));
}

// A balance stored as text by something else: it reads as 0, and the log says why before the
// next payment writes over it.
TEST_F(KeyValueStoreTest, ABalanceStoredAsTextIsNamedOnTheLogWhenReadAsANumber) {
  // The temporary store creates the table and closes at the end of this statement, before sqlite3
  // opens the file.
  Open()->SetInt("good", 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  // The columns are key, kind and value; kind 2 marks text.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('Coins', 2, '5000')", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  auto store = Open();
  LogCapture log;
  EXPECT_EQ(store->GetInt("Coins", 0), 0);
  EXPECT_EQ(store->GetInt("Coins", 0), 0);
  EXPECT_EQ(log.Count("Store key \"Coins\" holds text (kind 2) where an integer (kind 0) is asked for"), 1u);
  // The mismatched reads left the row alone, and it still reads as the text it is.
  EXPECT_EQ(store->GetString("Coins"), "5000");
}

TEST_F(KeyValueStoreTest, WritingAnotherKindReplacesTheValueOnDiskToo) {
  {
    auto store = Open();
    store->SetInt("key", 3);
    store->SetString("key", "three");
  }
  auto store = Open();
  EXPECT_EQ(store->GetString("key"), "three");
  // The old integer must be gone rather than kept beside the text: a key holds one kind at a time.
  EXPECT_FALSE(store->FindInt("key"));
}

TEST_F(KeyValueStoreTest, AFreshStoreReadsDefaults) {
  auto store = Open();
  EXPECT_FALSE(store->HasKey("Coins"));
  EXPECT_EQ(store->GetInt("Coins"), 0);
  EXPECT_EQ(store->GetInt("RoboLevelCompleted", 1), 1);
  EXPECT_EQ(store->GetFloat("f", 0.5f), 0.5f);
  EXPECT_EQ(store->GetString("Controls"), "");
  EXPECT_EQ(store->GetString("2", "locked"), "locked");
  EXPECT_FALSE(store->FindFloat("f"));
  EXPECT_TRUE(store->IsPersistent());
}

TEST_F(KeyValueStoreTest, EachWriteIsOnDiskWhenTheCallReturns) {
  auto store = Open(CommitMode::EachWrite);
  store->SetInt("Coins", 350);
  EXPECT_EQ(store->PendingWrites(), 0u);
  EXPECT_EQ(Open()->GetInt("Coins"), 350);  // a second connection sees the committed row
}

TEST_F(KeyValueStoreTest, EachFrameWritesReachTheDiskAtTheEndOfTheFrame) {
  auto store = Open(CommitMode::EachFrame);
  store->SetInt("Coins", 350);
  store->SetString("Controls", "Tilt");
  store->SetInt("Coins", 700);
  EXPECT_EQ(store->GetInt("Coins"), 700);  // reads see the write at once
  // Three writes but two pending, since the second write to "Coins" takes the place of the first.
  EXPECT_EQ(store->PendingWrites(), 2u);
  // A store opened from the file now finds nothing, as the writes have not been committed.
  EXPECT_FALSE(Open()->HasKey("Coins"));
  store->EndFrame();
  EXPECT_EQ(store->PendingWrites(), 0u);
  // Opened only after EndFrame, because a store reads the file once, when it opens.
  auto other = Open();
  EXPECT_EQ(other->GetInt("Coins"), 700);
  EXPECT_EQ(other->GetString("Controls"), "Tilt");
}

// No EndFrame is called, so the commit has to come from the store's destruction at the end of the
// block.
TEST_F(KeyValueStoreTest, ClosingCommitsWhatIsPending) {
  {
    auto store = Open(CommitMode::EachFrame);
    store->SetInt("Level", 4);
  }
  EXPECT_EQ(Open()->GetInt("Level"), 4);
}

TEST_F(KeyValueStoreTest, MissingFoldersAreCreated) {
  const auto nested = folder_ / "a" / "b" / "player.db";
  KeyValueStore::Open(nested)->SetInt("x", 1);
  EXPECT_EQ(KeyValueStore::Open(nested)->GetInt("x"), 1);
}

// Four planted rows each break a rule: text under the integer kind, 4294967296 above the int32
// maximum of 2147483647, a kind of 9, and a blob under the text kind. They share one log line, and
// the good row still loads.
TEST_F(KeyValueStoreTest, RowsWhoseValueDoesNotFitTheirKindAreSkippedWithOneLine) {
  Open()->SetInt("good", 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES ('text as int', 0, 'x'), ('too big', 0, 4294967296),"
                         " ('unknown kind', 9, 1), ('blob', 2, x'00')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  LogCapture log;
  auto store = Open();
  EXPECT_EQ(store->GetInt("good"), 1);
  EXPECT_FALSE(store->HasKey("too big"));
  EXPECT_FALSE(store->HasKey("blob"));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("ignored 4 entries"));
  store->SetInt("too big", 2);  // the key can be written again
  EXPECT_EQ(Open()->GetInt("too big"), 2);
}

// EndFrame and Flush have no file to write to here and must leave the values as they are.
TEST(InMemoryStoreTest, KeepsValuesWithoutAFile) {
  auto store = KeyValueStore::InMemory();
  store->SetInt("Coins", 10);
  store->EndFrame();
  store->Flush();
  EXPECT_EQ(store->GetInt("Coins"), 10);
  EXPECT_FALSE(store->IsPersistent());
}

}  // namespace
}  // namespace engine
