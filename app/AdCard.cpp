/*
 * Lays out and paints the card of a simulated full-screen advert. LayoutAdCard derives every
 * rectangle from the screen size alone, and DrawAdCard paints into those rectangles, taking the
 * countdown, unit id and format from the advert. Nothing is kept between calls, so the card
 * follows the advert's state each time it is drawn.
 */
#include "app/AdCard.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/SimulatedAdsSdk.h"
#include "platform/render/OverlayPainter.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::TextAnchor;

constexpr Color kBackdrop{0.02f, 0.03f, 0.05f, 0.86f};
constexpr Color kPanel{0.11f, 0.13f, 0.17f, 1};
constexpr Color kPanelEdge{0.30f, 0.34f, 0.42f, 1};
constexpr Color kAccent{0.98f, 0.70f, 0.16f, 1};
constexpr Color kText{0.95f, 0.96f, 0.98f, 1};
constexpr Color kMuted{0.62f, 0.66f, 0.74f, 1};
constexpr Color kEarned{0.38f, 0.85f, 0.48f, 1};

// A panel colour per format, so that a glance tells them apart.
Color StripeColour(engine::ads::AdFormat format) {
  switch (format) {
    case engine::ads::AdFormat::Interstitial: return {0.25f, 0.55f, 0.95f, 1};
    case engine::ads::AdFormat::Rewarded: return {0.95f, 0.55f, 0.20f, 1};
    case engine::ads::AdFormat::RewardedInterstitial: return {0.75f, 0.40f, 0.95f, 1};
    case engine::ads::AdFormat::AppOpen: return {0.25f, 0.80f, 0.65f, 1};
    // Banner shares the accent colour with values outside the enumeration, which also leave the
    // switch and reach the final return.
    case engine::ads::AdFormat::Banner: break;
  }
  return kAccent;
}

}  // namespace

AdCardLayout LayoutAdCard(int width, int height) {
  AdCardLayout l;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Sizes are written for a height of 720 and scaled by u. At 1280 x 720, u is 1, the panel is 800
  // x 460 and its corner lies at (240, 130).
  const float u = h / 720.0f;
  l.textScale = u;
  // The screen fractions take over when the scaled size would not fit: at 720 x 1280 the wanted
  // width is about 1422, so the panel gets 648, while the text scale still follows the height.
  const float pw = std::min(w * 0.9f, 800 * u), ph = std::min(h * 0.86f, 460 * u);
  // Rounded to whole pixels, which keeps the panel's edges sharp; the parts inside are placed from
  // the rounded panel.
  l.panel = {std::round((w - pw) / 2), std::round((h - ph) / 2), std::round(pw), std::round(ph)};
  const Rect& p = l.panel;
  const float pad = 28 * u;
  l.close = {p.x + p.width - 64 * u, p.y + 12 * u, 52 * u, 52 * u};
  l.badge = {p.x + pad, p.y + 22 * u, 120 * u, 34 * u};
  l.format = {p.x + pad, p.y + 120 * u, p.width - 2 * pad, 72 * u};
  l.unit = {p.x + pad, l.format.y + l.format.height + 6 * u, p.width - 2 * pad, 30 * u};
  // The status and hint hang from the panel's bottom edge, whereas the format and unit id are
  // placed from the top, so a change of panel height alters the gap between the two groups.
  l.status = {p.x + pad, p.y + p.height - 130 * u, p.width - 2 * pad, 48 * u};
  l.hint = {p.x + pad, p.y + p.height - 72 * u, p.width - 2 * pad, 30 * u};
  return l;
}

std::string AdFormatTitle(engine::ads::AdFormat format) {
  switch (format) {
    case engine::ads::AdFormat::Banner: return "Banner";
    case engine::ads::AdFormat::Interstitial: return "Interstitial";
    case engine::ads::AdFormat::Rewarded: return "Rewarded Video";
    case engine::ads::AdFormat::RewardedInterstitial: return "Rewarded Interstitial";
    case engine::ads::AdFormat::AppOpen: return "App Open";
  }
  return "Advert";
}

std::string RewardStatusText(const engine::ads::SimulatedFullScreenAd& ad) {
  if (!ad.Rewarded) return "";
  if (ad.RewardDue()) return "Reward earned";
  // Rounds up, so 5 s with 1.2 s shown reads 4. The floor of 1 avoids "Reward in 0" when the
  // countdown has run out but the reward is not yet due.
  const int left = std::max(1, static_cast<int>(std::ceil(ad.RewardCountdownSeconds - ad.SecondsShown)));
  return "Reward in " + std::to_string(left) + "\u2026";
}

void DrawAdCard(engine::OverlayPainter& painter, const engine::ads::SimulatedFullScreenAd& ad,
                const AdCardLayout& l, bool closeHovered, const std::string& title) {
  const float u = l.textScale;
  const Rect& p = l.panel;
  // Painting order matters: the backdrop dims the whole screen, then the panel covers it, and the
  // parts go on top.
  painter.FillRect({0, 0, static_cast<float>(painter.width()), static_cast<float>(painter.height())},
                   kBackdrop);
  painter.FillRect(p, kPanel);
  // At least one pixel wide, as 2 * u drops below 1 on screens less than 360 pixels tall.
  painter.OutlineRect(p, kPanelEdge, std::max(1.0f, 2 * u));
  painter.FillRect({p.x, p.y, p.width, 6 * u}, StripeColour(ad.Format));

  painter.FillRect(l.badge, kAccent);
  painter.DrawText("Test Ad", l.badge, 20 * u, TextAnchor::MiddleCenter, {0.1f, 0.08f, 0.02f, 1}, true);

  painter.DrawText(title.empty() ? AdFormatTitle(ad.Format) : title, l.format, 56 * u,
                   TextAnchor::MiddleCenter, kText, true);
  painter.DrawText(ad.AdUnitId, l.unit, 20 * u, TextAnchor::MiddleCenter, kMuted);

  if (ad.Rewarded) {
    // Read once for both the colour and the hint, so that the two agree.
    const bool due = ad.RewardDue();
    painter.DrawText(RewardStatusText(ad), l.status, 34 * u, TextAnchor::MiddleCenter,
                     due ? kEarned : kAccent, true);
    painter.DrawText(due ? "Close the advert to collect it" : "Closing now forfeits the reward", l.hint,
                     18 * u, TextAnchor::MiddleCenter, kMuted);
  } else {
    painter.DrawText("Simulated advert \u00b7 close it to return to the game", l.hint, 18 * u,
                     TextAnchor::MiddleCenter, kMuted);
  }

  painter.FillRect(l.close, closeHovered ? Color{0.34f, 0.37f, 0.45f, 1} : Color{0.22f, 0.25f, 0.31f, 1});
  painter.DrawText("\u2715", l.close, 30 * u, TextAnchor::MiddleCenter, kText, true);
}
