#pragma once
#include <string>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

// Base of a scene component of which exactly one instance may live. The registered instance
// survives scene loads; a later copy destroys its own object when it is created.
template <class T>
class TamSingleton : public engine::Component {
 public:
  // The registered instance; else the first active T in the loaded scenes; else a new T on a
  // new object named after the type. Null only when no engine is running.
  static T* Instance() {
    if (T* registered = Registered()) return registered;
    if (!engine::Engine::Current()) return nullptr;
    if (T* found = FindInLoadedScenes()) {
      Register(found);
      return found;
    }
    engine::GameObject* object = engine::GameObject::Create(TypeName());
    T* created = object->AddComponent<T>();  // its creation step registers it
    Register(created);
    return created;
  }

  void Awake() final { CreationStep(); }

 protected:
  // False for a later copy, which destroys itself at its creation step and takes part in nothing.
  bool IsTheInstance() const { return Registered() == static_cast<const T*>(this); }

  // A manager that an early Instance lookup already registered is the instance: it keeps itself.
  virtual void CreationStep() {
    T* registered = Registered();
    if (registered && registered != static_cast<T*>(this)) {
      engine::Destroy(&gameObject());
      return;
    }
    Register(static_cast<T*>(this));
    engine::DontDestroyOnLoad(&gameObject());
  }

 private:
  static T* Registered() {
    if (instance.engine != engine::Engine::Current()) return nullptr;
    T* t = instance.ref.Get();
    return t && !t->IsDestroying() ? t : nullptr;
  }

  static void Register(T* t) {
    engine::Engine* eng = engine::Engine::Current();
    if (instance.engine != eng) {
      // The handle is only meaningful within the engine that made it; forget it with that engine.
      eng->AddHook(engine::Engine::Phase::Shutdown, [] { instance = {}; });
    }
    instance.ref = t;
    instance.engine = eng;
  }

  static T* FindInLoadedScenes() { return engine::FindObjectOfType<T>(); }

  static std::string TypeName() {
    const engine::TypeInfo* type = engine::TypeOf<T>();
    return type ? type->name : T::kTypeName;
  }

  struct Registration {
    engine::Ref<T> ref;
    engine::Engine* engine = nullptr;
  };
  static inline Registration instance;
};
