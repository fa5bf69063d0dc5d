/*
 * Checks the one current store that PlayerStore() hands to its callers. Because that store is
 * shared by the whole process, each test puts back what was current before, through
 * ScopedPlayerStore or by hand.
 */
#include "platform/store/PlayerStore.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/store/ScopedPlayerStore.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

TEST(PlayerStoreTest, OpensTheStoreFileInTheGivenFolderAndMakesItCurrent) {
  TempFolder folder;
  const auto data = folder / "data";
  {
    ScopedPlayerStore scope;  // restores whatever was current before
    KeyValueStore& store = OpenPlayerStore(data);
    EXPECT_EQ(&PlayerStore(), &store);
    PlayerStore().SetInt("Coins", 42);
  }
  // The scope has ended by now, so the file is checked through a store opened afresh.
  EXPECT_TRUE(std::filesystem::exists(data / kPlayerStoreFileName));
  EXPECT_EQ(KeyValueStore::Open(data / kPlayerStoreFileName)->GetInt("Coins"), 42);
}

TEST(PlayerStoreTest, ScopedStoreIsCurrentWhileItLives) {
  ScopedPlayerStore outer;
  outer.Store().SetInt("k", 1);
  {
    ScopedPlayerStore inner;
    EXPECT_EQ(&PlayerStore(), &inner.Store());
    EXPECT_FALSE(PlayerStore().HasKey("k"));
  }
  EXPECT_EQ(&PlayerStore(), &outer.Store());
  EXPECT_EQ(PlayerStore().GetInt("k"), 1);
}

TEST(PlayerStoreTest, UseBeforeOpeningWorksInMemoryAndWarnsOnce) {
  // Takes the current store out and keeps it, so that PlayerStore() has none to return; the last
  // line gives it back for later tests.
  auto previous = SetPlayerStore(nullptr);
  {
    LogCapture log;
    PlayerStore().SetInt("k", 3);
    EXPECT_EQ(PlayerStore().GetInt("k"), 3);
    EXPECT_FALSE(PlayerStore().IsPersistent());
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  SetPlayerStore(std::move(previous));
}

}  // namespace
}  // namespace engine
