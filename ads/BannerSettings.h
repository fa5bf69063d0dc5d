#pragma once
#include <utility>

#include "ads/BannerAdType.h"
#include "platform/ads/AdTypes.h"
#include "platform/core/FieldCodec.h"

template <>
struct engine::EnumNames<engine::ads::AdPosition> {
  using P = engine::ads::AdPosition;
  static constexpr std::pair<const char*, P> values[] = {
      {"Top", P::Top},           {"Bottom", P::Bottom},         {"TopLeft", P::TopLeft},
      {"TopRight", P::TopRight}, {"BottomLeft", P::BottomLeft}, {"BottomRight", P::BottomRight},
      {"Center", P::Center},
  };
};

// A banner's size, screen place and load delay.
class BannerSettings {
 public:
  BannerAdType AdType = BannerAdType::SmartBanner;
  // Place the banner's top-left corner at ManualX, ManualY (screen units, from the top-left
  // corner) instead of at BannerPosition.
  bool UseNumerical = false;
  int ManualX = 0;
  int ManualY = 0;
  engine::ads::AdPosition BannerPosition = engine::ads::AdPosition::Top;
  // Seconds between creating the banner view and loading it.
  float Delay = 5.0f;

  static void Describe(engine::FieldsBuilder<BannerSettings>& b);
};

// The size requested from the SDK for a size name; 320 x 50 for a value outside the names.
engine::ads::AdSize BannerSize(BannerAdType type);
