#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"

namespace engine {

struct IncludedFiles {
  std::map<std::string, nlohmann::json> files;  // by normalised path inside the assets folder
};

namespace {

using nlohmann::json;

// The place of a component in an error's path: "component Button".
constexpr const char* kComponentSegment = "component ";

// Where an included file's objects were placed: references inside the file are paths from
// its own root, by the name the file gives it, whatever the placing object renamed it to.
struct IncludeScope {
  std::string rootName;
  GameObject* root = nullptr;
  std::string chain;  // "in \"vehicles/Jeep.json\" included at Level/Player", nested ones after
};
using ScopePtr = std::shared_ptr<IncludeScope>;

// An object of the scene data not built yet, and the object it goes under (null: a root).
struct PendingObject {
  const json* data;
  GameObject* parent;
};

class LoadContext : public FieldContext {
 public:
  LoadContext(std::string file, std::filesystem::path assetsDir)
      : file_(std::move(file)), assets_(std::move(assetsDir)) {}

  void Fail(std::string reason) override {
    if (!error_.empty()) return;
    // "object Canvas/Panel, component Button, field onClick[0]": each part says what it names, so
    // an object and a component of the same name do not read as one name said twice.
    std::string where = ObjectPath();
    if (!where.empty()) where = "object " + where;
    std::string field;
    for (const auto& segment : fieldPath_) {
      if (segment.starts_with(kComponentSegment)) {
        where += (where.empty() ? "" : ", ") + segment;
        continue;
      }
      field += (field.empty() || segment.starts_with("[") ? "" : ".") + segment;
    }
    if (!field.empty()) where += (where.empty() ? "" : ", ") + ("field " + field);
    error_ = file_ + ": " + (where.empty() ? "" : where + ": ") + reason +
             (scope_ ? " (" + scope_->chain + ")" : "");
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
    auto asset = (*loader)((assets_ / path).string());
    if (!asset) {
      Fail("cannot load " + std::string(kind) + " \"" + path + "\": " + asset.error());
      return nullptr;
    }
    return *asset;
  }

  void PushPath(std::string segment) override { fieldPath_.push_back(std::move(segment)); }
  void PopPath() override { fieldPath_.pop_back(); }

  // Where errors point. Places are kept as objects, not text: the text is made only for an
  // error, so a deep scene costs no path string per level.
  void SetObject(const GameObject& object) { SetSpot({&object, nullptr, {}}); }
  // An object under `parent` (null: at the root) that is not made yet; no name: the parent itself.
  void SetPendingObject(const GameObject* parent, std::string_view name) { SetSpot({nullptr, parent, name}); }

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
    if (!steps_.empty()) IndexChildren(roots);
    for (size_t i = 0; i < steps_.size() && !Failed(); ++i) {
      Step& s = steps_[i];
      spot_ = s.where.first;
      fieldPath_ = s.where.second;
      scope_ = s.scope;
      if (s.defer) {
        s.defer();
        continue;
      }
      GameObject* target = s.scope ? FindInScope(*s.scope, s.path) : FindBelow(nullptr, s.path);
      if (!target) {
        Fail("no object at path \"" + s.path + "\"");
        break;
      }
      s.assign(*target);
    }
  }

  const std::string& error() const { return error_; }
  const std::filesystem::path& assets() const { return assets_; }

  // Included files come from the files read ahead, when the load read them, else from disk.
  void UseIncludedFiles(std::shared_ptr<const IncludedFiles> files) { included_ = std::move(files); }
  Result<json> ReadIncluded(const std::string& file, const std::string& key) const {
    if (included_)
      if (auto it = included_->files.find(key); it != included_->files.end()) return it->second;
    return ReadSceneFile(assets_ / file);
  }

  // Objects whose children wait to be built, in a piecewise build: only outside included files,
  // whose overrides need the whole included object built first.
  void DeferChildrenTo(std::vector<PendingObject>* pending) { pending_ = pending; }
  bool DeferChildren(const json& list, GameObject& parent) {
    if (!pending_ || scope_) return false;
    for (auto it = list.rbegin(); it != list.rend(); ++it) pending_->push_back({&*it, &parent});
    return true;
  }

 private:
  struct Spot {
    const GameObject* object;
    const GameObject* parent;  // with `name`, while the object is not made yet
    std::string_view name;
  };
  using Where = std::pair<Spot, std::vector<std::string>>;
  struct Step {
    std::string path;
    std::function<void(GameObject&)> assign;
    std::function<void()> defer;
    Where where;
    ScopePtr scope;
  };
  Where Here() const { return {spot_, fieldPath_}; }
  void SetSpot(Spot spot) {
    spot_ = spot;
    fieldPath_.clear();
  }
  std::string ObjectPath() const {
    if (spot_.object) return spot_.object->Path();
    if (!spot_.parent) return std::string(spot_.name);
    return spot_.parent->Path() + (spot_.name.empty() ? "" : "/" + std::string(spot_.name));
  }

