#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"

namespace engine {
namespace {

using nlohmann::json;

// Where an included file's objects were placed: references inside the file are paths from
// its own root, by the name the file gives it, whatever the placing object renamed it to.
struct IncludeScope {
  std::string rootName;
  GameObject* root = nullptr;
  std::string chain;  // "in \"vehicles/Jeep.json\" included at Level/Player", nested ones after
};
using ScopePtr = std::shared_ptr<IncludeScope>;

class LoadContext : public FieldContext {
 public:
  LoadContext(std::string file, std::filesystem::path assetsDir) : file_(std::move(file)), assets_(std::move(assetsDir)) {}

  void Fail(std::string reason) override {
    if (!error_.empty()) return;
    std::string where = objectPath_;
    for (const auto& segment : fieldPath_)
      where += (segment.starts_with("[") ? "" : (where.empty() ? "" : ": ")) + segment;
    error_ = file_ + ": " + (where.empty() ? "" : where + ": ") + reason + (scope_ ? " (" + scope_->chain + ")" : "");
  }
  bool Failed() const override { return !error_.empty(); }

  void ResolveObject(std::string path, std::function<void(GameObject&)> assign) override {
    steps_.push_back({std::move(path), std::move(assign), {}, Here(), scope_});
  }
  void Defer(std::function<void()> step) override {
    steps_.push_back({{}, {}, std::move(step), Here(), scope_});
  }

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

  // Included files, innermost last: for references, messages and cycles.
  const std::vector<std::string>& includeStack() const { return includeStack_; }
  ScopePtr EnterInclude(std::string file, const std::string& placedAt, std::string rootName) {
    auto scope = std::make_shared<IncludeScope>();
    scope->rootName = std::move(rootName);
    scope->chain = "in \"" + file + "\" included at " + placedAt + (scope_ ? "; " + scope_->chain : "");
    includeStack_.push_back(std::move(file));
    outerScopes_.push_back(scope_);
    scope_ = scope;
    return scope;
  }
  void LeaveInclude() {
    includeStack_.pop_back();
    scope_ = outerScopes_.back();
    outerScopes_.pop_back();
  }

  // Runs the resolutions and deferred steps in order, against the built scene.
  void Resolve(const std::vector<GameObject*>& roots) {
    for (size_t i = 0; i < steps_.size() && !Failed(); ++i) {
      Step& s = steps_[i];
      objectPath_ = s.where.first;
      fieldPath_ = s.where.second;
      scope_ = s.scope;
      if (s.defer) {
        s.defer();
        continue;
      }
      GameObject* target = s.scope ? FindInScope(*s.scope, s.path) : Find(roots, s.path);
      if (!target) {
        Fail("no object at path \"" + s.path + "\"");
        break;
      }
      s.assign(*target);
    }
  }

  const std::string& error() const { return error_; }
  const std::filesystem::path& assets() const { return assets_; }

 private:
  using Where = std::pair<std::string, std::vector<std::string>>;
  struct Step {
    std::string path;
    std::function<void(GameObject&)> assign;
    std::function<void()> defer;
    Where where;
    ScopePtr scope;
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

  static GameObject* FindInScope(const IncludeScope& scope, std::string_view path) {
    size_t slash = path.find('/');
    if (!scope.root || path.substr(0, slash) != scope.rootName) return nullptr;
    return slash == std::string_view::npos ? scope.root : scope.root->FindChild(path.substr(slash + 1));
  }

