#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace engine {

class GameObject;

// What a field reader needs from the scene loader: a place to report the first
// error, references resolved once every object of the scene exists, and assets.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  virtual void Fail(std::string reason) = 0;
  virtual bool Failed() const = 0;
  // Calls `assign` with the object at `path` ("Root/Child") after all objects
  // exist; a path that names no object fails the load.
  virtual void ResolveObject(std::string path, std::function<void(GameObject&)> assign) = 0;
  // Runs `step` after the resolutions asked for before it, in order.
  virtual void Defer(std::function<void()> step) = 0;
  // Loads an asset of a registered kind ("sprite", "audio", ...) by path relative
  // to the assets folder; null after Fail().
  virtual std::shared_ptr<const void> LoadAsset(std::string_view kind, const std::string& path) = 0;
  // Prefixes error messages with where in a nested value the reader is.
  virtual void PushPath(std::string segment) = 0;
  virtual void PopPath() = 0;
};

// Asset loaders by kind: the asset, or why it cannot be loaded.
using AssetLoader = std::function<Result<std::shared_ptr<const void>>(const std::string& path)>;
void RegisterAssetLoader(std::string kind, AssetLoader loader);
const AssetLoader* FindAssetLoader(std::string_view kind);

}  // namespace engine
