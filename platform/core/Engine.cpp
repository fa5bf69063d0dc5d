#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

namespace engine {
namespace {

Engine* gCurrent = nullptr;
std::vector<Engine*> gLive;  // in the order made
// Delays are given as floats; a call due within this of the frame's time runs in
// that frame instead of slipping to the next one on a rounding error.
constexpr double kDueTolerance = 1e-5;

}  // namespace

GameObject* ResolveObject(SlotHandle h) { return gCurrent ? gCurrent->ResolveObject(h) : nullptr; }
Component* FindFirstActiveComponent(std::type_index wanted, bool (*isA)(const Component*)) {
  return gCurrent ? gCurrent->FindFirstActive(wanted, isA) : nullptr;
}
Component* ResolveComponent(SlotHandle h) { return gCurrent ? gCurrent->ResolveComponent(h) : nullptr; }

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
  gLive.push_back(this);
  gCurrent = this;
  time_.realTime = clock_->Now();
  time_.fixedDeltaTime = static_cast<float>(fixedStep_);
}

Engine::~Engine() {
  Engine* const previous = gCurrent;
  gCurrent = this;  // the handlers of its objects reach this engine, whichever was current
  ForEachSubsystem([](Subsystem& s) {
    if (s.shutdown) s.shutdown();
  });
  RunHooks(Phase::Shutdown);
  // Quitting: every object goes, with its disable and destroy handlers. Those handlers may make
  // objects in a scene already emptied, or add scenes, so the scenes are walked by index and
  // swept again until all are empty, a bounded number of times; the rest go silently. A scene
  // being emptied cannot be removed under the walk.
  for (int round = 0; round < 8; ++round) {
    bool any = false;
    for (size_t i = 0; i < scenes_.size(); ++i) {
      if (scenes_[i]->roots_.empty()) continue;
      any = true;
      scenes_[i]->unloading_ = true;
      DestroyAllIn(*scenes_[i]);
    }
    FlushDestroys();
    if (!any) break;
  }
  for (auto& scene : scenes_)
    while (!scene->roots_.empty()) DestroyObjectNow(*scene->roots_.back(), false);
  scenes_.clear();
  std::erase(gLive, this);
  gCurrent = previous != this ? previous : (gLive.empty() ? nullptr : gLive.back());
}

Engine* Engine::Current() { return gCurrent; }
void Engine::MakeCurrent() { gCurrent = this; }

// ---------------------------------------------------------------- slots

GameObject* Engine::ResolveObject(SlotHandle h) const { return objects_.Get(h); }
Component* Engine::ResolveComponent(SlotHandle h) const { return components_.Get(h); }

// ---------------------------------------------------------------- scenes

Scene& Engine::AddSceneInactive(std::string name) {
  auto scene = std::make_unique<Scene>();
  scene->name_ = std::move(name);
  scenes_.push_back(std::move(scene));
  return *scenes_.back();
}

Scene& Engine::CreateScene(std::string name) {
  Scene& s = AddSceneInactive(std::move(name));
  active_ = &s;
  return s;
}

Scene& Engine::PersistentScene() {
  if (!persistent_) {
    persistent_ = &AddSceneInactive("DontDestroyOnLoad");
    persistent_->persistent_ = true;
  }
  return *persistent_;
}

std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) out.push_back(s.get());
  return out;
}

void Engine::RemoveScene(Scene& scene) {
  if (scene.unloading_) return;
  scene.unloading_ = true;
  DestroyAllIn(scene);
  if (active_ == &scene) active_ = nullptr;
  std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
  if (!active_)
    for (const auto& s : scenes_)
      if (!s->persistent_) active_ = s.get();
}

// Destroy handlers may make new objects, which land in the active scene: keep going until
// the scene is empty, for a bounded number of rounds.
void Engine::DestroyAllIn(Scene& scene) {
  for (int round = 0; round < 8 && !scene.roots_.empty(); ++round) {
    // Taken out first, so that no root has to be searched for in the list as it goes.
    auto roots = std::move(scene.roots_);
    scene.roots_.clear();
    for (GameObject* root : roots)
      if (ResolveObject(root->handle_)) DestroyObjectNow(*root, true);
  }
  while (!scene.roots_.empty()) DestroyObjectNow(*scene.roots_.back(), false);
}

