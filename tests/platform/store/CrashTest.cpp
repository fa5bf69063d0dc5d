#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "tests/platform/store/CrashBlob.h"
#include "tests/support/TempFolder.h"
#include "tests/platform/store/WriterProcess.h"

namespace engine {
namespace {

// What SQLite's full check says of the file as a kill left it ("ok" when sound).
std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  std::string result;
  const int code = sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] ? values[0] : "";
        return 0;
      },
      &result, nullptr);
  if (code != SQLITE_OK) result = sqlite3_errmsg(db);
  sqlite3_close(db);
  return result;
}

struct CrashCase {
  const char* name;
  const char* mode;
  WriterSettings settings;
  bool framesAreAtomic;
};
void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

class StoreCrashTest : public ::testing::TestWithParam<CrashCase> {};

// A writer is killed with SIGKILL at random moments, over and over. After each kill the file must
// pass SQLite's integrity check, and the store must open cleanly and hold every value of a frame
// that had ended (been reported) before the kill, and nothing beyond the one frame that may have
// been committed but not yet reported. Every other writer is killed at a random moment after its
// first frame, the rest at any moment from its start (while it opens or creates the file).
// Writers that checkpoint every few frames, with values of a few KiB, are killed inside
// checkpoints too.
TEST_P(StoreCrashTest, LosesNoReportedFrameAndLeavesASoundFile) {
  const CrashCase& c = GetParam();
  constexpr int kKills = 50;
  TempFolder folder;
  const auto file = folder / "player.db";
  std::mt19937 random(20240506);
  std::uniform_int_distribution<int> delayMicros(0, 10000);
  std::int32_t floor = 0;  // what the store held after the previous kill

  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    {
      WriterProcess writer(file, c.mode, "Counter", 0, c.settings);
      if (kill % 2 == 0) {
        ASSERT_TRUE(writer.WaitForReport());
      }
      std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
      writer.Kill();
      ASSERT_FALSE(writer.Wait().has_value()) << "the writer ended on its own";
      const std::optional<std::int32_t> reported = writer.LastReported();
      if (reported) {
        ASSERT_GT(*reported, floor);
        floor = *reported;
      }
    }
    if (std::filesystem::exists(file) && std::filesystem::file_size(file) > 0) {
      ASSERT_EQ(IntegrityCheck(file), "ok");
    }
    LogCapture log;
    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    ASSERT_TRUE(log.Lines().empty()) << log.Texts().front();
    const std::int32_t counter = store->GetInt("Counter");
    ASSERT_GE(counter, floor);
    ASSERT_LE(counter, floor + 1);
    if (c.framesAreAtomic && counter > 0) {
      ASSERT_EQ(store->GetString("Counter.text"), std::to_string(counter));
      ASSERT_EQ(store->GetFloat("Counter.half", -1.0f), static_cast<float>(counter) * 0.5f);
      if (c.settings.blobBytes > 0) {
        ASSERT_EQ(store->GetString("Counter.blob"),
                  CrashBlob(counter, static_cast<std::size_t>(c.settings.blobBytes)));
      }
    }
    floor = counter;
  }
  EXPECT_GE(floor, kKills / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, StoreCrashTest,
    ::testing::Values(
        CrashCase{"CommitEachWrite", "each-write", {}, false},
        CrashCase{"CommitEachFrame", "each-frame", {}, true},
        CrashCase{"CommitEachFrameCheckpointingLargeValues", "each-frame", {false, 3, 4096}, true},
        CrashCase{"CommitEachFrameCheckpointingLargeValuesFullSync", "each-frame", {true, 3, 4096}, true},
        CrashCase{"CommitEachWriteCheckpointingLargeValuesFullSync", "each-write", {true, 2, 3000}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
