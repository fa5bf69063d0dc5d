/*
 * Checks the typed settings layer over the player store: defaults for absent keys, sums held
 * within the integer range, booleans kept as words, the fixed key names, and values that survive
 * reopening the store from disk. Tests on the PrefsTest fixture get a store of their own, so what
 * one writes never reaches the next. The disk test instead opens a store in a temporary folder,
 * ends a frame to write it out, and reads the values back through a second store.
 */
#include "menu/Prefs.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "menu/PrefsKeys.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerStore.h"
#include "platform/store/ScopedPlayerStore.h"
#include "tests/support/TempFolder.h"

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  engine::ScopedPlayerStore store_;
};

TEST_F(PrefsTest, AFreshInstallReadsTheDefaultsOfTheKeyTable) {
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), 0);
  // The starting level comes from the default the caller passes, not from the store; without it an
  // absent integer reads as 0.
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::RoboLevelCompleted, 1), 1);
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Volume), 0);
  EXPECT_EQ(Prefs::GetString(PrefsKeys::Controls), "");
  for (int vehicle = 1; vehicle <= 10; ++vehicle) {
    EXPECT_FALSE(Prefs::HasKey(PrefsKeys::OwnershipKey(vehicle)));
    EXPECT_EQ(Prefs::GetString(PrefsKeys::OwnershipKey(vehicle), "locked"), "locked");
  }
}

TEST_F(PrefsTest, ReadsWithAndWithoutDefaults) {
  EXPECT_EQ(Prefs::GetInt("absent"), 0);
  // Still 7 after the read above returned 0: reading an absent key stores nothing.
  EXPECT_EQ(Prefs::GetInt("absent", 7), 7);
  EXPECT_EQ(Prefs::GetString("absent"), "");
  EXPECT_EQ(Prefs::GetString("absent", "fallback"), "fallback");
  EXPECT_EQ(Prefs::GetFloat("absent", 0.25f), 0.25f);

  Prefs::SetInt("i", -3);
  Prefs::SetFloat("f", 1.5f);
  Prefs::SetString("s", "Steering");
  // The defaults differ from the stored values, so a read that fell back would show.
  EXPECT_EQ(Prefs::GetInt("i", 7), -3);
  EXPECT_EQ(Prefs::GetFloat("f", 0.0f), 1.5f);
  EXPECT_EQ(Prefs::GetString("s", "x"), "Steering");
  EXPECT_TRUE(Prefs::HasKey("s"));
  EXPECT_FALSE(Prefs::HasKey("S"));
}

TEST_F(PrefsTest, AddIntHoldsTheSumWithinTheIntegerRangeInsteadOfWrapping) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::optional<std::int32_t> stored;  // nullopt: the key is absent
    std::int64_t amount;
    std::int32_t expected;
  };
  // 2'147'483'600 + 350 is 303 past the maximum and is held there. The rows with 64-bit limits
  // matter most: kMax plus the largest int64 overflows even a 64-bit sum, so the amount has to be
  // limited before or without a plain addition.
  const Case cases[] = {
      {std::nullopt, 350, 350},
      {1000, 350, 1350},
      {2'147'483'600, 350, kMax},
      {kMax, 1, kMax},
      {kMax, std::numeric_limits<std::int64_t>::max(), kMax},
      {100, -250, -150},
      {kMin + 10, -350, kMin},
      {kMin, std::numeric_limits<std::int64_t>::min(), kMin},
      {kMax, std::numeric_limits<std::int64_t>::min(), kMin},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored.value_or(0)) + " + " + std::to_string(c.amount));
    // A key per row keeps the absent case absent and stops one row's result from feeding the next.
    const std::string key = "counter" + std::to_string(row++);
    if (c.stored) Prefs::SetInt(key, *c.stored);
    EXPECT_EQ(Prefs::AddInt(key, c.amount), c.expected);
    EXPECT_EQ(Prefs::GetInt(key), c.expected);
  }
}

TEST_F(PrefsTest, SetBoolStoresTheLowerCaseWord) {
  Prefs::SetBool("on", true);
  Prefs::SetBool("off", false);
  EXPECT_EQ(Prefs::GetString("on"), "true");
  EXPECT_EQ(Prefs::GetString("off"), "false");
  // Reading with both defaults shows that the result comes from the stored word.
  for (bool defaultValue : {false, true}) {
    EXPECT_TRUE(Prefs::GetBool("on", defaultValue).Value());
    EXPECT_FALSE(Prefs::GetBool("off", defaultValue).Value());
  }
}

