#include "platform/scene/SceneManager.h"

#include <future>
#include <thread>

#include <nlohmann/json.hpp>

#include "build_settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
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

std::optional<std::string> Replace(const std::string& name, const nlohmann::json& doc, const std::string& label) {
  Engine& engine = *Engine::Current();
  SceneBuildResult built = BuildScene(engine, name, doc, label, AssetsDir());
  if (!built.scene) return built.error;
  engine.UnloadNonPersistentScenes(built.scene);
  engine.SetActiveScene(*built.scene);
  engine.WakeScene(*built.scene);
  return std::nullopt;
}

std::optional<std::string> LoadNamed(const std::string& name) {
  if (!ValidName(name)) return "no scene named \"" + name + "\"";
  std::filesystem::path file = FileOf(name);
  if (!std::filesystem::exists(file)) return "no scene named \"" + name + "\" (" + Label(file) + ")";
  std::string error;
  auto doc = ReadSceneFile(file, error);
  if (!doc) return error;
  return Replace(name, *doc, Label(file));
}

struct ParsedScene {
  std::optional<nlohmann::json> doc;
  std::string error;
};

// Checks each frame whether the background read has finished; when it has, the
// new scene replaces the current one at the end of that frame.
void PollAsync(std::shared_ptr<AsyncOperation> op, std::shared_future<ParsedScene> parsed, std::string name,
               std::string label, void (*finish)(AsyncOperation&, std::optional<std::string>)) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  engine->AtEndOfFrame([op, parsed, name, label, finish] {
    if (parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      PollAsync(op, parsed, name, label, finish);
      return;
    }
    const ParsedScene& result = parsed.get();
    if (!result.doc) return finish(*op, result.error);
    finish(*op, Replace(name, *result.doc, label));
  });
}

}  // namespace

void SceneManager::SetScenesFolder(std::filesystem::path folder) { ScenesDir() = std::move(folder); }
const std::filesystem::path& SceneManager::ScenesFolder() { return ScenesDir(); }
void SceneManager::SetAssetsFolder(std::filesystem::path folder) {
  AssetsDir() = std::move(folder);
  ScenesDir() = AssetsDir() / "scenes";
}
const std::filesystem::path& SceneManager::AssetsFolder() { return AssetsDir(); }

bool SceneManager::SceneExists(const std::string& name) { return ValidName(name) && std::filesystem::exists(FileOf(name)); }

std::optional<std::string> SceneManager::LoadSceneNow(const std::string& name) { return LoadNamed(name); }

void SceneManager::LoadScene(const std::string& name) {
  Engine::Current()->AtEndOfFrame([name] {
    if (auto error = LoadNamed(name)) Debug::LogError("Scene '" + name + "' couldn't be loaded: " + *error);
  });
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  auto finish = [](AsyncOperation& o, std::optional<std::string> error) {
    if (error) {
      o.error_ = *error;
      Debug::LogError("Scene couldn't be loaded: " + *error);
    } else {
      o.progress_ = 1.0f;
    }
    o.done_ = true;
  };
  if (!SceneExists(name)) {
    finish(*op, "no scene named \"" + name + "\"");
    return op;
  }
  std::filesystem::path file = FileOf(name);
  std::shared_future<ParsedScene> parsed = std::async(std::launch::async, [file, op] {
    ParsedScene result;
    result.doc = ReadSceneFile(file, result.error);
    op->progress_ = 0.9f;
    return result;
  }).share();
  PollAsync(op, parsed, name, Label(file), finish);
  return op;
}

Scene* SceneManager::GetActiveScene() { return Engine::Current() ? Engine::Current()->ActiveScene() : nullptr; }

}  // namespace engine
