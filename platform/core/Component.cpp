/*
 * Forwards a component's requests to the current engine, which holds the delayed calls and step
 * sequences. Calls by name are first looked up in the component's type, then scheduled on game
 * time. An engine must be current before such a request is made.
 */
#include "platform/core/Component.h"
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) { Engine::Current()->SetComponentEnabled(*this, enabled); }

namespace {

const OperationInfo* FindCallable(const Component& c, std::string_view operation) {
  const TypeInfo* type = c.type();
  const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
  // Delayed calls pass an empty argument, so an operation that takes one is refused like an
  // unknown name.
  if (!op || op->arg != ArgKind::None) {
    Debug::LogError("Trying to Invoke method: " + (type ? type->name : std::string("?")) + "." +
                    std::string(operation) + " couldn't be called.");
    return nullptr;
  }
  return op;
}

}  // namespace

// An interval of -1 marks a single call. At game time 10 a delay of 2 is due at 12, and a negative
// delay counts as 0.
void Component::Invoke(std::string_view operation, float delaySeconds) {
  Engine* e = Engine::Current();
  if (const OperationInfo* op = FindCallable(*this, operation))
    e->delayedCalls().Schedule(*this, *op, e->time().gameTime + std::max(0.0f, delaySeconds), -1);
}

// An interval of 0 or less still repeats, once per RunDue pass, as each repeat is held back for
// the next.
void Component::InvokeRepeating(std::string_view operation, float delaySeconds, float intervalSeconds) {
  Engine* e = Engine::Current();
  if (const OperationInfo* op = FindCallable(*this, operation))
    e->delayedCalls().Schedule(*this, *op, e->time().gameTime + std::max(0.0f, delaySeconds),
                               std::max(0.0f, intervalSeconds));
}

void Component::CancelInvoke(std::string_view operation) {
  Engine::Current()->delayedCalls().Cancel(*this, operation);
}
void Component::CancelInvoke() { Engine::Current()->delayedCalls().CancelAll(*this); }
bool Component::IsInvoking(std::string_view operation) const {
  return Engine::Current()->delayedCalls().IsPending(*this, operation);
}

RoutineId Component::StartRoutine(Routine routine) {
  Engine* e = Engine::Current();
  // A component marked for destruction is refused even while its object stays active; 0 means
  // nothing started.
  if (!owner_->activeInHierarchy() || destroying_) {
    Debug::LogWarning("a step sequence cannot start on the inactive object " + owner_->Path());
    return 0;
  }
  return e->routines().Start(*this, std::move(routine), e->time());
}

void Component::StopRoutine(RoutineId id) { Engine::Current()->routines().Stop(id); }
void Component::StopAllRoutines() { Engine::Current()->routines().StopAll(*this); }

}  // namespace engine
