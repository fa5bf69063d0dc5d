#pragma once
#include "platform/core/TypeBuilder.h"

// A failure zone (under the world, beside a drop): the player's vehicle entering it ends the
// level in game over. Nothing else that enters it matters.
class PlaneGameOver : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<PlaneGameOver>& t);
  void OnTriggerEnter(engine::Collider& other) override;
};
