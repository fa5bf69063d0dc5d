#pragma once
#include <filesystem>
#include <string>

#include "platform/core/FieldCodec.h"

namespace engine {

// A file named in scene data by its path under the assets folder ("terrain/hills.png").
// Loading the scene checks that the file is there (or, in the browser, in a package fetched when
// asked for), so a wrong path fails the load with its name; what the file holds is read only when
// its object first becomes active.
struct AssetPath {
  std::string path;

  bool empty() const { return path.empty(); }
  std::filesystem::path Resolve() const;
};

template <>
struct FieldCodec<AssetPath> {
  static void Read(const nlohmann::json& v, AssetPath& out, FieldContext& ctx);
};

}  // namespace engine