void Engine::UnloadNonPersistentScenes(const Scene* keep) {
  std::vector<Scene*> doomed;
  for (const auto& s : scenes_)
    if (!s->persistent_ && s.get() != keep) doomed.push_back(s.get());
  // A destroy handler of one scene may have removed a later one already.
  for (Scene* s : doomed)
    if (std::any_of(scenes_.begin(), scenes_.end(), [s](const auto& live) { return live.get() == s; }))
      RemoveScene(*s);
}

void Engine::MoveToPersistentScene(GameObject& object) {
  GameObject* root = object.root();
  Scene& target = PersistentScene();
  if (root->scene_ == &target) return;
  if (root->scene_) std::erase(root->scene_->roots_, root);
  target.roots_.push_back(root);
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = &target;
    for (GameObject* c : o->children_) stack.push_back(c);
  }
}

// ---------------------------------------------------------------- finding components

namespace {

// Where a component stands in the loaded scenes' hierarchy order (objects before their
// children, components in order): scene, root + 1, child + 1 down to the owner, 0, component.
std::vector<size_t> HierarchyKey(const Component& c, const std::vector<std::unique_ptr<Scene>>& scenes) {
  const auto indexIn = [](const auto& list, const auto* item) {
    return static_cast<size_t>(
        std::find_if(list.begin(), list.end(), [item](const auto& e) { return &*e == item; }) - list.begin());
  };
  const GameObject& owner = c.gameObject();
  std::vector<size_t> key{indexIn(owner.components(), &c), 0};
  const GameObject* o = &owner;
  for (; o->parent(); o = o->parent()) key.push_back(indexIn(o->parent()->children(), o) + 1);
  key.push_back(indexIn(o->scene()->roots(), o) + 1);
  key.push_back(indexIn(scenes, o->scene()));
  std::reverse(key.begin(), key.end());
  return key;
}

const Component* FirstInHierarchy(const GameObject& o, ComponentIndex::IsA isA) {
  if (!o.activeInHierarchy()) return nullptr;
  for (const auto& c : o.components())
    if (!c->IsDestroying() && isA(c.get())) return c.get();
  for (const GameObject* child : o.children())
    if (const Component* found = FirstInHierarchy(*child, isA)) return found;
  return nullptr;
}

}  // namespace

void Engine::ForEachActive(std::type_index wanted, ComponentIndex::IsA isA,
                           const std::function<void(Component&)>& visit) const {
  std::vector<Component*> found;
  componentIndex_.ForEach(wanted, isA, [&found](Component* c) {
    if (!c->destroying_ && c->owner_->activeInHierarchy_) found.push_back(c);
  });
  for (Component* c : found) visit(*c);
}

Component* Engine::FindFirstActive(std::type_index wanted, ComponentIndex::IsA isA) const {
  std::vector<Component*> found;
  componentIndex_.ForEach(wanted, isA, [&found](Component* c) {
    if (!c->destroying_ && c->owner_->activeInHierarchy_) found.push_back(c);
  });
  if (found.size() <= 1) return found.empty() ? nullptr : found.front();
  // Placing each candidate costs a search of its siblings at every level: with many
  // candidates one walk of the hierarchy is cheaper.
  constexpr size_t kPlacedCandidates = 16;
  if (found.size() > kPlacedCandidates) {
    for (const auto& scene : scenes_)
      for (const GameObject* root : scene->roots())
        if (const Component* first = FirstInHierarchy(*root, isA)) return const_cast<Component*>(first);
    return nullptr;
  }
  Component* best = found.front();
  std::vector<size_t> bestKey = HierarchyKey(*best, scenes_);
  for (size_t i = 1; i < found.size(); ++i) {
    std::vector<size_t> key = HierarchyKey(*found[i], scenes_);
    if (key < bestKey) {
      best = found[i];
      bestKey = std::move(key);
    }
  }
  return best;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateDormantObject(std::string name, GameObject* parent, Scene* scene) {
  auto* o = new GameObject(std::move(name));
  o->handle_ = objects_.Add(o);
  if (parent) {
    o->parent_ = parent;
    o->scene_ = parent->scene_;
    parent->children_.push_back(o);
  } else {
    if (!scene) scene = active_ ? active_ : &CreateScene("Untitled");
    o->scene_ = scene;
    scene->roots_.push_back(o);
  }
  return o;
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent, Scene* scene) {
  GameObject* o = CreateDormantObject(std::move(name), parent, scene);
  RefreshActive(*o);
  return o;
}

void Engine::WakeScene(Scene& scene) {
  auto roots = scene.roots_;
  for (GameObject* root : roots)
    if (ResolveObject(root->handle_)) RefreshActive(*root);
}

// The roots are taken out of the scene first: destroying one erases it from the list it is in,
// which must not be the list being walked.
void Engine::DiscardDormant(Scene& scene) {
  auto roots = std::move(scene.roots_);
  scene.roots_.clear();
  for (GameObject* root : roots) DestroyObjectNow(*root, false);
}

Component* Engine::Attach(GameObject& object, std::unique_ptr<Component> component, const TypeInfo* type) {
  Component* c = component.get();
  c->owner_ = &object;
  c->type_ = type;
  c->handle_ = components_.Add(c);
  componentIndex_.Add(*c);
  object.components_.push_back(std::move(component));
  object.componentLookups_.clear();
  if (object.activeInHierarchy_) {
    c->awake_ = true;
    c->Awake();
    if (ResolveComponent(c->handle_)) RefreshRunning(*c);
  }
  return c;
}

void Engine::RefreshRunning(Component& c) {
  bool run = c.awake_ && c.enabled_ && c.owner_->activeInHierarchy_ && !c.destroying_;
  if (run == c.running_) return;
  c.running_ = run;
  if (run) {
    if (!c.started_) startQueue_.push_back(c.handle_);
    c.OnEnable();
  } else {
    c.OnDisable();
  }
}

// Brings the object's active-in-hierarchy state, and its descendants', in line
// with their own flags: waking components on first activation, enabling or
// disabling them, and stopping step sequences on deactivation.
void Engine::RefreshActive(GameObject& o) {
  bool active = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_) && !o.destroying_;
  if (active == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = active;
  SlotHandle self = o.handle_;
  if (active) {
    for (size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) {
      Component& c = *o.components_[i];
      if (!c.awake_) {
        c.awake_ = true;
        c.Awake();
        if (!ResolveObject(self)) return;
      }
      RefreshRunning(c);
    }
    auto children = o.children_;
    for (GameObject* child : children)
      if (o.activeInHierarchy_ && ResolveObject(child->handle_) && child->parent_ == &o)
        RefreshActive(*child);
  } else {
    auto children = o.children_;
    for (GameObject* child : children)
      if (ResolveObject(child->handle_) && child->parent_ == &o) RefreshActive(*child);
    for (size_t i = 0; i < o.components_.size() && !o.activeInHierarchy_; ++i) {
      Component& c = *o.components_[i];
      routines_.StopAll(c);
      RefreshRunning(c);
    }
  }
}

void Engine::SetObjectActive(GameObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  object.activeSelf_ = active;
  RefreshActive(object);
}

void Engine::SetComponentEnabled(Component& component, bool enabled) {
  if (component.enabled_ == enabled) return;
  component.enabled_ = enabled;
  RefreshRunning(component);
}

void Engine::DetachFromParentOrScene(GameObject& o) {
  if (o.parent_)
    std::erase(o.parent_->children_, &o);
  else if (o.scene_)
    std::erase(o.scene_->roots_, &o);
}

void Engine::SetParent(GameObject& object, GameObject* parent, bool worldPositionStays) {
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == &object) {
      Debug::LogError("cannot make " + object.Path() + " a child of its own descendant");
      return;
    }
  if (object.parent_ == parent) return;
  Vector3 worldPos = object.transform_.position();
  Quaternion worldRot = object.transform_.rotation();
  DetachFromParentOrScene(object);
  object.parent_ = parent;
  Scene* scene = parent ? parent->scene_ : object.scene_;
  if (parent) {
    parent->children_.push_back(&object);
  } else if (scene) {
    scene->roots_.push_back(&object);
  }
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = scene;
    for (GameObject* c : o->children_) stack.push_back(c);
  }
  if (worldPositionStays) {
    object.transform_.SetPosition(worldPos);
    object.transform_.SetRotation(worldRot);
  }
  RefreshActive(object);
}

