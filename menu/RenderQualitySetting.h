#pragma once
#include <string>

#include "platform/render/RenderScale.h"

// The player's choice of picture, kept under "RenderQuality" as "Quality", "Balanced" or
// "Performance"; with none stored (or any other text) the default for the screen's size.
struct RenderQualitySetting {
  static engine::RenderQuality Stored(int screenWidth, int screenHeight);
  // Stores the choice and draws the world at its scale from the next frame.
  static void Choose(engine::RenderQuality quality);
  // Draws the world at the stored choice's scale (at the start of a run).
  static void Apply(int screenWidth, int screenHeight);
  static const char* Name(engine::RenderQuality quality);
};
