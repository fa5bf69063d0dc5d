#pragma once
#include <cstdint>
#include <type_traits>

namespace engine {

class GameObject;
class Component;

// An index into the engine's object or component table plus the generation the
// slot had when the handle was made. A handle reads as gone once its target is
// destroyed (the slot's generation moves on), so queued work can hold handles
// safely where a raw pointer would dangle.
struct SlotHandle {
  std::uint32_t index = UINT32_MAX;
  std::uint32_t generation = 0;
  friend bool operator==(const SlotHandle&, const SlotHandle&) = default;
  bool IsNull() const { return index == UINT32_MAX; }
};

GameObject* ResolveObject(SlotHandle h);
Component* ResolveComponent(SlotHandle h);

// A reference to a scene object that reads as null after the object is destroyed.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(GameObject* object);  // NOLINT: implicit, like assigning an object in the editor

  GameObject* Get() const { return ResolveObject(handle_); }
  GameObject* operator->() const { return Get(); }
  GameObject& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  SlotHandle Handle() const { return handle_; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.Get() == b.Get(); }

 private:
  SlotHandle handle_;
};

// A typed reference to a component that reads as null after it is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* component);  // NOLINT: implicit on purpose

  T* Get() const { return static_cast<T*>(ResolveComponent(handle_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  SlotHandle Handle() const { return handle_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

 private:
  SlotHandle handle_;
};

}  // namespace engine
