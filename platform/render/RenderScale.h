#pragma once

namespace engine {

// How sharp the 3D world is drawn against what it costs: it is drawn at a fraction of the screen's
// width and height and scaled up to it (bilinear), while the UI is always drawn at the screen's own
// size. A phone's large screen is mostly filled by the world, and filling its pixels is most of a
// frame's cost on a slow GPU (or on the CPU, without one).
enum class RenderQuality { Quality, Balanced, Performance };

// The fraction of the screen's width and height the world is drawn at: 1, 0.7, 0.5.
float RenderScaleOf(RenderQuality quality);
// The choice for a screen of this size when the player has made none: Quality up to 1280 x 720,
// Balanced up to 1600 x 900, Performance above (a 2400 x 1080 phone). Scaling up is a pass over
// every pixel of the screen: without a GPU it costs about a fifth of drawing the world at full size,
// so only the larger cuts pay there.
RenderQuality DefaultRenderQuality(int screenWidth, int screenHeight);

// The scale every Renderer draws the world at from its next frame on (clamped to 0.25..1; 1 at
// start). The game sets it from the player's settings.
void SetWorldRenderScale(float scale);
float WorldRenderScale();

}  // namespace engine