  // Each object's first child of each name (the roots' under null), so that resolving a path
  // costs its length, not a search through every sibling on the way.
  struct ChildKey {
    const GameObject* parent;
    std::string_view name;
    bool operator==(const ChildKey&) const = default;
  };
  struct ChildKeyHash {
    size_t operator()(const ChildKey& k) const {
      return std::hash<const void*>{}(k.parent) * 31 + std::hash<std::string_view>{}(k.name);
    }
  };
  void IndexChildren(const std::vector<GameObject*>& roots) {
    children_.clear();
    std::vector<const GameObject*> stack;
    for (GameObject* root : roots) {
      children_.try_emplace({nullptr, root->name}, root);
      stack.push_back(root);
    }
    while (!stack.empty()) {
      const GameObject* o = stack.back();
      stack.pop_back();
      for (GameObject* child : o->children()) {
        children_.try_emplace({o, child->name}, child);
        stack.push_back(child);
      }
    }
  }
  // The object at `path` below `parent` (null: from the scene's roots).
  GameObject* FindBelow(const GameObject* parent, std::string_view path) const {
    for (;;) {
      size_t slash = path.find('/');
      auto it = children_.find({parent, path.substr(0, slash)});
      if (it == children_.end()) return nullptr;
      if (slash == std::string_view::npos) return it->second;
      parent = it->second;
      path.remove_prefix(slash + 1);
    }
  }
  GameObject* FindInScope(const IncludeScope& scope, std::string_view path) const {
    size_t slash = path.find('/');
    if (!scope.root || path.substr(0, slash) != scope.rootName) return nullptr;
    return slash == std::string_view::npos ? scope.root : FindBelow(scope.root, path.substr(slash + 1));
  }

