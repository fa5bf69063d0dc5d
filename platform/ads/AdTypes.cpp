/*
 * Turns the ad enums and sizes into the short texts used in records. The switches have no default,
 * so compilers can warn when a new enumerator lacks a name; the return after each one catches
 * values outside the enum.
 */
#include "platform/ads/AdTypes.h"

namespace engine::ads {

std::string_view ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::RewardedInterstitial: return "rewarded_interstitial";
    case AdFormat::AppOpen: return "app_open";
  }
  return "unknown";
}

std::string ToString(AdSize size) {
  // Smart is tested first because its width and height carry no meaning: SmartBanner() gives
  // "smart", not "0x0".
  if (size.Smart) return "smart";
  // MediumRectangle() gives "300x250".
  return std::to_string(size.Width) + "x" + std::to_string(size.Height);
}

std::string_view ToString(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top_left";
    case AdPosition::TopRight: return "top_right";
    case AdPosition::BottomLeft: return "bottom_left";
    case AdPosition::BottomRight: return "bottom_right";
    case AdPosition::Center: return "center";
  }
  return "unknown";
}

std::string_view ToString(ScreenOrientation orientation) {
  switch (orientation) {
    case ScreenOrientation::Portrait: return "portrait";
    case ScreenOrientation::LandscapeLeft: return "landscape_left";
    case ScreenOrientation::LandscapeRight: return "landscape_right";
  }
  return "unknown";
}

}  // namespace engine::ads
