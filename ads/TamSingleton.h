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
  // The registration is the engine's own state, made with it and gone with it: an engine made
  // later at the same address never sees a handle of an earlier one, even one registered while
  // that engine was being torn down (an OnDestroy handler looking the instance up).
  struct Registration {
    engine::Ref<T> ref;
  };

  static T* Registered() {
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) return nullptr;
    T* t = eng->Part<Registration>().ref.Get();
    return t && !t->IsDestroying() ? t : nullptr;
  }

  static void Register(T* t) { engine::Engine::Current()->Part<Registration>().ref = t; }

  static T* FindInLoadedScenes() { return engine::FindObjectOfType<T>(); }

  static std::string TypeName() {
    const engine::TypeInfo* type = engine::TypeOf<T>();
    return type ? type->name : T::kTypeName;
  }
};
