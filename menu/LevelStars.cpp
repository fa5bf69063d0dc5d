#include "menu/LevelStars.h"

#include "platform/ui/Graphics.h"

int StarCount(std::optional<float> bestTime, float threeStarPar, float twoStarPar) {
  if (!bestTime) return 0;
  if (threeStarPar > 0 && *bestTime <= threeStarPar) return 3;
  if (twoStarPar > 0 && *bestTime <= twoStarPar) return 2;
  return 1;
}

void ShowStars(engine::GameObject& row, int count, engine::Color dim) {
  int index = 0;
  for (engine::GameObject* child : row.children()) {
    auto* star = child->GetComponent<engine::Image>();
    if (!star) continue;
    const engine::Color wanted = index++ < count ? kStarLit : dim;
    if (star->color != wanted) star->color = wanted;
  }
}
