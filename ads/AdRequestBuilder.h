#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

// Installs the ads SDK's global request configuration when it is created: under the age of
// consent, child-directed, ads rated at most "T". Every later request carries it.
class AdRequestBuilder : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<AdRequestBuilder>& t);

  void Awake() override;
};
