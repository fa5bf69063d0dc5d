#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Engine;
class Scene;

// Builds a scene from its data. The scene loads whole or not at all: every object
// and component is made and every reference resolved before any life-cycle call;
// on the first error everything built is freed silently and the error, naming the
// file, the object path and the reason, is returned.
struct SceneBuildResult {
  Scene* scene = nullptr;  // the new scene, built but not yet awake
  std::string error;       // empty on success
};

SceneBuildResult BuildScene(Engine& engine, const std::string& sceneName, const nlohmann::json& document,
                            const std::string& fileLabel, const std::filesystem::path& assetsDir);

// Reads and parses a scene file; nullopt with `error` set when it cannot.
std::optional<nlohmann::json> ReadSceneFile(const std::filesystem::path& file, std::string& error);

}  // namespace engine