  std::string file_;
  std::filesystem::path assets_;
  ScopePtr scope_;
  std::vector<ScopePtr> outerScopes_;
  std::vector<std::string> includeStack_;
  std::string objectPath_;
  std::vector<std::string> fieldPath_;
  std::vector<Step> steps_;
  std::string error_;
};

const char* const kObjectKeys[] = {"name", "tag", "active", "position", "rotation", "scale", "components", "children"};
const char* const kIncludeKeys[] = {"include",    "name",       "tag",      "active",   "position",
                                    "rotation",   "scale",      "components", "children", "overrides"};
const char* const kOverrideKeys[] = {"path", "tag", "active", "position", "rotation", "scale", "components", "children"};

template <size_t N>
bool KnownKeys(const json& data, const char* const (&keys)[N], LoadContext& ctx) {
  for (auto it = data.begin(); it != data.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) {
      ctx.Fail("unknown key \"" + it.key() + "\"");
      return false;
    }
  }
  return true;
}

GameObject* BuildObject(Engine& engine, const json& data, GameObject* parent, Scene& scene,
                        const std::string& parentPath, LoadContext& ctx);

// The object's own fields: tag, active, position, rotation, scale.
void ReadObjectFields(Engine& engine, const json& data, GameObject& o, LoadContext& ctx) {
  if (data.contains("tag")) FieldCodec<std::string>::Read(data["tag"], o.tag, ctx);
  if (data.contains("active")) {
    bool active = true;
    FieldCodec<bool>::Read(data["active"], active, ctx);
    engine.SetDormantActiveSelf(o, active);
  }
  Vector3 v;
  if (data.contains("position")) {
    FieldCodec<Vector3>::Read(data["position"], v, ctx);
    o.transform().SetLocalPosition(v);
  }
  if (data.contains("rotation")) {
    FieldCodec<Vector3>::Read(data["rotation"], v, ctx);
    o.transform().SetLocalEulerAngles(v);
  }
  if (data.contains("scale")) {
    FieldCodec<Vector3>::Read(data["scale"], v, ctx);
    o.transform().SetLocalScale(v);
  }
}

// Each entry adds a component; with `merge`, an entry sets the fields of the object's first
// component of its type instead, and adds one only when the object has none.
void ReadComponents(Engine& engine, const json& data, GameObject& o, const std::string& path, bool merge,
                    LoadContext& ctx) {
  if (!data.contains("components")) return;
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
    Component* component = nullptr;
    if (merge)
      for (const auto& existing : o.components())
        if (!component && existing->type() == type) component = existing.get();
    if (!component) component = o.AddComponent(*type);  // the object is dormant: no Awake yet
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

void BuildChildren(Engine& engine, const json& data, GameObject& o, Scene& scene, const std::string& path,
                   LoadContext& ctx) {
  if (!data.contains("children")) return;
  const json& list = data["children"];
  if (!list.is_array()) return ctx.Fail("\"children\" must be a list");
  for (const json& child : list) {
    BuildObject(engine, child, &o, scene, path, ctx);
    if (ctx.Failed()) return;
  }
}

// What the placing object changes of what it includes: fields, components and children of the
// included root, and of objects inside it by path. Read in the placing file's scope, so that
// its references are paths of the placing file.
void ApplyOverrides(Engine& engine, const json& data, GameObject& root, Scene& scene, const std::string& path,
                    LoadContext& ctx) {
  ctx.SetObject(path);
  ReadObjectFields(engine, data, root, ctx);
  if (!ctx.Failed()) ReadComponents(engine, data, root, path, true, ctx);
  if (!ctx.Failed()) BuildChildren(engine, data, root, scene, path, ctx);
  if (ctx.Failed() || !data.contains("overrides")) return;
  const json& list = data["overrides"];
  ctx.SetObject(path);
  if (!list.is_array()) return ctx.Fail("\"overrides\" must be a list");
  for (const json& entry : list) {
    ctx.SetObject(path);
    if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string())
      return ctx.Fail("an override needs a \"path\" inside the included object");
    const std::string inner = entry["path"].get<std::string>();
    GameObject* target = root.FindChild(inner);
    if (!target) return ctx.Fail("an override names no object at \"" + inner + "\" inside the included object");
    const std::string targetPath = path + "/" + inner;
    ctx.SetObject(targetPath);
    if (!KnownKeys(entry, kOverrideKeys, ctx)) return;
    ReadObjectFields(engine, entry, *target, ctx);
    if (!ctx.Failed()) ReadComponents(engine, entry, *target, targetPath, true, ctx);
    if (!ctx.Failed()) BuildChildren(engine, entry, *target, scene, targetPath, ctx);
    if (ctx.Failed()) return;
  }
}

// An object that stands for the one root object of another file (see SceneLoader.h).
GameObject* BuildIncluded(Engine& engine, const json& data, GameObject* parent, Scene& scene,
                          const std::string& parentPath, LoadContext& ctx) {
  const auto pathOf = [&](const std::string& name) { return parentPath.empty() ? name : parentPath + "/" + name; };
  std::string name = data.contains("name") && data["name"].is_string() ? data["name"].get<std::string>() : "";
  ctx.SetObject(name.empty() ? parentPath : pathOf(name));
  const json& includeValue = data["include"];
  if (!includeValue.is_string()) {
    ctx.Fail("\"include\" must be a file path");
    return nullptr;
  }
  const std::string file = includeValue.get<std::string>();
  if (file.empty() || file.find("..") != std::string::npos || file[0] == '/') {
    ctx.Fail("included file \"" + file + "\" must be a path inside the assets folder");
    return nullptr;
  }
  const std::string key = std::filesystem::path(file).lexically_normal().generic_string();
  const auto& stack = ctx.includeStack();
  if (auto first = std::find(stack.begin(), stack.end(), key); first != stack.end()) {
    std::string cycle;
    for (auto it = first; it != stack.end(); ++it) cycle += *it + " -> ";
    ctx.Fail("include cycle: " + cycle + key);
    return nullptr;
  }
  std::string readError;
  auto doc = ReadSceneFile(ctx.assets() / file, readError);
  if (!doc) {
    ctx.Fail("cannot include \"" + file + "\": " + readError);
    return nullptr;
  }
  const bool oneRoot = doc->is_object() && doc->size() == 1 && doc->contains("objects") &&
                       (*doc)["objects"].is_array() && (*doc)["objects"].size() == 1 &&
                       (*doc)["objects"][0].is_object() && (*doc)["objects"][0].contains("name") &&
                       (*doc)["objects"][0]["name"].is_string();
  if (!oneRoot) {
    ctx.Fail("cannot include \"" + file + "\": an included file is {\"objects\": [one object with a \"name\"]}");
    return nullptr;
  }
  json rootData = std::move((*doc)["objects"][0]);
  const std::string rootName = rootData["name"].get<std::string>();
  if (name.empty()) name = rootName;
  const std::string placedAt = pathOf(name);
  ctx.SetObject(placedAt);
  if (!KnownKeys(data, kIncludeKeys, ctx)) return nullptr;
  rootData["name"] = name;

  ScopePtr scope = ctx.EnterInclude(key, placedAt, rootName);
  GameObject* root = BuildObject(engine, rootData, parent, scene, parentPath, ctx);
  scope->root = root;
  ctx.LeaveInclude();
  if (ctx.Failed()) return nullptr;
  ApplyOverrides(engine, data, *root, scene, placedAt, ctx);
  return ctx.Failed() ? nullptr : root;
}

GameObject* BuildObject(Engine& engine, const json& data, GameObject* parent, Scene& scene,
                        const std::string& parentPath, LoadContext& ctx) {
  if (!data.is_object()) {
    ctx.Fail("an object must be a JSON object, got " + JsonTypeName(data));
    return nullptr;
  }
  if (data.contains("include")) return BuildIncluded(engine, data, parent, scene, parentPath, ctx);
  if (!data.contains("name") || !data["name"].is_string()) {
    ctx.Fail("an object under \"" + (parentPath.empty() ? std::string("the scene") : parentPath) +
             "\" has no \"name\"");
    return nullptr;
  }
  std::string name = data["name"].get<std::string>();
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  ctx.SetObject(path);
  if (!KnownKeys(data, kObjectKeys, ctx)) return nullptr;

  GameObject* o = engine.CreateDormantObject(name, parent, &scene);
  ReadObjectFields(engine, data, *o, ctx);
  if (!ctx.Failed()) ReadComponents(engine, data, *o, path, false, ctx);
  if (!ctx.Failed()) BuildChildren(engine, data, *o, scene, path, ctx);
  return ctx.Failed() ? nullptr : o;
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
