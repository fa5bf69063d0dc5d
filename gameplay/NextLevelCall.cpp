#include "gameplay/NextLevelCall.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {

// The running menu controller: the first enabled component of the menu controller's type in
// the loaded scenes. It is found by its registered type, so the level does not link the menu.
engine::Component* FindMenuController(const engine::TypeInfo& type) {
  std::vector<engine::GameObject*> pending = engine::LoadedRoots();
  for (size_t i = 0; i < pending.size(); ++i) {
    engine::GameObject* object = pending[i];
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components())
      if (component->type() == &type && component->isActiveAndEnabled() && !component->IsDestroying())
        return component.get();
    pending.insert(pending.end(), object->children().begin(), object->children().end());
  }
  return nullptr;
}

}  // namespace

void NextLevelCall::Describe(engine::TypeBuilder<NextLevelCall>& t) {
  t.Op("CallNextLevel", &NextLevelCall::CallNextLevel);
}

void NextLevelCall::Schedule(float delaySeconds) {
  engine::GameObject* holder = engine::GameObject::Create("NextLevelCall");
  engine::DontDestroyOnLoad(holder);
  holder->AddComponent<NextLevelCall>()->Invoke("CallNextLevel", delaySeconds);
}

void NextLevelCall::CallNextLevel() {
  engine::Destroy(&gameObject());
  const engine::TypeInfo* type = engine::Types().Find(kMenuControllerType);
  const engine::OperationInfo* operation = type ? type->FindOperation(kMenuOperation) : nullptr;
  if (!operation) {
    engine::Debug::LogWarning(std::string("NextLevelCall: no ") + kMenuControllerType + "." + kMenuOperation +
                              " is registered, so the level map is not opened");
    return;
  }
  if (engine::Component* controller = FindMenuController(*type)) operation->call(controller, {});
}