  std::string file_;
  std::filesystem::path assets_;
  ScopePtr scope_;
  std::vector<ScopePtr> outerScopes_;
  std::vector<std::string> includeStack_;
  Spot spot_{nullptr, nullptr, {}};
  std::vector<std::string> fieldPath_;
  std::vector<Step> steps_;
  std::unordered_map<ChildKey, GameObject*, ChildKeyHash> children_;
  std::string error_;
  std::shared_ptr<const IncludedFiles> included_;
  std::vector<PendingObject>* pending_ = nullptr;
};

const char* const kObjectKeys[] = {"name",     "tag",   "active",     "position",
                                   "rotation", "scale", "components", "children"};
const char* const kIncludeKeys[] = {"include",  "name",  "tag",        "active",   "position",
                                    "rotation", "scale", "components", "children", "overrides"};
const char* const kOverrideKeys[] = {"path",     "tag",   "active",     "position",
                                     "rotation", "scale", "components", "children"};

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

// Deeper than any real content goes. Deeper files are refused before the recursion below can
// run out of stack; included files count toward the same limit, as objects and as files.
constexpr int kMaxDepth = 256;

// How many objects deep `o` sits: 1 for a root.
int DepthOf(const GameObject* o) {
  int depth = 0;
  for (; o; o = o->parent()) ++depth;
  return depth;
}

GameObject* BuildObject(Engine& engine, const json& data, GameObject* parent, Scene& scene, LoadContext& ctx);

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
void ReadComponents(Engine& engine, const json& data, GameObject& o, bool merge, LoadContext& ctx) {
  if (!data.contains("components")) return;
  const json& list = data["components"];
  if (!list.is_array()) return ctx.Fail("\"components\" must be a list");
  for (const json& c : list) {
    ctx.SetObject(o);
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
    ctx.PushPath(kComponentSegment + typeName);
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

void BuildChildren(Engine& engine, const json& data, GameObject& o, Scene& scene, LoadContext& ctx) {
  if (!data.contains("children")) return;
  const json& list = data["children"];
  ctx.SetObject(o);
  if (!list.is_array()) return ctx.Fail("\"children\" must be a list");
  if (ctx.DeferChildren(list, o)) return;
  for (const json& child : list) {
    BuildObject(engine, child, &o, scene, ctx);
    if (ctx.Failed()) return;
  }
}

// What the placing object changes of what it includes: fields, components and children of the
// included root, and of objects inside it by path. Read in the placing file's scope, so that
// its references are paths of the placing file.
void ApplyOverrides(Engine& engine, const json& data, GameObject& root, Scene& scene, LoadContext& ctx) {
  ctx.SetObject(root);
  ReadObjectFields(engine, data, root, ctx);
  if (!ctx.Failed()) ReadComponents(engine, data, root, true, ctx);
  if (!ctx.Failed()) BuildChildren(engine, data, root, scene, ctx);
  if (ctx.Failed() || !data.contains("overrides")) return;
  const json& list = data["overrides"];
  ctx.SetObject(root);
  if (!list.is_array()) return ctx.Fail("\"overrides\" must be a list");
  for (const json& entry : list) {
    ctx.SetObject(root);
    if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string())
      return ctx.Fail("an override needs a \"path\" inside the included object");
    const std::string inner = entry["path"].get<std::string>();
    GameObject* target = root.FindChild(inner);
    if (!target)
      return ctx.Fail("an override names no object at \"" + inner + "\" inside the included object");
    ctx.SetObject(*target);
    if (!KnownKeys(entry, kOverrideKeys, ctx)) return;
    ReadObjectFields(engine, entry, *target, ctx);
    if (!ctx.Failed()) ReadComponents(engine, entry, *target, true, ctx);
    if (!ctx.Failed()) BuildChildren(engine, entry, *target, scene, ctx);
    if (ctx.Failed()) return;
  }
}

// An object that stands for the one root object of another file (see SceneLoader.h).
GameObject* BuildIncluded(Engine& engine, const json& data, GameObject* parent, Scene& scene,
                          LoadContext& ctx) {
  std::string name = data.contains("name") && data["name"].is_string() ? data["name"].get<std::string>() : "";
  ctx.SetPendingObject(parent, name);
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
  if (stack.size() >= static_cast<size_t>(kMaxDepth)) {
    ctx.Fail("included files are nested deeper than " + std::to_string(kMaxDepth) + " files");
    return nullptr;
  }
  auto doc = ctx.ReadIncluded(file, key);
  if (!doc) {
    ctx.Fail("cannot include \"" + file + "\": " + doc.error());
    return nullptr;
  }
  const bool oneRoot = doc->is_object() && doc->size() == 1 && doc->contains("objects") &&
                       (*doc)["objects"].is_array() && (*doc)["objects"].size() == 1 &&
                       (*doc)["objects"][0].is_object() && (*doc)["objects"][0].contains("name") &&
                       (*doc)["objects"][0]["name"].is_string();
  if (!oneRoot) {
    ctx.Fail("cannot include \"" + file +
             "\": an included file is {\"objects\": [one object with a \"name\"]}");
    return nullptr;
  }
  json rootData = std::move((*doc)["objects"][0]);
  const std::string rootName = rootData["name"].get<std::string>();
  if (name.empty()) name = rootName;
  ctx.SetPendingObject(parent, name);
  if (!KnownKeys(data, kIncludeKeys, ctx)) return nullptr;
  rootData["name"] = name;

  const std::string placedAt = parent ? parent->Path() + "/" + name : name;
  ScopePtr scope = ctx.EnterInclude(key, placedAt, rootName);
  GameObject* root = BuildObject(engine, rootData, parent, scene, ctx);
  scope->root = root;
  ctx.LeaveInclude();
  if (ctx.Failed()) return nullptr;
  ApplyOverrides(engine, data, *root, scene, ctx);
  return ctx.Failed() ? nullptr : root;
}

GameObject* BuildObject(Engine& engine, const json& data, GameObject* parent, Scene& scene,
                        LoadContext& ctx) {
  ctx.SetPendingObject(parent, {});
  if (!data.is_object()) {
    ctx.Fail("an object must be a JSON object, got " + JsonTypeName(data));
    return nullptr;
  }
  if (data.contains("include")) return BuildIncluded(engine, data, parent, scene, ctx);
  if (!data.contains("name") || !data["name"].is_string()) {
    ctx.SetPendingObject(nullptr, {});
    ctx.Fail("an object under \"" + (parent ? parent->Path() : std::string("the scene")) +
             "\" has no \"name\"");
    return nullptr;
  }
  const std::string& name = data["name"].get_ref<const std::string&>();
  ctx.SetPendingObject(parent, name);
  if (DepthOf(parent) >= kMaxDepth) {
    ctx.Fail("objects are nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return nullptr;
  }
  if (!KnownKeys(data, kObjectKeys, ctx)) return nullptr;

  GameObject* o = engine.CreateDormantObject(name, parent, &scene);
  ctx.SetObject(*o);
  ReadObjectFields(engine, data, *o, ctx);
  if (!ctx.Failed()) ReadComponents(engine, data, *o, false, ctx);
  if (!ctx.Failed()) BuildChildren(engine, data, *o, scene, ctx);
  return ctx.Failed() ? nullptr : o;
}

}  // namespace

namespace {

// Every file the document includes, directly or through included files, that can be read;
// the build reports those that cannot, at the place that includes them.
void CollectIncludes(const json& value, const std::filesystem::path& assetsDir, IncludedFiles& out) {
  if (value.is_array()) {
    for (const json& v : value) CollectIncludes(v, assetsDir, out);
    return;
  }
  if (!value.is_object()) return;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (it.key() != "include" || !it->is_string()) {
      CollectIncludes(*it, assetsDir, out);
      continue;
    }
    const std::string file = it->get<std::string>();
    if (file.empty() || file.find("..") != std::string::npos || file[0] == '/') continue;
    const std::string key = std::filesystem::path(file).lexically_normal().generic_string();
    if (out.files.contains(key)) continue;
    auto doc = ReadSceneFile(assetsDir / file);
    if (!doc) continue;
    const json& stored = out.files.emplace(key, std::move(*doc)).first->second;
    CollectIncludes(stored, assetsDir, out);
  }
}

}  // namespace

std::shared_ptr<const IncludedFiles> ReadIncludedFiles(const json& document,
                                                       const std::filesystem::path& assetsDir) {
  auto files = std::make_shared<IncludedFiles>();
  CollectIncludes(document, assetsDir, *files);
  return files;
}

struct SceneBuild::State {
  State(Engine& e, std::string label, std::filesystem::path assetsDir)
      : engine(e), ctx(std::move(label), std::move(assetsDir)) {}
  Engine& engine;
  LoadContext ctx;
  std::shared_ptr<const json> document;
  Scene* scene = nullptr;
  std::vector<PendingObject> pending;  // built from the back
  bool finished = false;
  Result<Scene*> result = Fail("not finished");
};

namespace {
// Frees the dormant objects built so far and their scene.
void Discard(SceneBuild::State& s) {
  s.pending.clear();
  s.engine.DiscardDormant(*s.scene);
  s.engine.RemoveScene(*s.scene);
}
}  // namespace

SceneBuild::SceneBuild(Engine& engine, const std::string& sceneName, std::shared_ptr<const json> document,
                       const std::string& fileLabel, const std::filesystem::path& assetsDir,
                       std::shared_ptr<const IncludedFiles> includedFiles)
    : state_(std::make_unique<State>(engine, fileLabel, assetsDir)) {
  State& s = *state_;
  s.document = std::move(document);
  s.ctx.UseIncludedFiles(std::move(includedFiles));
  s.ctx.DeferChildrenTo(&s.pending);
  s.scene = &engine.AddSceneInactive(sceneName);
  const json& doc = *s.document;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    s.ctx.Fail("a scene file is an object with a list \"objects\"");
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") s.ctx.Fail("unknown key \"" + it.key() + "\"");
  const json& roots = doc["objects"];
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) s.pending.push_back({&*it, nullptr});
}

