/*
 * Finds the control under a screen point and delivers presses to it. DrawOrder walks the loaded
 * scenes into one back-to-front list, and ControlAt reads it from the end, so what is drawn last
 * is tested first. PointerDown stores a handle to the pressed control for its pointer; PointerUp
 * takes it out again and raises the click if ControlAt still returns that control. The blocked
 * flag and the stored presses belong to the current engine.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>
#include <map>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectLayout.h"

namespace engine {
namespace {

// The routing's state, one per engine.
struct UiRouting {
  bool blocked = false;
  std::map<long long, SlotHandle> pressed;  // by pointer
};
UiRouting& Routing() { return Engine::CurrentPart<UiRouting>(); }

void Collect(GameObject* o, int order, std::vector<UiElement>& out) {
  if (!o->activeInHierarchy() || o->IsDestroying()) return;
  // An object's own graphics go in before its children's, which puts the children on top.
  for (const auto& c : o->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) out.push_back({g, order});
  for (GameObject* child : o->children()) {
    // A disabled nested canvas hides its whole subtree; an enabled one keeps the outer canvas's
    // order number, not its own.
    if (Canvas* nested = child->GetComponent<Canvas>(); nested && !nested->isActiveAndEnabled()) continue;
    Collect(child, order, out);
  }
}

void CollectCanvases(GameObject* o, std::vector<Canvas*>& out) {
  if (!o->activeInHierarchy()) return;
  if (Canvas* c = o->GetComponent<Canvas>()) {
    if (c->isActiveAndEnabled()) out.push_back(c);
    return;  // nested canvases draw with their parent
  }
  for (GameObject* child : o->children()) CollectCanvases(child, out);
}

}  // namespace

std::vector<UiElement> UiInput::DrawOrder() {
  std::vector<Canvas*> canvases;
  if (Engine* e = Engine::Current())
    for (Scene* s : e->LoadedScenes())
      for (GameObject* root : s->roots()) CollectCanvases(root, canvases);
  // The sort is stable, so canvases with equal sortingOrder keep their scene and hierarchy order.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UiElement> out;
  for (Canvas* c : canvases) Collect(&c->gameObject(), c->sortingOrder, out);
  return out;
}

Vector2 UiInput::ScreenToCanvas(const Canvas& canvas, float screenX, float screenY) {
  float scale = canvas.scale();
  // Flips y: on a screen 720 pixels high at scale 2, y 100 becomes (720 - 100) / 2 = 310.
  return {screenX / scale, (static_cast<float>(Canvas::screenHeight()) - screenY) / scale};
}

Selectable* UiInput::ControlAt(float screenX, float screenY) {
  auto elements = DrawOrder();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->raycastTarget) continue;
    RectLayout* layout = g->gameObject().GetComponent<RectLayout>();
    Canvas* canvas = layout ? layout->canvas() : nullptr;
    if (!canvas || !layout->Contains(ScreenToCanvas(*canvas, screenX, screenY))) continue;
    Selectable* control = g->gameObject().GetComponentInParent<Selectable>();
    return control && control->IsInteractable() ? control : nullptr;
  }
  return nullptr;
}

void UiInput::PointerDown(long long pointer, float x, float y) {
  if (Routing().blocked) return;
  if (Selectable* s = ControlAt(x, y)) {
    Routing().pressed[pointer] = s->handle();
    s->OnPointerDown();
  }
}

void UiInput::PointerUp(long long pointer, float x, float y) {
  auto& all = Routing().pressed;
  auto it = all.find(pointer);
  if (it == all.end()) return;
  // The control may have gone since the press, so its handle is resolved again and a null result
  // ends the press quietly.
  auto* pressed = static_cast<Selectable*>(ResolveComponent(it->second));
  all.erase(it);
  if (!pressed) return;
  pressed->OnPointerUp();
  // Blocking in the middle of a press drops the click, but the release above has still been
  // delivered.
  if (!Routing().blocked && ControlAt(x, y) == pressed) pressed->OnClick();
}

void UiInput::Click(float x, float y) {
  PointerDown(x, y);
  PointerUp(x, y);
}

void UiInput::SetBlocked(bool blocked) { Routing().blocked = blocked; }
bool UiInput::blocked() { return Routing().blocked; }

}  // namespace engine
