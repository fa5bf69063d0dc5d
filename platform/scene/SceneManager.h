#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Scene;

// A scene load running in the background. `progress` climbs to 0.9 while the
// file is read and parsed off the main thread, and reaches 1 when the new scene
// has replaced the current one.
class AsyncOperation {
 public:
  float progress() const { return progress_.load(); }
  bool isDone() const { return done_.load(); }
  const std::string& error() const { return error_; }  // set when the load failed (then isDone)

 private:
  friend class SceneManager;
  std::atomic<float> progress_{0};
  std::atomic<bool> done_{false};
  std::string error_;
};

// Scenes by name: the files "<name>.json" in the scenes folder.
class SceneManager {
 public:
  static void SetScenesFolder(std::filesystem::path folder);
  static const std::filesystem::path& ScenesFolder();
  static void SetAssetsFolder(std::filesystem::path folder);
  static const std::filesystem::path& AssetsFolder();

  // Replaces every scene but the survivors' with the named one at the end of the
  // frame. An unknown or broken scene is logged and the current scene stays.
  static void LoadScene(const std::string& name);
  // The same, reading and parsing the file on a worker thread; the scene replaces
  // the current one at the end of the frame in which it is ready.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Loads at once (start-up, tools and tests); returns the error, if any.
  static std::optional<std::string> LoadSceneNow(const std::string& name);

  static Scene* GetActiveScene();
  static bool SceneExists(const std::string& name);
};

}  // namespace engine
