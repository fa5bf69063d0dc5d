/*
 * Reads the primary pointer each frame and passes its movement to a process-wide list of handlers.
 * The list belongs to no instance, so handlers can be added before an InputManager exists and stay
 * until removed by id.
 */
#include "gameplay/InputManager.h"

#include <utility>
#include <vector>

#include "platform/input/Input.h"

namespace {

struct Subscriber {
  InputManager::SubscriptionId id;
  MouseMoved handler;
};

// Built on first use, so it is ready whenever the first caller arrives.
std::vector<Subscriber>& Subscribers() {
  static std::vector<Subscriber> subscribers;
  return subscribers;
}

}  // namespace

InputManager::SubscriptionId InputManager::AddMouseMoved(MouseMoved handler) {
  // Ids start at 1 and are not reused after a removal.
  static SubscriptionId nextId = 0;
  Subscribers().push_back({++nextId, std::move(handler)});
  return nextId;
}

void InputManager::RemoveMouseMoved(SubscriptionId id) {
  std::erase_if(Subscribers(), [id](const Subscriber& s) { return s.id == id; });
}

std::size_t InputManager::MouseMovedSubscriberCount() { return Subscribers().size(); }

void InputManager::Describe(engine::TypeBuilder<InputManager>&) {}

// Subscribers are called through a snapshot: one may remove itself while the event is raised.
void InputManager::OnMouseMoved(float xmovement, float ymovement) {
  // A handler removed by an earlier one during this call still runs once more, and one added now
  // waits for the next event.
  const std::vector<Subscriber> snapshot = Subscribers();
  for (const Subscriber& s : snapshot) s.handler(xmovement, ymovement);
}

void InputManager::InvokeActionOnInput() {
  if (!engine::Input::GetMouseButton(0)) return;
  _xMovement = engine::Input::GetAxis("Mouse Y");
  _yMovement = engine::Input::GetAxis("Mouse X");
  OnMouseMoved(_xMovement, _yMovement);
}
