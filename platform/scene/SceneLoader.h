#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Result.h"

namespace engine {

class Engine;
class Scene;

// Builds a scene from its data. The scene loads whole or not at all: every object
// and component is made and every reference resolved before any life-cycle call;
// on the first error everything built is freed silently and the error, naming the
// file, the object path and the reason, is returned.
//
// An object may stand for another file's object: {"include": "vehicles/Jeep.json", ...}.
// The included file has the scene form with exactly one root object,
// {"objects": [{"name": "Jeep", ...}]}, and its path is relative to the assets folder.
// Beside "include", the placing object may give:
//   "name", "tag", "active", "position", "rotation", "scale": replace the included root's own;
//   "components": each entry sets the given fields of the root's first component of that
//                 "type" (adding one when the root has none);
//   "children":   objects added under the included root;
//   "overrides":  [{"path": "Chassis/Body", <tag, active, position, rotation, scale,
//                 components, children as above>}] for objects inside the included root.
// Example, one vehicle file placed twice:
//   {"include": "vehicles/Jeep.json", "name": "Player", "position": [0, 2, 0],
//    "components": [{"type": "Rigidbody", "mass": 1400}],
//    "overrides": [{"path": "Body", "components": [{"type": "MeshRenderer", "color": "#cc2222"}]}]}
//   {"include": "vehicles/Jeep.json", "name": "Ghost", "active": false}
// References written inside an included file are paths from its own root, by the name the file
// gives that root ("Jeep/Chassis"), so each placement resolves to its own objects; references
// written in the placing file (its overrides included) are paths of the placing file's scene.
// Included files may include others. A missing, malformed or ill-formed included file, an
// include cycle, and an override path that names nothing are refused, naming the placing
// file, the object path and the included file.
// Gives the new scene, built but not yet awake, or why it was refused.
Result<Scene*> BuildScene(Engine& engine, const std::string& sceneName, const nlohmann::json& document,
                          const std::string& fileLabel, const std::filesystem::path& assetsDir);

// The files a scene document includes, read and parsed ahead (on a loading thread), so that
// building the scene reads no file. A file that cannot be read is left out: the build then
// refuses it at the place that includes it.
struct IncludedFiles;
std::shared_ptr<const IncludedFiles> ReadIncludedFiles(const nlohmann::json& document,
                                                       const std::filesystem::path& assetsDir);

// BuildScene a piece at a time, so that a large scene builds over several frames instead of
// stalling one: each Continue builds objects in data order until its deadline, then stops
// between two objects (an included file's objects are built together). The last piece resolves
// the references. The result is the same as BuildScene's, whole or refused; until then the
// scene's objects are dormant: nothing sees them, and no life-cycle call reaches them.
class SceneBuild {
 public:
  SceneBuild(Engine& engine, const std::string& sceneName, std::shared_ptr<const nlohmann::json> document,
             const std::string& fileLabel, const std::filesystem::path& assetsDir,
             std::shared_ptr<const IncludedFiles> includedFiles = nullptr);
  ~SceneBuild();  // leaves the engine alone: Abandon frees what an unfinished build made
  SceneBuild(const SceneBuild&) = delete;
  SceneBuild& operator=(const SceneBuild&) = delete;

  // True once finished, built or refused.
  bool Continue(std::chrono::steady_clock::time_point deadline);
  // The scene or why it was refused, once finished.
  const Result<Scene*>& Outcome() const;
  // Frees the dormant objects of an unfinished build and its scene.
  void Abandon();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Reads and parses a scene file, or says which file and why it cannot.
Result<nlohmann::json> ReadSceneFile(const std::filesystem::path& file);

}  // namespace engine
