#include "platform/render/UiGraphicPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DrawPrimitives.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectLayout.h"

namespace engine {
namespace {

// The tint of the control that names this graphic as its target; a control
// without a target graphic tints the graphic on its own object.
Color TintFor(Graphic& g) {
  for (GameObject* o = &g.gameObject(); o; o = o->parent()) {
    for (Selectable* s : o->GetComponents<Selectable>()) {
      Graphic* target = s->targetGraphic.Get();
      if (target == &g || (!target && o == &g.gameObject())) return s->CurrentTint();
    }
  }
  return Color::White();
}

SDL_FRect FitAspect(SDL_FRect d, float aspect) {
  if (aspect <= 0 || d.h <= 0) return d;
  if (d.w / d.h > aspect) {
    float w = d.h * aspect;
    return {d.x + (d.w - w) / 2, d.y, w, d.h};
  }
  float h = d.w / aspect;
  return {d.x, d.y + (d.h - h) / 2, d.w, h};
}

void PaintImage(SDL_Renderer* r, TextureCache& textures, Image& image, SDL_FRect dst, Color color) {
  SDL_Texture* texture = nullptr;
  SDL_Rect src{0, 0, 0, 0};
  int tw = 0, th = 0;
  if (image.sprite && (texture = textures.Get(image.sprite->texture))) {
    tw = image.sprite->texture->width;
    th = image.sprite->texture->height;
    const Rect& sr = image.sprite->rect;
    src = sr.width > 0 && sr.height > 0 ? SDL_Rect{static_cast<int>(sr.x), static_cast<int>(sr.y),
                                                   static_cast<int>(sr.width), static_cast<int>(sr.height)}
                                        : SDL_Rect{0, 0, tw, th};
    if (image.preserveAspect) dst = FitAspect(dst, static_cast<float>(src.w) / static_cast<float>(src.h));
  }
  if (image.imageType == ImageType::Filled) {
    float fill = Clamp01(image.fillAmount);
    if (image.fillMethod == FillMethod::Radial360) {
      DrawRadialFillPx(r, texture, src, tw, th, dst, fill, color);
      return;
    }
    if (image.fillMethod == FillMethod::Horizontal) {  // grows from the left
      dst.w *= fill;
      src.w = static_cast<int>(std::lround(static_cast<float>(src.w) * fill));
    } else {  // grows from the bottom
      float cut = dst.h * (1 - fill);
      dst.y += cut;
      dst.h -= cut;
      int srcCut = static_cast<int>(std::lround(static_cast<float>(src.h) * (1 - fill)));
      src.y += srcCut;
      src.h -= srcCut;
    }
    if (dst.w <= 0 || dst.h <= 0 || (texture && (src.w <= 0 || src.h <= 0))) return;
  }
  if (texture)
    DrawTexturePx(r, texture, &src, dst, color);
  else
    FillRectPx(r, dst, color);
}

}  // namespace

void PaintUiGraphic(SDL_Renderer* r, TextureCache& textures, TextCache& texts, const UiElement& element,
                    int outputHeight) {
  Graphic& g = *element.graphic;
  RectLayout* layout = g.gameObject().GetComponent<RectLayout>();
  if (!layout) return;
  Canvas* canvas = layout->canvas();
  float scale = static_cast<float>(outputHeight) / (canvas ? canvas->referenceHeight : 720.0f);
  Rect world = layout->WorldRect();
  SDL_FRect dst{world.x * scale, static_cast<float>(outputHeight) - (world.y + world.height) * scale,
                world.width * scale, world.height * scale};
  Color color = Multiply(g.color, TintFor(g));
  if (auto* image = dynamic_cast<Image*>(&g)) {
    PaintImage(r, textures, *image, dst, color);
  } else if (auto* text = dynamic_cast<Text*>(&g)) {
    int pixelSize = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale));
    DrawTextPx(r, texts, text->text, dst, pixelSize, text->bold, text->alignment, color);
  }
}

}  // namespace engine
