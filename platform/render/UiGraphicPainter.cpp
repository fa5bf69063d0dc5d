/*
 * Turns one laid-out UI graphic into draws on the batch, keeping nothing between calls.
 * PaintUiGraphic maps the layout's rectangle to output pixels and multiplies the graphic's colour
 * by its control's tint, then sends images through PaintImage and texts to DrawTextPx. PaintImage
 * settles the source rectangle first, then the aspect, then the fill, as each step works on the
 * result of the one before.
 */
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

// A 200 by 100 rectangle at aspect 1 becomes 100 by 100, moved 50 to the right; without a positive
// aspect or height it stays as it is.
Rect FitAspect(Rect d, float aspect) {
  if (aspect <= 0 || d.height <= 0) return d;
  if (d.width / d.height > aspect) {
    float w = d.height * aspect;
    return {d.x + (d.width - w) / 2, d.y, w, d.height};
  }
  float h = d.width / aspect;
  return {d.x, d.y + (d.height - h) / 2, d.width, h};
}

void PaintImage(UiBatch& b, TextureCache& textures, Image& image, Rect dst, Color color) {
  GlTexture texture;
  Rect src{0, 0, 0, 0};
  if (image.sprite && (texture = textures.Get(image.sprite->texture)).id) {
    const float tw = float(texture.width), th = float(texture.height);
    const Rect& sr = image.sprite->rect;
    src = sr.width > 0 && sr.height > 0
              ? Rect{std::floor(sr.x), std::floor(sr.y), std::floor(sr.width), std::floor(sr.height)}
              : Rect{0, 0, tw, th};
    if (image.preserveAspect) dst = FitAspect(dst, src.width / src.height);
  }
  if (image.imageType == ImageType::Filled) {
    float fill = Clamp01(image.fillAmount);
    if (image.fillMethod == FillMethod::Radial360) {
      DrawRadialFillPx(b, texture, src, dst, fill, color);
      return;
    }
    if (image.fillMethod == FillMethod::Horizontal) {  // grows from the left
      dst.width *= fill;
      src.width = std::round(src.width * fill);
    } else {  // grows from the bottom
      // Here y runs down, so the top is cut off: height 100 at fill 0.25 moves y by 75 and leaves
      // 25. The source loses about the same share, so the picture is uncovered, not squeezed.
      float cut = dst.height * (1 - fill);
      dst.y += cut;
      dst.height -= cut;
      float srcCut = std::round(src.height * (1 - fill));
      src.y += srcCut;
      src.height -= srcCut;
    }
    // Rounding can leave no source texels: 10 at fill 0.04 round to 0. Without a texture src is
    // empty anyway, so only dst counts there.
    if (dst.width <= 0 || dst.height <= 0 || (texture.id && (src.width <= 0 || src.height <= 0))) return;
  }
  // A simple image turned in the canvas's plane (a steering wheel) is drawn turned about its centre.
  const float turn = image.imageType == ImageType::Simple ? image.transform().eulerAngles().z : 0;
  // Angles just above 0 or just below 360 count as unturned.
  if (std::fabs(turn) > 0.01f && std::fabs(turn - 360) > 0.01f)
    DrawTurnedTexturePx(b, texture, texture.id ? &src : nullptr, dst, -turn, color);
  else if (texture.id)
    DrawTexturePx(b, texture, &src, dst, color);
  else
    FillRectPx(b, dst, color);
}

}  // namespace

void PaintUiGraphic(UiBatch& b, TextureCache& textures, TextCache& texts, const UiElement& element,
                    int outputHeight) {
  Graphic& g = *element.graphic;
  RectLayout* layout = g.gameObject().GetComponent<RectLayout>();
  if (!layout) return;
  Canvas* canvas = layout->canvas();
  float scale = static_cast<float>(outputHeight) / (canvas ? canvas->referenceHeight : 720.0f);
  Rect world = layout->WorldRect();
  // Layout y points up, so the top edge is y plus height: at scale 1.5 and output height 1080, y
  // 100 and height 50 give 1080 - 225 = 855.
  Rect dst{world.x * scale, static_cast<float>(outputHeight) - (world.y + world.height) * scale,
           world.width * scale, world.height * scale};
  Color color = Multiply(g.color, TintFor(g));
  if (auto* image = dynamic_cast<Image*>(&g)) {
    PaintImage(b, textures, *image, dst, color);
  } else if (auto* text = dynamic_cast<Text*>(&g)) {
    int pixelSize = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale));
    if (text->bestFit)
      pixelSize = texts.FitPixelSize(text->text, pixelSize,
                                     static_cast<int>(std::lround(static_cast<float>(text->minFontSize) * scale)),
                                     text->bold, static_cast<int>(std::floor(dst.width)));
    DrawTextPx(b, texts, text->text, dst, pixelSize, text->bold, text->alignment, color);
  }
}

}  // namespace engine