// ---------------------------------------------------------------- destruction

void Engine::MarkForDestroy(GameObject& object, float delaySeconds) {
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({time_.gameTime + delaySeconds, object.handle_, true});
    return;
  }
  if (object.destroying_) return;
  object.destroying_ = true;
  destroyQueue_.push_back({object.handle_, true});
}

void Engine::MarkForDestroy(Component& component, float delaySeconds) {
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({time_.gameTime + delaySeconds, component.handle_, false});
    return;
  }
  if (component.destroying_) return;
  component.destroying_ = true;
  component.owner_->componentLookups_.clear();
  destroyQueue_.push_back({component.handle_, false});
}

void Engine::ReleaseComponent(Component& c) {
  components_.Remove(c.handle_);
  componentIndex_.Remove(c);
  if (c.updateIndex_ != UINT32_MAX) {
    updateList_[c.updateIndex_] = nullptr;
    updateListHasHoles_ = true;
  }
}

void Engine::DestroyComponentNow(Component& c, bool withCallbacks) {
  SlotHandle h = c.handle_;
  c.destroying_ = true;
  c.owner_->componentLookups_.clear();
  if (withCallbacks) {
    if (c.running_) {
      c.running_ = false;
      c.OnDisable();
    }
    if (c.awake_ && ResolveComponent(h)) c.OnDestroy();
  }
  if (!ResolveComponent(h)) return;
  // Pending delayed calls need no cancelling: they hold the handle, which reads as gone.
  routines_.StopAll(c);
  GameObject& owner = *c.owner_;
  ReleaseComponent(c);
  auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                         [&](const auto& p) { return p.get() == &c; });
  if (it != owner.components_.end()) owner.components_.erase(it);  // frees c
  owner.componentLookups_.clear();
}

void Engine::DestroyObjectNow(GameObject& o, bool withCallbacks) {
  SlotHandle h = o.handle_;
  o.destroying_ = true;
  // Taken out first, so that no child has to be searched for in the list as it goes.
  auto children = std::move(o.children_);
  o.children_.clear();
  for (GameObject* child : children)
    if (ResolveObject(child->handle_)) DestroyObjectNow(*child, withCallbacks);
  if (!ResolveObject(h)) return;
  o.componentLookups_.clear();
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    c.destroying_ = true;
    if (withCallbacks && c.running_) {
      c.running_ = false;
      c.OnDisable();
    }
  }
  if (withCallbacks)
    for (size_t i = 0; i < o.components_.size(); ++i)
      if (o.components_[i]->awake_) o.components_[i]->OnDestroy();
  for (auto& c : o.components_) {
    routines_.StopAll(*c);
    ReleaseComponent(*c);
  }
  DetachFromParentOrScene(o);
  objects_.Remove(h);
  delete &o;
}

void Engine::FlushDestroys() {
  for (auto& d : delayedDestroys_) {
    if (d.due > time_.gameTime) continue;
    if (d.isObject) {
      if (GameObject* o = ResolveObject(d.target)) MarkForDestroy(*o, 0);
    } else if (Component* c = ResolveComponent(d.target)) {
      MarkForDestroy(*c, 0);
    }
    d.target = {};
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.target.IsNull(); });

  // Handlers may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (const QueuedDestroy& d : queue) {
      if (d.isObject) {
        if (GameObject* o = ResolveObject(d.target)) DestroyObjectNow(*o, true);
      } else if (Component* c = ResolveComponent(d.target)) {
        DestroyComponentNow(*c, true);
      }
    }
  }
  if (updateListHasHoles_) {
    std::erase(updateList_, nullptr);
    for (size_t i = 0; i < updateList_.size(); ++i)
      updateList_[i]->updateIndex_ = static_cast<std::uint32_t>(i);
    updateListHasHoles_ = false;
  }
}

