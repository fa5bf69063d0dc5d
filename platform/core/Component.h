#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

// A behaviour attached to an object. The engine calls the hooks below at fixed
// moments; a component overrides the ones it needs.
//
// Awake runs once, when the component first exists on an object that is active
// in the hierarchy (at once for an active object, else when it becomes active).
// OnEnable / OnDisable follow every change of "enabled and active in hierarchy".
// Start runs once, at the start of the first frame in which the component is
// enabled and active, before its first Update; FixedUpdate runs from that frame on, at
// each fixed physics step the frame holds. OnDestroy runs in the destroy flush
// for components that were awake.
class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  // Once per fixed physics step (Time::fixedDeltaTime apart), before the physics world moves.
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return running_; }
  SlotHandle handle() const { return handle_; }
  const TypeInfo* type() const { return type_; }
  bool IsDestroying() const { return destroying_; }

  template <class T>
  T* GetComponent() const;

  // Delayed calls of this component's registered operations by name, on game time.
  // Unknown names are logged and scheduled nothing.
  void Invoke(std::string_view operation, float delaySeconds);
  void InvokeRepeating(std::string_view operation, float delaySeconds, float intervalSeconds);
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;

  // Timed step sequences owned by this component. The routine runs at once up to
  // its first wait; it stops for good when the object is deactivated or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 private:
  friend class Engine;
  friend class GameObject;
  friend class RoutineRunner;
  friend class ComponentIndex;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  SlotHandle handle_;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool running_ = false;  // awake, enabled and active in hierarchy
  bool destroying_ = false;
  std::uint32_t updateIndex_ = UINT32_MAX;  // position in the engine's update list
  std::uint32_t routineCount_ = 0;          // live step sequences, so stopping none costs nothing
  std::uint32_t indexGroup_ = UINT32_MAX;   // place in the engine's index of components by type
  std::uint32_t indexSlot_ = 0;
};

template <class T>
Ref<T>::Ref(T* component)
    : handle_(component ? static_cast<const Component*>(component)->handle() : SlotHandle{}) {}

}  // namespace engine
