#pragma once
#include "platform/core/TypeBuilder.h"

// The finish zone. The player's vehicle staying in it is held where it is (its body turns
// kinematic) and, one second of game time after it first stays, is paid and completes the
// level. It pays and completes once per level: later stay events of that arrival (one every
// physics step) schedule nothing more.
class FinishLevel : public engine::Component {
 public:
  static constexpr int kPayment = 350;
  static constexpr float kPayAfterSeconds = 1;

  static void Describe(engine::TypeBuilder<FinishLevel>& t);
  void OnTriggerStay(engine::Collider& other) override;

 private:
  void DropFunc();
  bool dropScheduled_ = false;
};
