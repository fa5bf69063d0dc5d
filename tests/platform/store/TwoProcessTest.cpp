#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/TempFolder.h"
#include "tests/platform/store/WriterProcess.h"

namespace engine {
namespace {

std::string QuickCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  std::string result;
  sqlite3_exec(
      db, "PRAGMA quick_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] ? values[0] : "";
        return 0;
      },
      &result, nullptr);
  sqlite3_close(db);
  return result;
}

// Another game process writes its own keys while this one writes others: both sets land, the
// file stays sound, and neither process wipes the other's keys.
TEST(TwoProcessStoreTest, TwoWritersOnOneFileKeepEachOthersKeys) {
  TempFolder folder;
  const auto file = folder / "player.db";
  constexpr int kFrames = 300;
  LogCapture log;
  {
    auto store = KeyValueStore::Open(file);
    store->SetString("Controls", "Tilt");
    WriterProcess other(file, "each-write", "Other", kFrames);
    for (int i = 1; i <= kFrames; ++i) {
      store->SetInt("Mine", i);
      store->EndFrame();
    }
    EXPECT_EQ(other.LastReported(), kFrames);
    EXPECT_EQ(other.Wait(), 0);
    // Each process reads the file once, when it opens: the other's writes show on the next open.
    EXPECT_FALSE(store->HasKey("Other"));
  }
  EXPECT_EQ(QuickCheck(file), "ok");
  auto store = KeyValueStore::Open(file);
  EXPECT_EQ(store->GetInt("Mine"), kFrames);
  EXPECT_EQ(store->GetInt("Other"), kFrames);
  EXPECT_EQ(store->GetString("Controls"), "Tilt");
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace engine
