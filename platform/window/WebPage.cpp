/*
 * Joins the running game to the page's script in both directions. Going out, it keeps the frame
 * count, the first frame's time and the stopped flag on `window.offroad`, and calls the
 * `window.offroadPage` hooks when the page has them. Coming in, the exported C functions pass on
 * visibility and the back button, and answer questions about controls, objects, stored values,
 * best times and input. Answers are text in one shared buffer, so a caller must copy each before
 * asking again; an empty one means nothing was found.
 */
#include "platform/window/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/store/BestRunTable.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"

namespace engine::WebPage {
namespace {

// Built on first use and empty until OnVisibility fills it. There is one slot, so a later handler
// replaces the earlier one.
std::function<void(bool)>& VisibilityHandler() {
  static std::function<void(bool)> handler;
  return handler;
}

// The answer of the last question, alive until the next one (the page copies it at once).
const char* Answer(std::string text) {
  static std::string answer;
  answer = std::move(text);
  return answer.c_str();
}

// The first match wins, in scene order and then root order. A root whose child search fails does
// not end the search, since another root may bear the same name.
GameObject* FindPath(std::string_view path) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  for (Scene* scene : engine->LoadedScenes())
    for (GameObject* root : scene->roots()) {
      if (path == root->name) return root;
      // The slash test keeps root "Car" from claiming "Cargo/Door". For "Menu/Play" and root
      // "Menu", path[4] is the slash and "Play" is looked up below it; the size test keeps that
      // index in range.
      if (path.size() > root->name.size() && path.starts_with(root->name) && path[root->name.size()] == '/')
        if (GameObject* found = root->FindChild(path.substr(root->name.size() + 1))) return found;
    }
  return nullptr;
}

}  // namespace

void FrameShown(long long frames) {
  EM_ASM(
      {
        const o = window.offroad || (window.offroad = {});
        o.frames = $0;
        if (o.firstFrameMs === undefined) {
          // Set once, on the first call, so the page's started hook runs a single time however
          // many frames follow.
          o.firstFrameMs = performance.now();
          if (window.offroadPage) window.offroadPage.started();
        }
      },
      static_cast<double>(frames));
}

void Stopped() {
  EM_ASM({
    (window.offroad || (window.offroad = {})).stopped = true;
    if (window.offroadPage) window.offroadPage.stopped();
  });
}

void OnVisibility(std::function<void(bool hidden)> changed) { VisibilityHandler() = std::move(changed); }

}  // namespace engine::WebPage

extern "C" {

EMSCRIPTEN_KEEPALIVE void offroad_page_visibility(int hidden) {
  if (auto& handler = engine::WebPage::VisibilityHandler()) handler(hidden != 0);
}

// The phone's back button pressed by the page (Escape, as a phone's back arrives on the desktop).
EMSCRIPTEN_KEEPALIVE void offroad_press_back() {
  engine::Input::FeedKeyDown(engine::KeyCode::Escape);
  engine::Input::FeedKeyUp(engine::KeyCode::Escape);
}

EMSCRIPTEN_KEEPALIVE const char* offroad_control_centre(const char* path) {
  using namespace engine;
  GameObject* object = WebPage::FindPath(path);
  if (!object || !object->activeInHierarchy()) return WebPage::Answer("");
  auto* layout = object->GetComponent<RectLayout>();
  if (!layout || !layout->canvas()) return WebPage::Answer("");
  const Rect r = layout->WorldRect();
  const float height = static_cast<float>(Canvas::screenHeight());
  // Canvas units become device pixels here, then CSS pixels by dividing by the device ratio. With
  // a 1080-unit canvas on a 2160-pixel screen at ratio 2, a centre 140 units up is 280 pixels from
  // the bottom, 1880 from the top, so 940 CSS pixels below the canvas's top edge.
  const float pixelsPerUnit = height / layout->canvas()->height();
  const double css = emscripten_get_device_pixel_ratio();
  // The canvas sits inside the screen's safe area, which need not begin at the page's corner.
  const double left = EM_ASM_DOUBLE({ return document.getElementById("canvas").getBoundingClientRect().left; });
  const double top = EM_ASM_DOUBLE({ return document.getElementById("canvas").getBoundingClientRect().top; });
  char text[64];
  std::snprintf(text, sizeof text, "%.1f %.1f", left + (r.x + r.width / 2) * pixelsPerUnit / css,
                top + (height - (r.y + r.height / 2) * pixelsPerUnit) / css);
  return WebPage::Answer(text);
}

EMSCRIPTEN_KEEPALIVE const char* offroad_object_state(const char* name) {
  using namespace engine;
  GameObject* object = GameObject::Find(name);
  if (!object) return WebPage::Answer("");
  const Vector3 p = object->transform().position();
  const Vector3 angles = object->transform().eulerAngles();
  char text[96];
  std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.2f", p.x, p.y, p.z, angles.y);
  return WebPage::Answer(text);
}

EMSCRIPTEN_KEEPALIVE const char* offroad_store_value(const char* key) {
  using namespace engine;
  const KeyValueStore& store = PlayerStore();
  // Tried as int, then float, then string; the first type that holds the key answers.
  if (auto i = store.FindInt(key)) return WebPage::Answer(std::to_string(*i));
  if (auto f = store.FindFloat(key)) return WebPage::Answer(std::to_string(*f));
  if (const std::string* s = store.FindString(key)) return WebPage::Answer(*s);
  return WebPage::Answer("");
}

EMSCRIPTEN_KEEPALIVE const char* offroad_best_time(const char* level) {
  using namespace engine;
  // atoi turns text that is not a number into 0, so such a level asks for level 0.
  const std::optional<float> best = PlayerBestRuns().BestTime(std::atoi(level));
  return WebPage::Answer(best ? std::to_string(*best) : "");
}

EMSCRIPTEN_KEEPALIVE const char* offroad_input_state(const char*) {
  using namespace engine;
  // Reads like "held at 120,300 finger 1@120,300", with fractions of a pixel cut off.
  std::string text = Input::GetMouseButton(0) ? "held" : "up";
  const Vector2 at = Input::mousePosition();
  text += " at " + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
  for (const Input::Pointer& p : Input::pointers())
    text += " finger " + std::to_string(p.id) + "@" + std::to_string(static_cast<int>(p.position.x)) + "," +
            std::to_string(static_cast<int>(p.position.y));
  return WebPage::Answer(text);
}
}