TEST_F(PrefsTest, GetBoolParsesTheWordsInAnyCaseWithBlanksAround) {
  const struct {
    const char* stored;
    bool expected;
  } cases[] = {{"true", true},   {"TRUE", true},      {"True", true},
               {"fAlSe", false}, {"  false ", false}, {"\tTrue\r\n", true}};
  for (const auto& c : cases) {
    Prefs::SetString("flag", c.stored);
    for (bool defaultValue : {false, true}) {
      const BoolResult result = Prefs::GetBool("flag", defaultValue);
      // ASSERT stops the test here, so Value() is not called on a failed result.
      ASSERT_TRUE(result.HasValue()) << '"' << c.stored << '"';
      EXPECT_EQ(result.Value(), c.expected) << '"' << c.stored << '"';
    }
  }
}

TEST_F(PrefsTest, GetBoolOnAnAbsentKeyOrAnotherKindYieldsTheDefault) {
  Prefs::SetInt("number", 1);  // no integer counts as true
  for (bool defaultValue : {false, true}) {
    EXPECT_EQ(Prefs::GetBool("absent", defaultValue).Value(), defaultValue);
    EXPECT_EQ(Prefs::GetBool("number", defaultValue).Value(), defaultValue);
  }
}

// Text that is present but is no boolean word is an error, and the default is not used in its
// place. So the text "1" fails, while the integer 1 in the test above yields the default.
TEST_F(PrefsTest, GetBoolOnOtherTextFailsWithAFormatError) {
  // The failure is reported through the result alone; the log has to stay empty.
  engine::LogCapture log;
  for (const char* stored : {"", "   ", "1", "0", "yes", "truee", "t rue", "\"true\""}) {
    Prefs::SetString("flag", stored);
    const BoolResult result = Prefs::GetBool("flag", true);
    EXPECT_FALSE(result.HasValue()) << '"' << stored << '"';
    EXPECT_NE(result.Error().message.find("\"flag\""), std::string::npos) << result.Error().message;
    EXPECT_EQ(Prefs::GetString("flag"), stored);  // the failed read changes nothing
  }
  EXPECT_TRUE(log.Lines().empty());
}

// The key names are the file format: renaming one would lose every player's progress under it.
TEST(PrefsKeysTest, NamesAreTheStoredOnes) {
  EXPECT_EQ(PrefsKeys::Coins, "Coins");
  // Keys are case-sensitive, so the small first letter is part of the name.
  EXPECT_EQ(PrefsKeys::Vehicles, "vehicles");
  EXPECT_EQ(PrefsKeys::Level, "Level");
  EXPECT_EQ(PrefsKeys::RoboLevelCompleted, "RoboLevelCompleted");
  EXPECT_EQ(PrefsKeys::Volume, "Volume");
  EXPECT_EQ(PrefsKeys::Controls, "Controls");
  // An ownership key is the bare vehicle number, so no other setting may be named by a number.
  EXPECT_EQ(PrefsKeys::OwnershipKey(3), "3");
}

TEST(PrefsOnDiskTest, WritesLastWithoutSave) {
  // Declared first, so the folder outlives both stores opened in it.
  TempFolder folder;
  {
    engine::ScopedPlayerStore scope;
    engine::OpenPlayerStore(folder.Path());
    Prefs::SetInt(PrefsKeys::Coins, 350);
    Prefs::SetBool("music", false);
    // Ending the frame is what puts the writes on disk; there is no separate save call.
    engine::PlayerStore().EndFrame();  // as the frame loop does
    // A process opening the folder now (after a kill, say) finds the frame's writes.
    auto other = engine::KeyValueStore::Open(folder / engine::kPlayerStoreFileName);
    EXPECT_EQ(other->GetInt("Coins"), 350);
    EXPECT_EQ(other->GetString("music"), "false");
  }
  // The first store is gone with its block, so these values can come only from the file.
  engine::ScopedPlayerStore scope;
  engine::OpenPlayerStore(folder.Path());
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), 350);
  EXPECT_FALSE(Prefs::GetBool("music", true).Value());
}

}  // namespace
