#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/render/WorldScan.h"

namespace engine {

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("depth", &Camera::depth)
      .Field("clearMode", &Camera::clearMode)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("skyTopColor", &Camera::skyTopColor)
      .Field("skyHorizonColor", &Camera::skyHorizonColor);
}

// Asked by scripts several times a frame: the engine's index of cameras is searched, not the
// scenes. Only where two enabled cameras share the highest depth is hierarchy order needed, and
// then the scenes are walked.
Camera* Camera::Main() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  Camera* best = nullptr;
  bool tied = false;
  engine->ForEachActive(
      typeid(Camera), [](const Component* c) { return dynamic_cast<const Camera*>(c) != nullptr; },
      [&](Component& c) {
        if (!c.isActiveAndEnabled()) return;
        for (const GameObject* o = &c.gameObject(); o; o = o->parent())
          if (o->IsDestroying()) return;
        auto* camera = static_cast<Camera*>(&c);
        if (best && camera->depth == best->depth) tied = true;
        if (!best || camera->depth > best->depth) {
          best = camera;
          tied = false;
        }
      });
  return tied ? WorldScan::Collect().mainCamera() : best;
}

}  // namespace engine
