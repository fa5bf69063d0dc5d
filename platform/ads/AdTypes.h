#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::ads {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

// "banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open": the names used in
// records and in the simulated SDK's settings file.
std::string_view ToString(AdFormat format);

// Width x height in the SDK's density-independent screen units. A smart banner spans the screen's
// width and takes a height that the SDK picks from the screen's height.
struct AdSize {
  int Width = 320;
  int Height = 50;
  bool Smart = false;

  static AdSize Banner() { return {320, 50, false}; }
  static AdSize MediumRectangle() { return {300, 250, false}; }
  static AdSize FullBanner() { return {468, 60, false}; }
  static AdSize Leaderboard() { return {728, 90, false}; }
  static AdSize SmartBanner() { return {0, 0, true}; }

  bool operator==(const AdSize&) const = default;
};

// "320x50", or "smart".
std::string ToString(AdSize size);

// The SDK's named banner places, numbered as they are stored in scene data.
enum class AdPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};

std::string_view ToString(AdPosition position);

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

std::string_view ToString(ScreenOrientation orientation);

// A request for one load. Units build a fresh, empty one for every load; the SDK adds the global
// request configuration in force at the moment of the load.
struct AdRequest {
  bool operator==(const AdRequest&) const = default;
};

// Why a load or a presentation failed, as the SDK words it.
struct AdError {
  std::string Message;
};

enum class AdValuePrecision { Unknown, Estimated, PublisherProvided, Precise };

// The value an ad earned, reported by the paid event.
struct AdValue {
  std::int64_t ValueMicros = 0;
  std::string CurrencyCode;
  AdValuePrecision Precision = AdValuePrecision::Unknown;
};

// What the user earned by watching a rewarded ad, as the ad unit is set up at the ad network.
struct Reward {
  std::string Type;
  double Amount = 0;
};

// Serial number of one ad object within the SDK that made it; never reused.
using AdId = std::uint64_t;

}  // namespace engine::ads
