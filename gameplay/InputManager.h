#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/core/TypeBuilder.h"

// The signature of a pointer drag: the vertical movement first, then the horizontal one (each
// named after the axis of rotation it drives), in screen pixels this frame.
using MouseMoved = std::function<void(float xMovement, float yMovement)>;

// Turns drags of the primary pointer (a touch counts) into the static MouseMoved event, once
// a frame while the button is held.
class InputManager : public engine::Component {
 public:
  using SubscriptionId = std::uint64_t;

  // The event is static: subscribers outlive scene loads and remove themselves.
  static SubscriptionId AddMouseMoved(MouseMoved handler);
  static void RemoveMouseMoved(SubscriptionId id);
  // How many handlers the event holds now.
  static std::size_t MouseMovedSubscriberCount();

  static void Describe(engine::TypeBuilder<InputManager>& t);
  void Update() override { InvokeActionOnInput(); }

 private:
  static void OnMouseMoved(float xmovement, float ymovement);
  void InvokeActionOnInput();

  float _xMovement = 0;  // last vertical pointer movement read
  float _yMovement = 0;  // last horizontal pointer movement read
};
