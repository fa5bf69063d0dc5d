#include "platform/scene/SceneLoader.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"

namespace engine {
namespace {

using nlohmann::json;

class LoadContext : public FieldContext {
 public:
  LoadContext(std::string file, std::filesystem::path assetsDir) : file_(std::move(file)), assets_(std::move(assetsDir)) {}

  void Fail(std::string reason) override {
    if (!error_.empty()) return;
    std::string where = objectPath_;
    for (const auto& segment : fieldPath_)
      where += (segment.starts_with("[") ? "" : (where.empty() ? "" : ": ")) + segment;
    error_ = file_ + ": " + (where.empty() ? "" : where + ": ") + reason;
  }
  bool Failed() const override { return !error_.empty(); }

  void ResolveObject(std::string path, std::function<void(GameObject&)> assign) override {
    steps_.push_back({std::move(path), std::move(assign), {}, Here()});
  }
  void Defer(std::function<void()> step) override { steps_.push_back({{}, {}, std::move(step), Here()}); }

  std::shared_ptr<const void> LoadAsset(std::string_view kind, const std::string& path) override {
    const AssetLoader* loader = FindAssetLoader(kind);
    if (!loader) {
      Fail("no loader for assets of kind \"" + std::string(kind) + "\"");
      return nullptr;
    }
    if (path.find("..") != std::string::npos || (!path.empty() && path[0] == '/')) {
      Fail("asset path \"" + path + "\" must stay inside the assets folder");
      return nullptr;
    }
    std::string error;
    auto asset = (*loader)((assets_ / path).string(), error);
    if (!asset) Fail("cannot load " + std::string(kind) + " \"" + path + "\": " + error);
    return asset;
  }

  void PushPath(std::string segment) override { fieldPath_.push_back(std::move(segment)); }
  void PopPath() override { fieldPath_.pop_back(); }

  void SetObject(std::string path) {
    objectPath_ = std::move(path);
    fieldPath_.clear();
  }

  // Runs the resolutions and deferred steps in order, against the built scene.
  void Resolve(const std::vector<GameObject*>& roots) {
    for (size_t i = 0; i < steps_.size() && !Failed(); ++i) {
      Step& s = steps_[i];
      objectPath_ = s.where.first;
      fieldPath_ = s.where.second;
      if (s.defer) {
        s.defer();
        continue;
      }
      GameObject* target = Find(roots, s.path);
      if (!target) {
        Fail("no object at path \"" + s.path + "\"");
        break;
      }
      s.assign(*target);
    }
  }

  const std::string& error() const { return error_; }

 private:
  using Where = std::pair<std::string, std::vector<std::string>>;
  struct Step {
    std::string path;
    std::function<void(GameObject&)> assign;
    std::function<void()> defer;
    Where where;
  };
  Where Here() const { return {objectPath_, fieldPath_}; }

  static GameObject* Find(const std::vector<GameObject*>& roots, std::string_view path) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots)
      if (root->name == first)
        return slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1));
    return nullptr;
  }

  std::string file_;
  std::filesystem::path assets_;
  std::string objectPath_;
  std::vector<std::string> fieldPath_;
  std::vector<Step> steps_;
  std::string error_;
};

const char* const kObjectKeys[] = {"name", "tag", "active", "position", "rotation", "scale", "components", "children"};

void BuildObject(Engine& engine, const json& data, GameObject* parent, Scene& scene, const std::string& parentPath,
                 LoadContext& ctx) {
  if (!data.is_object()) return ctx.Fail("an object must be a JSON object, got " + JsonTypeName(data));
  if (!data.contains("name") || !data["name"].is_string())
    return ctx.Fail("an object under \"" + (parentPath.empty() ? std::string("the scene") : parentPath) +
                    "\" has no \"name\"");
  std::string name = data["name"].get<std::string>();
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  ctx.SetObject(path);
  for (auto it = data.begin(); it != data.end(); ++it) {
    bool known = false;
    for (const char* k : kObjectKeys) known = known || it.key() == k;
    if (!known) return ctx.Fail("unknown key \"" + it.key() + "\"");
  }

  GameObject* o = engine.CreateDormantObject(name, parent, &scene);
  if (data.contains("tag")) FieldCodec<std::string>::Read(data["tag"], o->tag, ctx);
  if (data.contains("active")) {
    bool active = true;
    FieldCodec<bool>::Read(data["active"], active, ctx);
    engine.SetDormantActiveSelf(*o, active);
  }
  Vector3 v;
  if (data.contains("position")) {
    FieldCodec<Vector3>::Read(data["position"], v, ctx);
    o->transform().SetLocalPosition(v);
  }
  if (data.contains("rotation")) {
    FieldCodec<Vector3>::Read(data["rotation"], v, ctx);
    o->transform().SetLocalEulerAngles(v);
  }
  if (data.contains("scale")) {
    FieldCodec<Vector3>::Read(data["scale"], v, ctx);
    o->transform().SetLocalScale(v);
  }
  if (ctx.Failed()) return;

  if (data.contains("components")) {
    const json& list = data["components"];
    if (!list.is_array()) return ctx.Fail("\"components\" must be a list");
    for (const json& c : list) {
      ctx.SetObject(path);
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        return ctx.Fail("a component needs a \"type\"");
      std::string typeName = c["type"].get<std::string>();
      const TypeInfo* type = Types().Find(typeName);
      if (!type) return ctx.Fail("unknown component type \"" + typeName + "\"");
      if (!type->create) return ctx.Fail("type " + typeName + " is not a component");
      Component* component = o->AddComponent(*type);  // the object is dormant: no Awake yet
      ctx.PushPath(typeName);
      if (c.contains("enabled")) {
        bool enabled = true;
        FieldCodec<bool>::Read(c["enabled"], enabled, ctx);
        engine.SetComponentEnabled(*component, enabled);
      }
      ReadFields(*type, component, c, ctx, {"type", "enabled"});
      ctx.PopPath();
      if (ctx.Failed()) return;
    }
  }
  if (data.contains("children")) {
    const json& list = data["children"];
    if (!list.is_array()) return ctx.Fail("\"children\" must be a list");
    for (const json& child : list) {
      BuildObject(engine, child, o, scene, path, ctx);
      if (ctx.Failed()) return;
    }
  }
}

}  // namespace

SceneBuildResult BuildScene(Engine& engine, const std::string& sceneName, const json& document,
                            const std::string& fileLabel, const std::filesystem::path& assetsDir) {
  LoadContext ctx(fileLabel, assetsDir);
  Scene& scene = engine.AddSceneInactive(sceneName);
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
    ctx.Fail("a scene file is an object with a list \"objects\"");
  } else {
    for (auto it = document.begin(); it != document.end(); ++it)
      if (it.key() != "objects") ctx.Fail("unknown key \"" + it.key() + "\"");
    for (const json& o : document["objects"]) {
      if (ctx.Failed()) break;
      BuildObject(engine, o, nullptr, scene, "", ctx);
    }
  }
  if (!ctx.Failed()) ctx.Resolve(scene.roots());
  if (ctx.Failed()) {
    engine.DiscardDormant(scene.roots());
    engine.RemoveScene(scene);
    return {nullptr, ctx.error()};
  }
  return {&scene, {}};
}

std::optional<json> ReadSceneFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot open the scene file";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The parser's exception carries the byte offset of the fault; it stops here.
  try {
    return json::parse(text.str());
  } catch (const json::parse_error& e) {
    error = file.string() + ": malformed JSON: " + e.what();
    return std::nullopt;
  }
}

}  // namespace engine
