#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/DelayedCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/Scene.h"
#include "platform/core/SlotTable.h"
#include "platform/core/Time.h"

namespace engine {

// The frame's fixed points where the engine's subsystems run, in frame order (see Engine).
enum class FrameSlot : std::uint8_t {
  Network,        // HTTP polling: finished transfers hand over their results
  AdsSdk,         // the ads SDK's clock: loads, shows and their callbacks
  Input,          // the frame's controls (pointer, keys, controllers, tilt)
  UiEvents,       // pointer presses routed to the UI: clicks run here
  Controls,       // after Update: the frame's driving command, handed to the player's vehicles
  Physics,        // once per fixed step, after the components' FixedUpdate
  PhysicsEvents,  // trigger reports of the frame's fixed steps
  StoreCommit,    // the player store's writes of the frame
  Draw,           // the frame is drawn and presented
};
inline constexpr std::size_t kFrameSlotCount = static_cast<std::size_t>(FrameSlot::Draw) + 1;

// One subsystem's part in the engine's frame and life cycle. Every callback is optional.
struct Subsystem {
  std::function<void()> run = nullptr;               // at its slot, each frame (each fixed step for Physics)
  std::function<void()> endOfFrame = nullptr;        // last in the frame: the frame's own state is cleared
  std::function<void(bool paused)> pause = nullptr;  // app paused or resumed
  std::function<void()> shutdown = nullptr;          // the engine goes, before its objects do
};

// The world: every object, component and scene, the frame loop and the clocks, and the state of
// the subsystems (input, UI routing, screen, overlays) kept in Part<T>(). Handles and the static
// façades (Input, Time, Canvas...) resolve through the current engine: the one made last, or the
// one made current with MakeCurrent(); engines never see each other's objects or state.
//
// One frame, in this order:
//   1. work posted from other threads (MainThread queue); the Network and AdsSdk slots;
//      then the app's FrameStart hooks;
//   2. the Input slot, then the UiEvents slot;
//   3. Start of components that are new and enabled;
//   4. Update of every running component (the on-screen controls report what they are asked);
//      then the Controls slot;
//   5. fixed steps of fixedStep() seconds of game time, as many as the frame's time holds
//      (at most kMaxFixedSteps): each runs FixedUpdate of every running component, then the
//      Physics slot; then the PhysicsEvents slot, once;
//   6. delayed calls, then step sequences that are due;
//   7. the destroy flush (OnDisable/OnDestroy children first, then memory);
//   8. end-of-frame work (scene replacement), then a second destroy flush for what it removed;
//   9. the StoreCommit and Draw slots (sound needs no slot: it mixes on its own thread);
//  10. the app's FrameEnd hooks, then every subsystem's endOfFrame.
// Calls scheduled while a queue runs wait for the next frame. Within one slot, subsystems run
// in the order of their names, never in the order they registered.
class Engine {
 public:
  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<FixedStepClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();
  // Makes this engine the one that handles and the static façades reach (tests with two engines).
  void MakeCurrent();

  // The engine's own instance of a subsystem's state, made on first use and gone with the engine.
  template <class T>
  T& Part();
  // The current engine's part, or with no engine at all, one instance kept for the process.
  template <class T>
  static T& CurrentPart();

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
  // While held, game time stands still (deltaTime 0, no fixed steps, no delayed calls fall due)
  // and real time goes on: what a phone's game sees while another screen, such as a full-screen
  // advert, covers it. Takes effect from the next frame; the time scale is left as it is.
  void HoldGameTime(bool held) { gameTimeHeld_ = held; }
  bool gameTimeHeld() const { return gameTimeHeld_; }

  // Subsystems, by slot and name: setting a name again replaces that subsystem. The game's and
  // the tests' engines get theirs in one place, SetUpEngine (platform/setup/EngineSetUp.h); an
  // engine made bare runs none.
  void SetSubsystem(FrameSlot slot, std::string name, Subsystem subsystem);
  void RemoveSubsystem(FrameSlot slot, std::string_view name);
  bool HasSubsystem(FrameSlot slot, std::string_view name) const;
  // The names registered in a slot, in the order they run.
  std::vector<std::string> SubsystemNames(FrameSlot slot) const;