SceneBuild::~SceneBuild() = default;

bool SceneBuild::Continue(std::chrono::steady_clock::time_point deadline) {
  State& s = *state_;
  if (s.finished) return true;
  // Objects are built in the order the data lists them, parents before children.
  while (!s.pending.empty() && !s.ctx.Failed()) {
    PendingObject next = s.pending.back();
    s.pending.pop_back();
    BuildObject(s.engine, *next.data, next.parent, *s.scene, s.ctx);
    if (!s.pending.empty() && std::chrono::steady_clock::now() >= deadline) return false;
  }
  if (!s.ctx.Failed()) s.ctx.Resolve(s.scene->roots());
  s.finished = true;
  if (s.ctx.Failed()) {
    Discard(s);
    s.result = Fail(s.ctx.error());
  } else {
    s.result = s.scene;
  }
  return true;
}

const Result<Scene*>& SceneBuild::Outcome() const { return state_->result; }

void SceneBuild::Abandon() {
  State& s = *state_;
  if (s.finished) return;
  s.finished = true;
  Discard(s);
  s.result = Fail("abandoned");
}

Result<Scene*> BuildScene(Engine& engine, const std::string& sceneName, const json& document,
                          const std::string& fileLabel, const std::filesystem::path& assetsDir) {
  // The data is only read, and outlives the build: share it without a copy.
  SceneBuild build(engine, sceneName, std::shared_ptr<const json>(&document, [](const json*) {}), fileLabel,
                   assetsDir);
  build.Continue(std::chrono::steady_clock::time_point::max());
  return build.Outcome();
}

Result<json> ReadSceneFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(file.string() + ": cannot open the scene file");
  std::stringstream text;
  text << in.rdbuf();
  // The parser's exception carries the byte offset of the fault; it stops here.
  try {
    return json::parse(text.str());
  } catch (const json::parse_error& e) {
    return Fail(file.string() + ": malformed JSON: " + e.what());
  }
}

}  // namespace engine
