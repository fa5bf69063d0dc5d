#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/DelayedCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/Scene.h"
#include "platform/core/SlotTable.h"
#include "platform/core/Time.h"

namespace engine {

// The world: every object, component and scene, the frame loop and the clocks.
// One engine runs at a time (Current()); handles resolve through it.
//
// One frame, in this order:
//   1. work posted from other threads (MainThread queue), then FrameStart hooks
//      (network polling, SDK ticks);
//   2. input and UI events (Input hooks);
//   3. Start of components that are new and enabled;
//   4. Update of every running component;
//   5. the physics step and its trigger events (Physics hooks);
//   6. delayed calls, then step sequences that are due;
//   7. the destroy flush (OnDisable/OnDestroy children first, then memory);
//   8. end-of-frame work (scene replacement), then FrameEnd hooks (store flush).
// Calls scheduled while a queue runs wait for the next frame.
class Engine {
 public:
  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<FixedStepClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  void Step();
  void RunFrames(int frames);
  // Steps frames until `seconds` more of real (clock) time have passed.
  void RunFor(double seconds);

  Clock& clock() { return *clock_; }
  TimeState& time() { return time_; }

  // Scenes. New objects go to the active scene; CreateScene makes the new scene active.
  Scene& CreateScene(std::string name);
  Scene* ActiveScene() const { return active_; }
  Scene& PersistentScene();
  std::vector<Scene*> LoadedScenes() const;
  // Destroys every object of every scene except the persistent one (and `keep`), at once.
  void UnloadNonPersistentScenes(const Scene* keep = nullptr);
  // Runs `work` at step 8 of this frame (or the next one, if step 8 is running).
  void AtEndOfFrame(std::function<void()> work);

  // App life cycle, from the runner (window minimise/restore, phone background/foreground).
  void SetApplicationPaused(bool paused);
  void SetApplicationFocus(bool focused);
  bool applicationPaused() const { return paused_; }

  enum class Phase { FrameStart, Input, Physics, FrameEnd, Pause, Resume, Shutdown };
  using HookId = std::uint64_t;
  HookId AddHook(Phase phase, std::function<void()> hook);
  void RemoveHook(HookId id);

  DelayedCalls& delayedCalls() { return delayedCalls_; }
  RoutineRunner& routines() { return routines_; }

  // Used by GameObject and Component.
  GameObject* CreateObject(std::string name, GameObject* parent, Scene* scene);
  Component* Attach(GameObject& object, std::unique_ptr<Component> component, const TypeInfo* type);
  void SetObjectActive(GameObject& object, bool active);
  void SetComponentEnabled(Component& component, bool enabled);
  void SetParent(GameObject& object, GameObject* parent, bool worldPositionStays);
  void MarkForDestroy(GameObject& object, float delaySeconds);
  void MarkForDestroy(Component& component, float delaySeconds);
  void MoveToPersistentScene(GameObject& object);
  GameObject* ResolveObject(SlotHandle h) const;
  Component* ResolveComponent(SlotHandle h) const;
  size_t ObjectCount() const { return objects_.Live(); }

  // Scene loading builds objects without life-cycle calls, then activates them
  // all at once when the whole scene is valid, or frees them silently.
  GameObject* CreateDormantObject(std::string name, GameObject* parent, Scene* scene);
  void SetDormantActiveSelf(GameObject& object, bool active) { object.activeSelf_ = active; }
  void WakeScene(Scene& scene);
  void DiscardDormant(const std::vector<GameObject*>& roots);
  Scene& AddSceneInactive(std::string name);
  void RemoveScene(Scene& scene);
  void SetActiveScene(Scene& scene) { active_ = &scene; }

 private:
  struct Hook {
    HookId id;
    Phase phase;
    std::function<void()> fn;
  };
  struct DelayedDestroy {
    double due;
    SlotHandle target;
    bool isObject;
  };

  void RunHooks(Phase phase);
  void RefreshActive(GameObject& o);
  void RefreshRunning(Component& c);
  void RunStarts();
  void RunUpdates();
  void FlushDestroys();
  void DestroyObjectNow(GameObject& o, bool withCallbacks);
  void DestroyComponentNow(Component& c, bool withCallbacks);
  void ReleaseComponent(Component& c);
  void DetachFromParentOrScene(GameObject& o);
  void DestroyAllIn(Scene& scene);
  void RunEndOfFrame();

  std::unique_ptr<Clock> clock_;
  TimeState time_;
  SlotTable<GameObject> objects_;
  SlotTable<Component> components_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;

  std::vector<SlotHandle> startQueue_;
  std::vector<Component*> updateList_;
  bool updateListHasHoles_ = false;
  std::vector<SlotHandle> destroyQueue_;  // objects and components, by which table
  std::vector<bool> destroyQueueIsObject_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::function<void()>> endOfFrame_;

  DelayedCalls delayedCalls_;
  RoutineRunner routines_;
  std::vector<Hook> hooks_;
  HookId nextHookId_ = 0;
  bool paused_ = false;
};

}  // namespace engine
