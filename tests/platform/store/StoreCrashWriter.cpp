// Writes an increasing counter through the store the way the game does, one value per frame:
//   store_crash_writer FILE each-write|each-frame KEY FRAMES
// Each frame sets KEY to the next number, "<KEY>.text" to it as text and "<KEY>.half" to half of
// it, ends the frame, then reports the number on stdout (4 bytes). FRAMES 0 runs until killed.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/store/KeyValueStore.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  engine::StoreOptions options;
  options.commit = std::string(argv[2]) == "each-frame" ? engine::CommitMode::EachFrame : engine::CommitMode::EachWrite;
  const std::string key = argv[3];
  const long frames = std::strtol(argv[4], nullptr, 10);

  auto store = engine::KeyValueStore::Open(argv[1], options);
  if (!store->IsPersistent()) return 3;
  std::int32_t counter = store->GetInt(key);
  for (long frame = 0; frames == 0 || frame < frames; ++frame) {
    ++counter;
    store->SetInt(key, counter);
    store->SetString(key + ".text", std::to_string(counter));
    store->SetFloat(key + ".half", static_cast<float>(counter) * 0.5f);
    store->EndFrame();
    if (write(STDOUT_FILENO, &counter, sizeof counter) != sizeof counter) return 4;
  }
  return 0;
}
