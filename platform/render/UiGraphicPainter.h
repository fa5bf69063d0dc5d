#pragma once
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiBatch.h"
#include "platform/ui/UiInput.h"

namespace engine {

// Draws one UI graphic (image or text) at its laid-out place on an output of
// `outputHeight` pixels, tinted by the control it is the target graphic of.
void PaintUiGraphic(UiBatch& b, TextureCache& textures, TextCache& texts, const UiElement& element,
                    int outputHeight);

}  // namespace engine
