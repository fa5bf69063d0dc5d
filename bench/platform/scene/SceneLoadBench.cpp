// Loading large scenes from their files, through their first frame: 30,000 sibling objects that
// each look up a manager and their own components when they start (as house-ad slots do), 30,000
// such components on one object, and the deepest nesting a scene may have. Each iteration reads
// and parses the file, builds and wakes the scene, runs the first frame's Start calls, and ends
// with the engine (not timed).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiTypes.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

class Manager : public Component {
 public:
  static void Describe(TypeBuilder<Manager>&) {}
};

// Starts as a house-ad slot does: finds the scene's manager and the image and button beside it.
class Slot : public Component {
 public:
  bool found = false;
  static void Describe(TypeBuilder<Slot>&) {}
  void Start() override {
    found = FindObjectOfType<Manager>() != nullptr && GetComponent<Image>() != nullptr &&
            GetComponent<Button>() != nullptr;
    benchmark::DoNotOptimize(found);
  }
};

// The scene files, in a folder of their own that goes when the program ends.
struct BenchFolder {
  TempFolder folder{"scene-bench"};
  const fs::path& dir = folder.Path();
  BenchFolder() {
    fs::create_directories(dir / "scenes");
    RegisterUiTypes();
    RegisterType<Manager>("Manager");
    RegisterType<Slot>("Slot");
    SceneManager::SetAssetsFolder(dir);
  }
};

const fs::path& Folder() {
  static const BenchFolder folder;
  return folder.dir;
}

void Write(const std::string& name, const std::string& json) {
  std::ofstream(Folder() / "scenes" / (name + ".json")) << json;
}

std::string WideScene(int objects) {
  std::string text = R"({"objects": [{"name": "Manager", "components": [{"type": "Manager"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
  for (int i = 0; i < objects; ++i) {
    const std::string name = "S" + std::to_string(i);
    text += (i ? "," : "") + std::string(R"({"name": ")") + name +
            R"(", "components": [{"type": "RectLayout", "sizeDelta": [10, 10]}, {"type": "Image"},
              {"type": "Button", "targetGraphic": "Canvas/)" +
            name + R"("}, {"type": "Slot"}]})";
  }
  return text + "]}]}";
}

std::string ManyComponentsScene(int components) {
  std::string text = R"({"objects": [{"name": "Manager", "components": [{"type": "Manager"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "Slots", "components": [
      {"type": "RectLayout"}, {"type": "Image"}, {"type": "Button"})";
  for (int i = 0; i < components; ++i) text += R"(, {"type": "Slot"})";
  return text + "]}]}]}";
}

std::string DeepScene(int depth) {
  std::string text = R"({"objects": [)";
  for (int level = 1; level <= depth; ++level)
    text += R"({"name": "L)" + std::to_string(level) + R"(", "components": [{"type": "Slot"}])" +
            (level < depth ? R"(, "children": [)" : "");
  for (int level = 1; level <= depth; ++level) text += level < depth ? "}]" : "}";
  return text + "]}";
}

void Load(benchmark::State& state, const std::string& name, const std::string& json) {
  Folder();
  Write(name, json);
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    SetUpEngine(*engine);
    state.ResumeTiming();
    if (const Status loaded = SceneManager::LoadSceneNow(name); !loaded) state.SkipWithError(loaded.error().c_str());
    engine->Step();
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LoadWideScene(benchmark::State& state) {
  Load(state, "Wide", WideScene(static_cast<int>(state.range(0))));
}
void BM_LoadManyComponentsOnOneObject(benchmark::State& state) {
  Load(state, "Many", ManyComponentsScene(static_cast<int>(state.range(0))));
}
void BM_LoadDeepestScene(benchmark::State& state) {
  Load(state, "Deep", DeepScene(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_LoadWideScene)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadManyComponentsOnOneObject)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDeepestScene)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
