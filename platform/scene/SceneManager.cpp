#include "platform/scene/SceneManager.h"

#include <functional>
#include <future>
#include <thread>

#include <nlohmann/json.hpp>

#include "build_settings.h"
#include "platform/core/Background.h"
#include "platform/scene/AssetDelivery.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFailure.h"
#include "platform/scene/SceneLoader.h"

namespace engine {
namespace {

std::filesystem::path& AssetsDir() {
  static std::filesystem::path dir = build_settings::kAssetsDir;
  return dir;
}

std::filesystem::path& ScenesDir() {
  static std::filesystem::path dir = AssetsDir() / "scenes";
  return dir;
}

// Scene names come from scene data; keep them to plain names so a name can never
// reach outside the scenes folder.
bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ')) return false;
  return true;
}

std::filesystem::path FileOf(const std::string& name) { return ScenesDir() / (name + ".json"); }

// The file as it is reached from the assets folder the run was given, so that every message
// names it in the one form the user typed (or the build's folder, when none was given).
std::string Label(const std::filesystem::path& file) { return file.string(); }

// Background loads whose scene is being built now. A scene that replaces the current one first
// abandons them: their dormant scenes would otherwise go with the unloaded ones under them.
struct BuildInProgress {
  SceneBuild* build;
  AsyncOperation* operation;
  std::string name;
};
std::vector<BuildInProgress>& BuildsInProgress() {
  static std::vector<BuildInProgress> builds;
  return builds;
}

void AbandonBuildsInProgress(const std::string& replacedBy) {
  auto builds = std::move(BuildsInProgress());
  BuildsInProgress().clear();
  for (const BuildInProgress& b : builds) {
    b.build->Abandon();
    FinishSceneLoad(*b.operation,
                    "the load of \"" + b.name + "\" gave way to \"" + replacedBy + "\", loaded meanwhile");
  }
}

void Activate(Engine& engine, Scene& scene) {
  engine.UnloadNonPersistentScenes(&scene);
  engine.SetActiveScene(scene);
  engine.WakeScene(scene);
}

Status Replace(const std::string& name, const nlohmann::json& doc, const std::string& label) {
  Engine& engine = *Engine::Current();
  Result<Scene*> built = BuildScene(engine, name, doc, label, AssetsDir());
  if (!built) return Fail(built.error());
  AbandonBuildsInProgress(name);
  Activate(engine, **built);
  return {};
}

Status LoadNamed(const std::string& name) {
  if (!ValidName(name)) return Fail("no scene named \"" + name + "\"");
  std::filesystem::path file = FileOf(name);
  if (!std::filesystem::exists(file)) return Fail("no scene named \"" + name + "\" (" + Label(file) + ")");
  auto doc = ReadSceneFile(file);
  if (!doc) return Fail(doc.error());
  return Replace(name, *doc, Label(file));
}

// A background load that is refused (not one that gave way to another scene) fails the game's
// way into that scene as a broken file it reads would.
void FailSceneLoad(AsyncOperation& op, const std::string& name, const std::string& error) {
  if (op.isDone()) return;
  FinishSceneLoad(op, error);  // logs it
  RecordSceneLoadFailure(name, "Scene couldn't be loaded: " + error);
}

struct ParsedScene {
  std::shared_ptr<const nlohmann::json> doc;
  std::shared_ptr<const IncludedFiles> included;
  std::string error;
};

// How long a frame may spend building a scene that loads in the background: by default a small
// share of a 60 Hz frame, so that what is on screen keeps moving while the new scene is built.
std::chrono::microseconds& BuildSliceTime() {
  static std::chrono::microseconds slice = SceneManager::kDefaultBuildSliceTime;
  return slice;
}

// A background load after its files are read: the scene is built a slice per frame at the end
// of the frame, then replaces the current one at the end of the frame in which it is complete.
class BackgroundBuild : public std::enable_shared_from_this<BackgroundBuild> {
 public:
  BackgroundBuild(std::shared_ptr<AsyncOperation> op, std::string name, std::string label)
      : op_(std::move(op)), name_(std::move(name)), label_(std::move(label)) {}
  ~BackgroundBuild() { Unregister(); }

  // Checks at the end of each frame whether the files have been read.
  void AwaitFiles(std::shared_future<ParsedScene> parsed) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    engine->AtEndOfFrame([self = shared_from_this(), parsed] {
      if (parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return self->AwaitFiles(parsed);
      const ParsedScene& result = parsed.get();
      if (!result.doc) return FailSceneLoad(*self->op_, self->name_, result.error);
      self->build_ = std::make_unique<SceneBuild>(*Engine::Current(), self->name_, result.doc, self->label_,
                                                  AssetsDir(), result.included);
      BuildsInProgress().push_back({self->build_.get(), self->op_.get(), self->name_});
      self->BuildSlice();
    });
  }

