#pragma once
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ui/Texture.h"

namespace engine {
class OverlayPainter;
}
namespace engine::ads {
struct SimulatedFullScreenAd;
}

// Where the parts of the full-screen test advert sit on a screen of `width` x `height` pixels
// (origin top left): a centred panel, and the close control in the panel's top-right corner.
struct AdCardLayout {
  engine::Rect panel;
  engine::Rect badge;   // "Test Ad"
  engine::Rect format;  // the format's name, large
  engine::Rect unit;    // the ad unit id, small
  engine::Rect status;  // the reward countdown of rewarded formats
  engine::Rect hint;
  engine::Rect close;
  float textScale = 1;  // pixels per layout unit (the layout is drawn for a 720-pixel-tall screen)
};
AdCardLayout LayoutAdCard(int width, int height);

// "Interstitial", "Rewarded Video", "Rewarded Interstitial", "App Open", "Banner".
std::string AdFormatTitle(engine::ads::AdFormat format);
// For rewarded formats: "Reward in 4…" while the countdown runs, then "Reward earned"; else empty.
std::string RewardStatusText(const engine::ads::SimulatedFullScreenAd& ad);

// `title` names the advert on the card; empty: the title of its format.
void DrawAdCard(engine::OverlayPainter& painter, const engine::ads::SimulatedFullScreenAd& ad,
                const AdCardLayout& layout, bool closeHovered, const std::string& title = {});
