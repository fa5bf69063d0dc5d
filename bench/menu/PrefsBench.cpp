// Prefs::GetInt on a present key (the coin labels read "Coins" every frame) next to the plain
// hash-map lookup it should stay close to.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"
#include "platform/store/ScopedPlayerStore.h"

namespace {

// Fifteen filler keys; with "Coins" added the map below holds 16 entries, so the lookup has
// neighbours to tell apart.
const char* const kKeys[] = {
    "vehicles", "Level", "RoboLevelCompleted", "Volume", "Controls", "2", "3", "4", "5", "6", "7", "8",
    "9",        "10",    "RewardCoins"};

void BM_PrefsGetInt(benchmark::State& state) {
  engine::ScopedPlayerStore store;
  for (const char* key : kKeys) Prefs::SetInt(key, 1);
  Prefs::SetInt(PrefsKeys::Coins, 1234);
  for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetInt(PrefsKeys::Coins));
}
BENCHMARK(BM_PrefsGetInt);

// The same read with the key written as a literal instead of the PrefsKeys constant; a gap between
// the two is the cost of how the key is passed.
void BM_PrefsGetIntByLiteral(benchmark::State& state) {
  engine::ScopedPlayerStore store;
  for (const char* key : kKeys) Prefs::SetInt(key, 1);
  Prefs::SetInt("Coins", 1234);
  for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetInt("Coins"));
}
BENCHMARK(BM_PrefsGetIntByLiteral);

void BM_UnorderedMapFind(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (const char* key : kKeys) map[key] = 1;
  map["Coins"] = 1234;
  // Built once outside the loop, so the timing covers hashing and comparing but not making the
  // string.
  const std::string key = "Coins";
  for (auto _ : state) benchmark::DoNotOptimize(map.find(key));
}
BENCHMARK(BM_UnorderedMapFind);

}  // namespace

BENCHMARK_MAIN();
