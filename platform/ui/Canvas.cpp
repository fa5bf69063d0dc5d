#include "platform/ui/Canvas.h"

namespace engine {
namespace {
int gScreenWidth = 1280;
int gScreenHeight = 720;
}  // namespace

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceWidth", &Canvas::referenceWidth)
      .Field("referenceHeight", &Canvas::referenceHeight);
}

void Canvas::SetScreenSize(int width, int height) {
  gScreenWidth = width > 0 ? width : 1;
  gScreenHeight = height > 0 ? height : 1;
}
int Canvas::screenWidth() { return gScreenWidth; }
int Canvas::screenHeight() { return gScreenHeight; }

float Canvas::scale() const { return static_cast<float>(gScreenHeight) / referenceHeight; }
float Canvas::width() const { return static_cast<float>(gScreenWidth) / scale(); }

}  // namespace engine