 private:
  void BuildSlice() {
    if (op_->isDone()) return;  // abandoned for a scene loaded meanwhile
    Engine& engine = *Engine::Current();
    if (!build_->Continue(std::chrono::steady_clock::now() + BuildSliceTime())) {
      engine.AtEndOfFrame([self = shared_from_this()] { self->BuildSlice(); });
      return;
    }
    Unregister();
    const Result<Scene*>& built = build_->Outcome();
    if (!built) return FailSceneLoad(*op_, name_, built.error());
    AbandonBuildsInProgress(name_);
    Activate(engine, **built);
    FinishSceneLoad(*op_, std::nullopt);
  }

  void Unregister() {
    std::erase_if(BuildsInProgress(), [this](const BuildInProgress& b) { return b.build == build_.get(); });
  }

  std::shared_ptr<AsyncOperation> op_;
  std::string name_;
  std::string label_;
  std::unique_ptr<SceneBuild> build_;
};

}  // namespace

void FinishSceneLoad(AsyncOperation& op, std::optional<std::string> error) {
  if (op.isDone()) return;
  if (error) {
    op.error_ = *error;
    Debug::LogError("Scene couldn't be loaded: " + *error);
  } else {
    op.progress_ = 1.0f;
  }
  op.done_ = true;
}

void SceneManager::SetScenesFolder(std::filesystem::path folder) { ScenesDir() = std::move(folder); }
const std::filesystem::path& SceneManager::ScenesFolder() { return ScenesDir(); }
void SceneManager::SetAssetsFolder(std::filesystem::path folder) {
  AssetsDir() = std::move(folder);
  ScenesDir() = AssetsDir() / "scenes";
}
const std::filesystem::path& SceneManager::AssetsFolder() { return AssetsDir(); }

void SceneManager::SetBuildSliceTime(std::chrono::microseconds slice) { BuildSliceTime() = slice; }

bool SceneManager::SceneExists(const std::string& name) {
  return ValidName(name) && std::filesystem::exists(FileOf(name));
}

Status SceneManager::LoadSceneNow(const std::string& name) { return LoadNamed(name); }

void SceneManager::LoadScene(const std::string& name) {
  Engine::Current()->AtEndOfFrame([name] {
    if (Status loaded = LoadNamed(name); !loaded)
      ReportSceneFailure("Scene '" + name + "' couldn't be loaded: " + loaded.error());
  });
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!SceneExists(name)) {
    FailSceneLoad(*op, name, "no scene named \"" + name + "\"");
    return op;
  }
  std::filesystem::path file = FileOf(name);
  std::filesystem::path assets = AssetsDir();
  auto read = [file, assets, op, name] {
    std::shared_future<ParsedScene> parsed = RunInBackground([file, assets, op] {
      ParsedScene result;
      Result<nlohmann::json> doc = ReadSceneFile(file);
      result.error = doc.error();
      if (doc) {
        auto shared = std::make_shared<const nlohmann::json>(std::move(*doc));
        result.included = ReadIncludedFiles(*shared, assets);
        result.doc = std::move(shared);
      }
      op->progress_ = 0.9f;
      return result;
    });
    std::make_shared<BackgroundBuild>(op, name, Label(file))->AwaitFiles(parsed);
  };
  if (AssetDelivery::Complete() || !Engine::Current()) {
    read();
    return op;
  }
  // Data still on its way (the browser's levels): the files are read once it is all in, the
  // progress showing its download meanwhile; a fetch that fails ends the load with its reason.
  auto wait = std::make_shared<std::function<void()>>();
  // Each frame's call holds the waiting step; the step itself holds only a weak handle, so it goes
  // with the last call.
  *wait = [op, name, read, self = std::weak_ptr<std::function<void()>>(wait)] {
    if (op->isDone()) return;
    if (auto failure = AssetDelivery::Failure())
      return FailSceneLoad(*op, name, "its data did not arrive: " + *failure);
    if (!AssetDelivery::Complete()) {
      op->progress_ = 0.8f * AssetDelivery::Progress();
      Engine* engine = Engine::Current();
      if (auto again = self.lock(); engine && again) engine->AtEndOfFrame([again] { (*again)(); });
      return;
    }
    read();
  };
  (*wait)();
  return op;
}

Scene* SceneManager::GetActiveScene() {
  return Engine::Current() ? Engine::Current()->ActiveScene() : nullptr;
}

}  // namespace engine