// ---------------------------------------------------------------- the frame

void Engine::RunStarts() {
  auto queue = std::move(startQueue_);
  startQueue_.clear();
  for (SlotHandle h : queue) {
    Component* c = ResolveComponent(h);
    if (!c || c->started_ || !c->running_) continue;         // re-queued when it next runs
    if (c->destroying_ || c->owner_->destroying_) continue;  // destroyed before its first frame
    c->started_ = true;
    c->updateIndex_ = static_cast<std::uint32_t>(updateList_.size());
    updateList_.push_back(c);
    c->Start();
  }
}

void Engine::RunUpdates() {
  // Components that start during this pass join at the next frame.
  const size_t count = updateList_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updateList_[i];
    if (c && c->running_) c->Update();
  }
}

void Engine::RunEndOfFrame() {
  auto work = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto& w : work) w();
}

void Engine::AtEndOfFrame(std::function<void()> work) { endOfFrame_.push_back(std::move(work)); }

// Physics advances in whole fixed steps of game time; what is left over carries to the next
// frame. A frame too long for kMaxFixedSteps drops the rest, so a stall never snowballs.
void Engine::RunFixedSteps(double gameDelta) {
  fixedAccumulator_ += gameDelta;
  const float frameDelta = time_.deltaTime;
  time_.deltaTime = static_cast<float>(fixedStep_);
  int steps = 0;
  while (fixedAccumulator_ >= fixedStep_ - kDueTolerance && steps < kMaxFixedSteps) {
    fixedAccumulator_ -= fixedStep_;
    ++steps;
    // Components that start during a step join at the next frame, as for Update.
    const size_t count = updateList_.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = updateList_[i];
      if (c && c->running_) c->FixedUpdate();
    }
    RunSlot(FrameSlot::Physics);
  }
  if (fixedAccumulator_ >= fixedStep_) fixedAccumulator_ = std::fmod(fixedAccumulator_, fixedStep_);
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  time_.deltaTime = frameDelta;
}

void Engine::SetFixedStep(double seconds) {
  if (!(seconds > 0)) {
    Debug::LogError("the fixed step must be a positive number of seconds");
    return;
  }
  fixedStep_ = seconds;
  time_.fixedDeltaTime = static_cast<float>(seconds);
}

double Engine::interpolation() const { return std::clamp(fixedAccumulator_ / fixedStep_, 0.0, 1.0); }

