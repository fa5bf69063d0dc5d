/*
 * Turns anchors, pivot, size and offset into a rectangle in canvas units by walking up the
 * parents. Nothing is cached: each WorldRect call works its way up again, so a change to a
 * parent's layout shows in the next call.
 */
#include "platform/ui/RectLayout.h"

#include "platform/ui/Canvas.h"

namespace engine {

void RectLayout::Describe(TypeBuilder<RectLayout>& t) {
  t.Field("anchorMin", &RectLayout::anchorMin)
      .Field("anchorMax", &RectLayout::anchorMax)
      .Field("pivot", &RectLayout::pivot)
      .Field("sizeDelta", &RectLayout::sizeDelta)
      .Field("anchoredPosition", &RectLayout::anchoredPosition);
}

Canvas* RectLayout::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect RectLayout::WorldRect() const {
  Rect parentRect;
  GameObject* parent = gameObject().parent();
  RectLayout* parentLayout = parent ? parent->GetComponent<RectLayout>() : nullptr;
  // A parent that carries a Canvas ends the recursion: its own layout is passed over and the
  // canvas size is used.
  if (parentLayout && !parent->GetComponent<Canvas>()) {
    parentRect = parentLayout->WorldRect();
  } else if (Canvas* c = canvas()) {
    parentRect = {0, 0, c->width(), c->height()};
  } else {
    parentRect = {0, 0, 1280, 720};
  }
  float x0 = parentRect.x + parentRect.width * anchorMin.x;
  float y0 = parentRect.y + parentRect.height * anchorMin.y;
  float x1 = parentRect.x + parentRect.width * anchorMax.x;
  float y1 = parentRect.y + parentRect.height * anchorMax.y;
  // With both anchors at 0.5 the span is 0 and sizeDelta is the whole size; anchors 0 and 1 in a
  // parent 400 wide with sizeDelta -20 give 380.
  float w = (x1 - x0) + sizeDelta.x;
  float h = (y1 - y0) + sizeDelta.y;
  // The pivot sits at the anchors' reference point plus the offset.
  float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x;
  float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

bool RectLayout::Contains(Vector2 p) const {
  Rect r = WorldRect();
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace engine
