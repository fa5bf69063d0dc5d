/*
 * Keeps the picture choice as text in the store and turns it into the scale the world is drawn at.
 * Name supplies the text for both writing and matching, so Choose and Stored agree on the
 * spelling.
 */
#include "menu/RenderQualitySetting.h"

#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"

namespace {
// Stored matches only the qualities listed here; one left out could be saved but not read back.
constexpr engine::RenderQuality kAll[] = {engine::RenderQuality::Quality, engine::RenderQuality::Balanced,
                                          engine::RenderQuality::Performance};
}  // namespace

const char* RenderQualitySetting::Name(engine::RenderQuality quality) {
  switch (quality) {
    case engine::RenderQuality::Quality: return "Quality";
    case engine::RenderQuality::Balanced: return "Balanced";
    case engine::RenderQuality::Performance: return "Performance";
  }
  return "Quality";
}

engine::RenderQuality RenderQualitySetting::Stored(int screenWidth, int screenHeight) {
  const std::string stored = Prefs::GetString(PrefsKeys::RenderQuality, "");
  // The match is exact, so "quality" in lower case falls through to the screen's default.
  for (engine::RenderQuality q : kAll)
    if (stored == Name(q)) return q;
  return engine::DefaultRenderQuality(screenWidth, screenHeight);
}

void RenderQualitySetting::Choose(engine::RenderQuality quality) {
  Prefs::SetString(PrefsKeys::RenderQuality, Name(quality));
  engine::SetWorldRenderScale(engine::RenderScaleOf(quality));
}

void RenderQualitySetting::Apply(int screenWidth, int screenHeight) {
  engine::SetWorldRenderScale(engine::RenderScaleOf(Stored(screenWidth, screenHeight)));
}
