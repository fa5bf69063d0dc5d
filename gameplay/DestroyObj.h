#pragma once
#include "platform/core/TypeBuilder.h"

// A removal zone: an object tagged "pickup" entering it is destroyed (the object that carries
// the entering collider, not its root). Everything else passes through.
class DestroyObj : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DestroyObj>& t);
  void OnTriggerEnter(engine::Collider& other) override;
};