// The frame, top to bottom; the numbers are those of the list in Engine.h.
void Engine::Step() {
  double now = clock_->BeginFrame();
  double realDelta = std::max(0.0, now - time_.realTime);
  double gameDelta = gameTimeHeld_ ? 0.0
                                   : std::min(realDelta, static_cast<double>(time_.maximumDeltaTime)) *
                                         time_.timeScale;
  time_.realTime = now;
  time_.unscaledDeltaTime = static_cast<float>(realDelta);
  time_.deltaTime = static_cast<float>(gameDelta);
  time_.gameTime += gameDelta;  // accumulated in double so fixed steps stay exact
  ++time_.frameCount;

  MainThread().Drain();  // 1
  RunSlot(FrameSlot::Network);
  RunSlot(FrameSlot::AdsSdk);
  RunHooks(Phase::FrameStart);
  RunSlot(FrameSlot::Input);  // 2
  RunSlot(FrameSlot::UiEvents);
  RunStarts();               // 3
  RunUpdates();              // 4
  RunSlot(FrameSlot::Controls);
  RunFixedSteps(gameDelta);  // 5
  RunSlot(FrameSlot::PhysicsEvents);
  delayedCalls_.RunDue(time_.gameTime + kDueTolerance);  // 6
  routines_.RunDue(time_, kDueTolerance);
  FlushDestroys();  // 7
  const Scene* shownScene = ActiveScene();
  RunEndOfFrame();  // 8
  FlushDestroys();
  RunSlot(FrameSlot::StoreCommit);  // 9
  // A scene that replaced the active one at this frame's end has not started yet: its first
  // picture would be half made (texts as authored, nothing placed), so the frame is not drawn and
  // the last picture stays up until the new scene's first frame has run.
  if (ActiveScene() == shownScene) RunSlot(FrameSlot::Draw);
  RunHooks(Phase::FrameEnd);  // 10
  ForEachSubsystem([](Subsystem& s) {
    if (s.endOfFrame) s.endOfFrame();
  });
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void Engine::RunFor(double seconds) {
  double end = clock_->Now() + seconds - 1e-9;
  while (clock_->Now() < end) Step();
}

// ---------------------------------------------------------------- app life cycle and hooks

namespace {
template <class F>
void ForEachRunning(const std::vector<std::unique_ptr<Scene>>& scenes, F f) {
  std::vector<SlotHandle> targets;
  std::vector<GameObject*> stack;
  for (const auto& s : scenes)
    for (auto it = s->roots().rbegin(); it != s->roots().rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (const auto& c : o->components())
      if (c->isActiveAndEnabled()) targets.push_back(c->handle());
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
  }
  for (SlotHandle h : targets)
    if (Component* c = ResolveComponent(h)) f(*c);
}
}  // namespace

void Engine::SetApplicationPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  ForEachSubsystem([paused](Subsystem& s) {
    if (s.pause) s.pause(paused);
  });
  if (paused) RunHooks(Phase::Pause);
  ForEachRunning(scenes_, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SetApplicationFocus(bool focused) {
  ForEachRunning(scenes_, [focused](Component& c) { c.OnApplicationFocus(focused); });
}

// ---------------------------------------------------------------- subsystems

void Engine::SetSubsystem(FrameSlot slot, std::string name, Subsystem subsystem) {
  auto& list = SlotList(slot);
  auto it = std::lower_bound(list.begin(), list.end(), name,
                             [](const NamedSubsystem& n, const std::string& key) { return n.name < key; });
  if (it != list.end() && it->name == name)
    it->subsystem = std::move(subsystem);
  else
    list.insert(it, {std::move(name), std::move(subsystem)});
}

void Engine::RemoveSubsystem(FrameSlot slot, std::string_view name) {
  std::erase_if(SlotList(slot), [name](const NamedSubsystem& n) { return n.name == name; });
}

bool Engine::HasSubsystem(FrameSlot slot, std::string_view name) const {
  const auto& list = SlotList(slot);
  return std::any_of(list.begin(), list.end(), [name](const NamedSubsystem& n) { return n.name == name; });
}

std::vector<std::string> Engine::SubsystemNames(FrameSlot slot) const {
  std::vector<std::string> names;
  for (const NamedSubsystem& n : SlotList(slot)) names.push_back(n.name);
  return names;
}

// Run from copies: a subsystem may set or remove subsystems (itself included) as it runs.
void Engine::RunSlot(FrameSlot slot) {
  const auto& list = SlotList(slot);
  if (list.empty()) return;
  if (list.size() == 1) {
    if (auto run = list.front().subsystem.run) run();
    return;
  }
  std::vector<std::function<void()>> due;
  for (const auto& n : list)
    if (n.subsystem.run) due.push_back(n.subsystem.run);
  for (auto& f : due) f();
}

template <class F>
void Engine::ForEachSubsystem(F f) {
  std::vector<Subsystem> all;
  for (const auto& list : slots_)
    for (const auto& n : list) all.push_back(n.subsystem);
  for (auto& s : all) f(s);
}

Engine::HookId Engine::AddHook(Phase phase, std::function<void()> hook) {
  hooks_.push_back({++nextHookId_, phase, std::move(hook)});
  return nextHookId_;
}

void Engine::RemoveHook(HookId id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(Phase phase) {
  std::vector<std::function<void()>> due;
  for (const auto& h : hooks_)
    if (h.phase == phase) due.push_back(h.fn);
  for (auto& f : due) f();
}

}  // namespace engine
