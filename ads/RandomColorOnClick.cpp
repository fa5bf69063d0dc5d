/*
 * Gives the image a random colour from Colors on each button click; OnEnable connects the button
 * and Change does the picking.
 */
#include "ads/RandomColorOnClick.h"

#include <random>

#include "platform/core/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

void RandomColorOnClick::Describe(engine::TypeBuilder<RandomColorOnClick>& t) {
  t.Field("Colors", &RandomColorOnClick::Colors);
}

void RandomColorOnClick::OnEnable() {
  engine::Button* button = GetComponent<engine::Button>();
  if (!button) button = gameObject().AddComponent<engine::Button>();
  // The button may outlive this component, so the listener checks a Ref instead of using a bare
  // this.
  engine::Ref<RandomColorOnClick> self(this);
  button->onClick.AddListener([self] {
    if (self) self->Change();
  });
}

void RandomColorOnClick::Change() {
  // With no colours there is nothing to pick from: the image keeps its colour.
  if (Colors.empty()) return;
  engine::Image* image = GetComponent<engine::Image>();
  if (!image) return;
  static std::mt19937 random{std::random_device{}()};
  // Both bounds are included, hence the minus one: three colours give 0 to 2. An empty list would
  // wrap round to a huge bound, which the early return prevents.
  std::uniform_int_distribution<size_t> pick(0, Colors.size() - 1);
  image->color = Colors[pick(random)];
}
