#include "platform/render/Renderer.h"

#include "platform/render/DrawPrimitives.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/Overlays.h"
#include "platform/render/UiGraphicPainter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInput.h"

namespace engine {

Renderer::Renderer(SDL_Renderer* target, std::filesystem::path fontFolder)
    : target_(target), textures_(target), texts_(target, std::move(fontFolder)) {}

void Renderer::DrawFrame() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(target_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  if (w != Canvas::screenWidth() || h != Canvas::screenHeight()) Canvas::SetScreenSize(w, h);

  SDL_Color clear = ToSdlColor(kClearColor);
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(target_, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(target_);

  for (const UiElement& element : UiInput::DrawOrder()) PaintUiGraphic(target_, textures_, texts_, element, h);

  OverlayPainter painter(target_, textures_, texts_, w, h);
  Overlays::DrawAll(painter);

  texts_.EndFrame();
  textures_.Prune();
}

}  // namespace engine
