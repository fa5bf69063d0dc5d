#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/core/Log.h"
#include "platform/store/BestRunTable.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/UpgradeTable.h"
#include "tests/support/TempFolder.h"
#include "tests/platform/store/UpgradeWriter.h"
#include "tests/platform/store/WriterProcess.h"

namespace engine {
namespace {

void Sql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(code, SQLITE_OK) << message;
}

// A store from before upgrades: the key table and the best runs, as an older game left them.
TEST(UpgradeTable, AStoreFromBeforeGainsTheTableAndKeepsEverythingElse) {
  TempFolder folder;
  const auto file = folder / "player.db";
  Sql(file,
      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
      "INSERT INTO prefs VALUES ('Coins', 0, 900), ('3', 2, 'Unlocked'), ('Controls', 2, 'Tilt');");
  {
    auto store = KeyValueStore::Open(file);
    auto runs = BestRunTable::Open(file);
    ASSERT_TRUE(runs->IsPersistent());
    LogCapture log;
    auto upgrades = UpgradeTable::Open(file);
    EXPECT_TRUE(upgrades->IsPersistent());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(upgrades->Level(3, "engine"), 0);
    EXPECT_EQ(upgrades->Buy(*store, "Coins", 3, "engine", 300, 3), UpgradeTable::Purchase::Bought);
  }
  // Reopened as the game opens it: nothing lost, the purchase there whole, the key table as it was.
  LogCapture log;
  auto store = KeyValueStore::Open(file);
  auto upgrades = UpgradeTable::Open(file);
  EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
  EXPECT_EQ(store->GetInt("Coins"), 600);
  EXPECT_EQ(store->GetString("3"), "Unlocked");
  EXPECT_EQ(store->GetString("Controls"), "Tilt");
  EXPECT_EQ(upgrades->Level(3, "engine"), 1);
  EXPECT_EQ(upgrades->Level(3, "tyres"), 0);
  EXPECT_EQ(upgrades->Level(2, "engine"), 0);
}

TEST(UpgradeTable, APurchaseNeedsTheCoinsAndStopsAtTheTopStep) {
  TempFolder folder;
  const auto file = folder / "player.db";
  auto store = KeyValueStore::Open(file);
  auto upgrades = UpgradeTable::Open(file);
  store->SetInt("Coins", 250);
  EXPECT_EQ(upgrades->Buy(*store, "Coins", 1, "tyres", 251, 3), UpgradeTable::Purchase::NotEnoughCoins);
  EXPECT_EQ(store->GetInt("Coins"), 250);
  EXPECT_EQ(upgrades->Buy(*store, "Coins", 1, "tyres", 250, 3), UpgradeTable::Purchase::Bought);
  EXPECT_EQ(store->GetInt("Coins"), 0) << "a balance equal to the price is enough";
  store->SetInt("Coins", 100);
  EXPECT_EQ(upgrades->Buy(*store, "Coins", 1, "tyres", 10, 2), UpgradeTable::Purchase::Bought);
  EXPECT_EQ(upgrades->Buy(*store, "Coins", 1, "tyres", 10, 2), UpgradeTable::Purchase::AtTop);
  EXPECT_EQ(store->GetInt("Coins"), 90);
  EXPECT_EQ(upgrades->Level(1, "tyres"), 2);
}

// The file refuses the step (a rule in the file aborts the write): the coins stay, in memory and
// on disk, and so does every other pending write, which reaches the file at the next frame's end.
TEST(UpgradeTable, AStepTheFileRefusesTakesNoCoins) {
  TempFolder folder;
  const auto file = folder / "player.db";
  {
    auto store = KeyValueStore::Open(file);
    UpgradeTable::Open(file);
  }
  Sql(file,
      "CREATE TRIGGER refuse BEFORE INSERT ON vehicle_upgrades BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  StoreOptions eachFrame;
  eachFrame.commit = CommitMode::EachFrame;
  auto store = KeyValueStore::Open(file, eachFrame);
  auto upgrades = UpgradeTable::Open(file);
  store->SetInt("Coins", 500);
  store->EndFrame();
  store->SetString("Controls", "Arrows");  // pending
  LogCapture log;
  EXPECT_EQ(upgrades->Buy(*store, "Coins", 2, "engine", 200, 3), UpgradeTable::Purchase::Failed);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(store->GetInt("Coins"), 500);
  EXPECT_EQ(upgrades->Level(2, "engine"), 0);
  store->EndFrame();
  store.reset();
  auto reopened = KeyValueStore::Open(file);
  EXPECT_EQ(reopened->GetInt("Coins"), 500);
  EXPECT_EQ(reopened->GetString("Controls"), "Arrows");
  EXPECT_EQ(UpgradeTable::Open(file)->Level(2, "engine"), 0);
}

// A buyer killed with SIGKILL at random moments, over and over: after each kill every step in the
// file is paid for to the coin, and every purchase it had reported is there.
TEST(UpgradeTable, AKillNeverLeavesCoinsTakenWithoutTheStepOrTheReverse) {
  constexpr int kKills = 30;
  TempFolder folder;
  const auto file = folder / "player.db";
  std::mt19937 random(20261231);
  std::uniform_int_distribution<int> delayMicros(0, 8000);
  std::int32_t floor = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    {
      WriterProcess writer(file, "upgrade", "Coins", 0);
      if (kill % 2 == 0) {
        ASSERT_TRUE(writer.WaitForReport());
      }
      std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
      writer.Kill();
      ASSERT_FALSE(writer.Wait().has_value()) << "the writer ended on its own";
      if (const auto reported = writer.LastReported()) floor = std::max(floor, *reported);
    }
    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    auto upgrades = UpgradeTable::Open(file);
    std::int32_t steps = 0;
    for (int vehicle = 1; vehicle <= 10; ++vehicle)
      for (const char* part : kUpgradeParts) steps += upgrades->Level(vehicle, part);
    if (!store->HasKey("Coins")) {
      ASSERT_EQ(steps, 0);
      continue;
    }
    ASSERT_EQ(store->GetInt("Coins") + steps * kUpgradePrice, kUpgradeCoins);
    ASSERT_GE(steps, floor);
    ASSERT_LE(steps, floor + 1);
    floor = steps;
  }
  EXPECT_GT(floor, kKills / 2);
}

}  // namespace
}  // namespace engine
