/*
 * Gives scene objects their behaviour on top of the current Engine. Creation, activation,
 * re-parenting, attaching and destruction are forwarded to it, while searches, paths and component
 * lookups walk the object's own tree and lists. Destroy only marks its target, so Find and
 * FirstComponent's scan must skip what is already being destroyed.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)), transform_(*this) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return Engine::Current()->CreateObject(std::move(name), parent, nullptr);
}

namespace {

// Depth first, parent before children. An inactive object hides its whole subtree, while one being
// destroyed is passed over itself but its children are still searched.
GameObject* FindIn(GameObject* o, std::string_view name) {
  if (!o->activeInHierarchy()) return nullptr;
  if (o->name == name && !o->IsDestroying()) return o;
  for (GameObject* c : o->children())
    if (GameObject* found = FindIn(c, name)) return found;
  return nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  for (Scene* s : e->LoadedScenes())
    for (GameObject* root : s->roots())
      if (GameObject* found = FindIn(root, name)) return found;
  return nullptr;
}

void GameObject::SetActive(bool active) { Engine::Current()->SetObjectActive(*this, active); }

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  Engine::Current()->SetParent(*this, parent, worldPositionStays);
}

// For "Menu/Play" the first pass takes "Menu" and leaves "Play"; the second takes "Play" and
// leaves nothing, which ends the loop. An empty path returns this object. Among children with the
// same name the first wins, with no backtracking if the rest of the path fails under it.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* o = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : o->children_)
      if (c->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    o = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(o);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

// A remembered answer is returned without testing IsDestroying again, so componentLookups_ must be
// cleared whenever a component is added, removed or marked for destruction.
Component* GameObject::FirstComponent(const std::type_info& wanted, bool (*isA)(const Component*)) const {
  for (const auto& [type, component] : componentLookups_)
    if (type == &wanted) return component;
  Component* found = nullptr;
  for (const auto& c : components_)
    if (!c->IsDestroying() && isA(c.get())) {
      found = c.get();
      break;
    }
  // A miss is stored too, as null, so repeated lookups of a type the object lacks also skip the
  // scan.
  componentLookups_.emplace_back(&wanted, found);
  return found;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  // A type without a create function cannot be built from its TypeInfo; the caller gets null and a
  // logged error.
  if (!type.create) {
    Debug::LogError("type " + type.name + " cannot be added as a component");
    return nullptr;
  }
  return Attach(type.create(), &type);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type) {
  return Engine::Current()->Attach(*this, std::move(component), type);
}

// Does nothing for a null object or when no engine is current, so callers need not check either.
void Destroy(GameObject* object, float delaySeconds) {
  if (object && Engine::Current()) Engine::Current()->MarkForDestroy(*object, delaySeconds);
}

void Destroy(Component* component, float delaySeconds) {
  if (component && Engine::Current()) Engine::Current()->MarkForDestroy(*component, delaySeconds);
}

std::vector<GameObject*> LoadedRoots() {
  std::vector<GameObject*> roots;
  if (Engine* e = Engine::Current())
    for (Scene* s : e->LoadedScenes()) roots.insert(roots.end(), s->roots().begin(), s->roots().end());
  return roots;
}

void DontDestroyOnLoad(GameObject* object) {
  if (object && Engine::Current()) Engine::Current()->MoveToPersistentScene(*object);
}

}  // namespace engine

namespace engine {
// Keeps only the handle, never the pointer; a null object gives the default handle, which IsNull
// reports as null.
ObjectRef::ObjectRef(GameObject* object) : handle_(object ? object->handle() : SlotHandle{}) {}
}  // namespace engine
