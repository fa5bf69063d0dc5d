#pragma once
#include "platform/core/TypeBuilder.h"

// Points the driving camera on its object at the vehicle that level set-up selected, and puts
// it behind that vehicle at once: the scene cannot name the vehicle, since the player picks it.
class SelectedVehicleCamera : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SelectedVehicleCamera>& t);
  void Start() override;
};
