#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace engine {

class Component;
class Scene;
class Engine;
struct TypeInfo;

// A scene object: name, tag, own active flag, parent and ordered children,
// a transform and its components. Created through Create(); owned by the engine
// and freed in the destroy flush at the end of the frame in which it was destroyed.
class GameObject {
 public:
  std::string name;
  std::string tag = "Untagged";

  // A new active object at the root of the active scene, or under `parent`.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // The first active object with this name in the loaded scenes (hierarchy order).
  static GameObject* Find(std::string_view name);

  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* root();
  // Re-parents (nullptr: to the root of its scene). With worldPositionStays the
  // object keeps its world position and rotation.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  // A descendant by relative path "Child/Grandchild"; inactive ones included.
  GameObject* FindChild(std::string_view path) const;
  // "Root/Child/This", for messages.
  std::string Path() const;
  Scene* scene() const { return scene_; }

  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  SlotHandle handle() const { return handle_; }
  // Destroy() has been called; the object goes at the end of the frame.
  bool IsDestroying() const { return destroying_; }

 private:
  friend class Engine;
  friend class Scene;
  explicit GameObject(std::string objectName);
  Component* Attach(std::unique_ptr<Component> component, const TypeInfo* type);

  // The first live component of a type passing `isA` (named by `wanted`), remembered until the
  // object's components change, so that many lookups on an object of many components stay cheap.
  Component* FirstComponent(const std::type_info& wanted, bool (*isA)(const Component*)) const;

  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<std::pair<const std::type_info*, Component*>> componentLookups_;
  std::vector<GameObject*> children_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  Transform transform_;
  SlotHandle handle_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
};

// The first component of type T on an object that is active in the hierarchy, searching the
// loaded scenes in hierarchy order; null when there is none.
template <class T>
T* FindObjectOfType();

// Marks an object or a component for destruction at the end of the frame,
// or after `delaySeconds` of game time.
void Destroy(GameObject* object, float delaySeconds = 0);
void Destroy(Component* component, float delaySeconds = 0);
// Moves the object's root to the scene that is never unloaded.
void DontDestroyOnLoad(GameObject* object);
// The root objects of every loaded scene, scene by scene.
std::vector<GameObject*> LoadedRoots();

}  // namespace engine

namespace engine {

// Component's lookup is defined here, where GameObject is complete.
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(Attach(std::make_unique<T>(), TypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  Component* found =
      FirstComponent(typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
  return found ? dynamic_cast<T*>(found) : nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->IsDestroying())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (GameObject* child : children_)
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

// Looked up in the engine's index of components by type: the cost follows the number of
// components that are a T, not the size of the scenes.
Component* FindFirstActiveComponent(std::type_index wanted, bool (*isA)(const Component*));

template <class T>
T* FindObjectOfType() {
  Component* found = FindFirstActiveComponent(
      typeid(T), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
  return found ? dynamic_cast<T*>(found) : nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine
