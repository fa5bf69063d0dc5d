#pragma once
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Result.h"

namespace engine {

class Scene;
class AsyncOperation;
// Ends a background load: with an error it is logged and kept, else progress reaches 1.
void FinishSceneLoad(AsyncOperation& op, std::optional<std::string> error);

// A scene load running in the background. `progress` climbs to 0.9 while the
// file and the files it includes are read and parsed off the main thread; the
// scene is then built on the main thread a few milliseconds a frame, and
// `progress` reaches 1 when the new scene has replaced the current one.
class AsyncOperation {
 public:
  float progress() const { return progress_.load(); }
  bool isDone() const { return done_.load(); }
  const std::string& error() const { return error_; }  // set when the load failed (then isDone)

 private:
  friend class SceneManager;
  friend void FinishSceneLoad(AsyncOperation& op, std::optional<std::string> error);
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
  // The same, reading and parsing the files on a worker thread and building the
  // scene over the next frames; the scene replaces the current one at the end of
  // the frame in which it is complete. A scene loaded meanwhile by another load
  // ends this one, as does a refused scene (logged; the current scene stays).
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Loads at once (start-up, tools and tests).
  static Status LoadSceneNow(const std::string& name);

  // The time each frame gives to building a scene that loads in the background; at least one
  // object is built per frame whatever it is (0: one object a frame, for tests).
  static constexpr std::chrono::microseconds kDefaultBuildSliceTime{4000};
  static void SetBuildSliceTime(std::chrono::microseconds slice);

  static Scene* GetActiveScene();
  static bool SceneExists(const std::string& name);
};

}  // namespace engine
