#pragma once
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeBuilder.h"

// Recolours the image on its own object with one of Colors, picked at random, at every click of
// the button on its object (added if there is none).
class RandomColorOnClick : public engine::Component {
 public:
  std::vector<engine::Color> Colors;

  static void Describe(engine::TypeBuilder<RandomColorOnClick>& t);

  void OnEnable() override;

 private:
  void Change();
};
