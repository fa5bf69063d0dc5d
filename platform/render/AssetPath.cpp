/*
 * Reads an asset path from scene JSON and joins it to the assets folder on request. A null gives
 * an empty path; other values are checked on a candidate first, so a rejected one leaves out
 * unchanged.
 */
#include "platform/render/AssetPath.h"

#include <system_error>

#include "platform/scene/AssetDelivery.h"
#include "platform/scene/SceneManager.h"

namespace engine {

std::filesystem::path AssetPath::Resolve() const { return SceneManager::AssetsFolder() / path; }

void FieldCodec<AssetPath>::Read(const nlohmann::json& v, AssetPath& out, FieldContext& ctx) {
  if (v.is_null()) {
    out = {};
    return;
  }
  if (!v.is_string()) return ctx.Fail("expected a file path under the assets folder, got " + JsonTypeName(v));
  AssetPath candidate{v.get<std::string>()};
  const std::filesystem::path relative(candidate.path);
  bool inside = !relative.is_absolute();
  // Compares whole path parts: "a/../b" is refused, while a file named "..b" passes.
  for (const auto& part : relative) inside = inside && part != "..";
  if (!inside) return ctx.Fail("\"" + candidate.path + "\" is not a path inside the assets folder");
  std::error_code ec;
  if (candidate.path.empty() || (!std::filesystem::is_regular_file(candidate.Resolve(), ec) &&
                                 !AssetDelivery::Delivers(candidate.path)))
    return ctx.Fail("no file \"" + candidate.path + "\" in the assets folder");
  out = std::move(candidate);
}

}  // namespace engine
