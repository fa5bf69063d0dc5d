// Writes an increasing counter through the store the way the game does, one value per frame:
//   store_crash_writer FILE each-write|each-frame KEY FRAMES [normal|full] [CHECKPOINT_EVERY] [BLOB_BYTES]
// or buys upgrade steps with the coins under KEY, one after another, as the garage does:
//   store_crash_writer FILE upgrade KEY PURCHASES
// reporting the number of purchases made after each (see UpgradeWriter.h; 0 runs until killed).
// Each frame sets KEY to the next number, "<KEY>.text" to it as text, "<KEY>.half" to half of it
// and, with BLOB_BYTES, "<KEY>.blob" to CrashBlob(number, BLOB_BYTES); it ends the frame, every
// CHECKPOINT_EVERY frames flushes the store as the pause and quit paths do (a checkpoint), then
// reports the number on stdout (4 bytes). FRAMES 0 runs until killed.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/store/KeyValueStore.h"
#include "platform/store/UpgradeTable.h"
#include "tests/platform/store/CrashBlob.h"
#include "tests/platform/store/UpgradeWriter.h"

int main(int argc, char** argv) {
  if (argc < 5 || argc > 8) return 2;
  engine::StoreOptions options;
  options.commit =
      std::string(argv[2]) == "each-frame" ? engine::CommitMode::EachFrame : engine::CommitMode::EachWrite;
  const std::string key = argv[3];
  const long frames = std::strtol(argv[4], nullptr, 10);
  if (argc > 5 && std::string(argv[5]) == "full") options.synchronous = engine::Synchronous::Full;
  const long checkpointEvery = argc > 6 ? std::strtol(argv[6], nullptr, 10) : 0;
  const long blobBytes = argc > 7 ? std::strtol(argv[7], nullptr, 10) : 0;

  auto store = engine::KeyValueStore::Open(argv[1], options);
  if (!store->IsPersistent()) return 3;
  if (std::string(argv[2]) == "upgrade") {
    // Buys upgrade steps one after another (KEY holds the coins), each for kUpgradePrice; reports
    // the number of purchases made so far.
    auto upgrades = engine::UpgradeTable::Open(argv[1]);
    if (!store->HasKey(key)) {
      store->SetInt(key, kUpgradeCoins);
      store->Flush();
    }
    std::int32_t bought = 0;
    for (int vehicle = 1; vehicle <= 10; ++vehicle)
      for (const char* part : kUpgradeParts) bought += upgrades->Level(vehicle, part);
    for (long n = 0; frames == 0 || n < frames; ++n) {
      const int vehicle = 1 + static_cast<int>(bought % 10);
      const char* part = kUpgradeParts[(bought / 10) % 3];
      if (upgrades->Buy(*store, key, vehicle, part, kUpgradePrice, 1 << 20) != engine::UpgradeTable::Purchase::Bought)
        return 5;
      ++bought;
      if (write(STDOUT_FILENO, &bought, sizeof bought) != sizeof bought) return 4;
    }
    return 0;
  }
  std::int32_t counter = store->GetInt(key);
  for (long frame = 0; frames == 0 || frame < frames; ++frame) {
    ++counter;
    store->SetInt(key, counter);
    store->SetString(key + ".text", std::to_string(counter));
    store->SetFloat(key + ".half", static_cast<float>(counter) * 0.5f);
    if (blobBytes > 0)
      store->SetString(key + ".blob", CrashBlob(counter, static_cast<std::size_t>(blobBytes)));
    store->EndFrame();
    if (checkpointEvery > 0 && counter % checkpointEvery == 0) store->Flush();
    if (write(STDOUT_FILENO, &counter, sizeof counter) != sizeof counter) return 4;
  }
  return 0;
}
