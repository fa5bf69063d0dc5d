#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "tests/platform/store/TempFolder.h"
#include "tests/platform/store/WriterProcess.h"

namespace engine {
namespace {

// A writer is killed with SIGKILL at random moments, over and over. After each kill the store must
// open cleanly and hold every value of a frame that had ended (been reported) before the kill, and
// nothing beyond the one frame that may have been committed but not yet reported. Every other
// writer is killed at a random moment after its first frame, the rest at any moment from its
// start (while it opens or creates the file).
void KillRepeatedly(const char* mode, int kills, bool framesAreAtomic) {
  TempFolder folder;
  const auto file = folder / "player.db";
  std::mt19937 random(20240506);
  std::uniform_int_distribution<int> delayMicros(0, 10000);
  std::int32_t floor = 0;  // what the store held after the previous kill

  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    {
      WriterProcess writer(file, mode, "Counter", 0);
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
    LogCapture log;
    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    ASSERT_TRUE(log.Lines().empty()) << log.Texts().front();
    const std::int32_t counter = store->GetInt("Counter");
    ASSERT_GE(counter, floor);
    ASSERT_LE(counter, floor + 1);
    if (framesAreAtomic && counter > 0) {
      ASSERT_EQ(store->GetString("Counter.text"), std::to_string(counter));
      ASSERT_EQ(store->GetFloat("Counter.half", -1.0f), static_cast<float>(counter) * 0.5f);
    }
    floor = counter;
  }
  EXPECT_GE(floor, kills / 2);
}

TEST(StoreCrashTest, CommitEachWriteLosesNoReportedFrame) { KillRepeatedly("each-write", 50, false); }

TEST(StoreCrashTest, CommitEachFrameLosesNoEndedFrameAndKeepsFramesWhole) { KillRepeatedly("each-frame", 50, true); }

}  // namespace
}  // namespace engine
