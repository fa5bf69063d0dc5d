#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"

// The banner unit, as far as the manager needs it: found by ID and requested with the test-mode
// flag. Its banner view and alternates come with the banner operations.
class MBanner : public engine::Component {
 public:
  std::string ID = "BA1";
  std::string AdUnitID = "Undefined";

  static void Describe(engine::TypeBuilder<MBanner>& t);

  void RequestBanner(bool testMode);
};
