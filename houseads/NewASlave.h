#pragma once
#include <optional>

#include "houseads/AdObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// A secondary image of a 250 x 350 banner slot: shows one of the ads that follow the
// slot's current one, and opens its store page when tapped.
class NewASlave : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<NewASlave>& t);

  void SetAd(const AdObject& ad);
  void OnClickListener();

 private:
  engine::Ref<engine::Image> image;
  std::optional<AdObject> adObject;
};
