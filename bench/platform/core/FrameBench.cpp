// A frame over many components with an empty Update, next to the plain loop of
// virtual calls it stands on; and delayed calls scheduled and serviced at scale.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/TypeBuilder.h"

namespace {

using namespace engine;

class Empty : public Component {
 public:
  void Update() override { benchmark::ClobberMemory(); }
};

struct Plain {
  virtual ~Plain() = default;
  virtual void Update() { benchmark::ClobberMemory(); }
};
// A second override, chosen at run time, keeps the compiler from turning the
// loop's calls into direct ones; every object is still of one type, as in a scene.
struct OtherPlain : Plain {
  void Update() override { benchmark::ClobberMemory(); }
};
volatile bool gUseOther = false;
std::unique_ptr<Plain> MakePlain() {
  return gUseOther ? std::make_unique<OtherPlain>() : std::make_unique<Plain>();
}

void BM_EngineFrame(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < state.range(0); ++i) GameObject::Create("o")->AddComponent<Empty>();
  engine.Step();
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrame)->Arg(10000);

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> objects;
  for (int i = 0; i < state.range(0); ++i) objects.push_back(MakePlain());
  for (auto _ : state)
    for (auto& o : objects) o->Update();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

class Target : public Component {
 public:
  int calls = 0;
  static void Describe(TypeBuilder<Target>& t) { t.Op("Hit", &Target::Hit); }
  void Hit() { ++calls; }
};

// Schedules n calls spread over one second, then steps until all have run.
void BM_DelayedCalls(benchmark::State& state) {
  RegisterType<Target>("BenchTarget");
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>(std::make_unique<FixedStepClock>(1.0 / 60));
    std::vector<Target*> targets;
    for (int i = 0; i < 100; ++i) targets.push_back(GameObject::Create("t")->AddComponent<Target>());
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) targets[i % 100]->Invoke("Hit", static_cast<float>(i % 997) / 997.0f);
    for (int f = 0; f < 62; ++f) engine->Step();
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_DelayedCalls)->RangeMultiplier(4)->Range(625, 40000)->Complexity(benchmark::oNLogN);

// Unloads a scene of n objects, each with a component that has a pending delayed call:
// the destroy flush must stay linear in the number of objects.
void BM_UnloadScene(benchmark::State& state) {
  RegisterType<Target>("BenchTarget");
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>(std::make_unique<FixedStepClock>(1.0 / 60));
    engine->CreateScene("Level");
    for (int i = 0; i < n; ++i) GameObject::Create("t")->AddComponent<Target>()->Invoke("Hit", 100);
    state.ResumeTiming();
    engine->UnloadNonPersistentScenes();
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_UnloadScene)->RangeMultiplier(4)->Range(625, 40000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
