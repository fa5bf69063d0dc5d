// Reads from memory next to a plain hash map, and the cost of one durable write under each
// commit mode, on a real file (in $STORE_BENCH_DIR, else the temp folder).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/store/KeyValueStore.h"

namespace {

std::filesystem::path BenchFile(const std::string& name) {
  const char* folder = std::getenv("STORE_BENCH_DIR");
  const std::filesystem::path base = folder && *folder ? folder : std::filesystem::temp_directory_path();
  return base / ("offroad-store-bench-" + std::to_string(getpid())) / name;
}

void RemoveBenchFolder(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::remove_all(file.parent_path(), error);
}

void FillGameKeys(engine::KeyValueStore& store) {
  for (const char* key : {"vehicles", "Level", "RoboLevelCompleted", "Volume", "RewardCoins"})
    store.SetInt(key, 1);
  for (int vehicle = 2; vehicle <= 10; ++vehicle) store.SetString(std::to_string(vehicle), "Unlocked");
  store.SetString("Controls", "Arrows");
  store.SetInt("Coins", 1234);
}

void BM_StoreGetInt(benchmark::State& state) {
  auto store = engine::KeyValueStore::InMemory();
  FillGameKeys(*store);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("Coins"));
}
BENCHMARK(BM_StoreGetInt);

void BM_UnorderedMapFind(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (const char* key : {"vehicles", "Level", "RoboLevelCompleted", "Volume", "RewardCoins", "Controls"})
    map[key] = 1;
  for (int vehicle = 2; vehicle <= 10; ++vehicle) map[std::to_string(vehicle)] = 1;
  map["Coins"] = 1234;
  const std::string key = "Coins";
  for (auto _ : state) benchmark::DoNotOptimize(map.find(key));
}
BENCHMARK(BM_UnorderedMapFind);

// One durable SetInt: state.range(0) picks the commit mode, range(1) Full (1) or Normal (0) sync.
void BM_DurableSetInt(benchmark::State& state) {
  const bool eachFrame = state.range(0) == 1;
  engine::StoreOptions options;
  options.commit = eachFrame ? engine::CommitMode::EachFrame : engine::CommitMode::EachWrite;
  options.synchronous = state.range(1) == 1 ? engine::Synchronous::Full : engine::Synchronous::Normal;
  const auto file = BenchFile("player.db");
  {
    auto store = engine::KeyValueStore::Open(file, options);
    FillGameKeys(*store);
    store->EndFrame();
    std::int32_t coins = 0;
    for (auto _ : state) {
      store->SetInt("Coins", ++coins);
      store->EndFrame();  // a no-op with nothing pending, as in EachWrite mode
    }
  }
  RemoveBenchFolder(file);
  state.SetLabel(std::string(eachFrame ? "each-frame" : "each-write") +
                 (state.range(1) == 1 ? ", full sync" : ", normal sync"));
}
BENCHMARK(BM_DurableSetInt)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});

// A frame that writes several keys: one transaction per frame against one per write.
void BM_FrameOfFiveWrites(benchmark::State& state) {
  engine::StoreOptions options;
  options.commit = state.range(0) == 1 ? engine::CommitMode::EachFrame : engine::CommitMode::EachWrite;
  const auto file = BenchFile("player.db");
  {
    auto store = engine::KeyValueStore::Open(file, options);
    std::int32_t value = 0;
    for (auto _ : state) {
      ++value;
      for (const char* key : {"Coins", "Level", "RoboLevelCompleted", "vehicles", "Volume"})
        store->SetInt(key, value);
      store->EndFrame();
    }
  }
  RemoveBenchFolder(file);
  state.SetLabel(state.range(0) == 1 ? "each-frame" : "each-write");
}
BENCHMARK(BM_FrameOfFiveWrites)->Arg(0)->Arg(1);

// What pausing costs: commit and checkpoint with a sync of the file.
void BM_FlushAfterAWrite(benchmark::State& state) {
  const auto file = BenchFile("player.db");
  {
    auto store = engine::KeyValueStore::Open(file);
    FillGameKeys(*store);
    std::int32_t coins = 0;
    for (auto _ : state) {
      store->SetInt("Coins", ++coins);
      store->Flush();
    }
  }
  RemoveBenchFolder(file);
}
BENCHMARK(BM_FlushAfterAWrite);

}  // namespace

BENCHMARK_MAIN();