  // The fixed step of physics, in seconds of game time, and how far drawing is between the
  // last fixed step and the next one (0 to 1), for interpolating transforms.
  static constexpr double kDefaultFixedStep = 1.0 / 60.0;
  static constexpr int kMaxFixedSteps = 5;
  double fixedStep() const { return fixedStep_; }
  void SetFixedStep(double seconds);
  double interpolation() const;

  // The app's own extras, beside the subsystems; hooks of one phase run in the order added.
  enum class Phase { FrameStart, FrameEnd, Pause, Shutdown };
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
  // The first component passing `isA` (a T, named by `wanted`) on an object active in the
  // hierarchy, in the loaded scenes' hierarchy order: what FindObjectOfType<T> returns.
  Component* FindFirstActive(std::type_index wanted, ComponentIndex::IsA isA) const;
  // Every component passing `isA` on an object active in the hierarchy, in no set order.
  void ForEachActive(std::type_index wanted, ComponentIndex::IsA isA,
                     const std::function<void(Component&)>& visit) const;

  // Scene loading builds objects without life-cycle calls, then activates them
  // all at once when the whole scene is valid, or frees them silently.
  GameObject* CreateDormantObject(std::string name, GameObject* parent, Scene* scene);
  void SetDormantActiveSelf(GameObject& object, bool active) { object.activeSelf_ = active; }
  void WakeScene(Scene& scene);
  // Frees every object of a scene that never woke, without life-cycle calls; the scene stays, empty.
  void DiscardDormant(Scene& scene);
  Scene& AddSceneInactive(std::string name);
  void RemoveScene(Scene& scene);
  void SetActiveScene(Scene& scene) { active_ = &scene; }

 private:
  struct Hook {
    HookId id;
    Phase phase;
    std::function<void()> fn;
  };
  // An object or a component, by which table its handle is of.
  struct QueuedDestroy {
    SlotHandle target;
    bool isObject;
  };
  struct DelayedDestroy {
    double due;
    SlotHandle target;
    bool isObject;
  };

  struct PartEntry {
    const void* key;
    std::shared_ptr<void> value;
  };
  template <class T>
  static const void* PartKey() {
    static const char key = 0;
    return &key;
  }

  struct NamedSubsystem {
    std::string name;
    Subsystem subsystem;
  };

  void RunHooks(Phase phase);
  void RunSlot(FrameSlot slot);
  void RunFixedSteps(double gameDelta);
  std::vector<NamedSubsystem>& SlotList(FrameSlot slot) { return slots_[static_cast<std::size_t>(slot)]; }
  const std::vector<NamedSubsystem>& SlotList(FrameSlot slot) const {
    return slots_[static_cast<std::size_t>(slot)];
  }
  template <class F>
  void ForEachSubsystem(F f);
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

  std::vector<PartEntry> parts_;  // first member: the last to go, after every object's handlers
  std::unique_ptr<Clock> clock_;
  TimeState time_;
  SlotTable<GameObject> objects_;
  SlotTable<Component> components_;
  mutable ComponentIndex componentIndex_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;

  std::vector<SlotHandle> startQueue_;
  std::vector<Component*> updateList_;
  bool updateListHasHoles_ = false;
  std::vector<QueuedDestroy> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::function<void()>> endOfFrame_;

  DelayedCalls delayedCalls_;
  RoutineRunner routines_;
  std::array<std::vector<NamedSubsystem>, kFrameSlotCount> slots_;
  double fixedStep_ = kDefaultFixedStep;
  double fixedAccumulator_ = 0;
  std::vector<Hook> hooks_;
  HookId nextHookId_ = 0;
  bool paused_ = false;
  bool gameTimeHeld_ = false;
};

template <class T>
T& Engine::Part() {
  const void* key = PartKey<T>();
  for (const PartEntry& p : parts_)
    if (p.key == key) return *static_cast<T*>(p.value.get());
  auto value = std::make_shared<T>();
  T& part = *value;
  parts_.push_back({key, std::move(value)});
  return part;
}

template <class T>
T& Engine::CurrentPart() {
  if (Engine* e = Current()) return e->Part<T>();
  static T detached;
  return detached;
}

}  // namespace engine
