/*
 * Gives each banner size a fixed number and a text name for the field codec.
 */
#pragma once
#include <utility>

#include "platform/core/FieldCodec.h"

// The banner sizes, stored as an int. LumoManager names it as LumoManager::BannerAdType.
enum class BannerAdType {
  // Stored settings hold these numbers, so renumbering would turn a saved 2 into another size.
  SmartBanner = 0,
  Universal_Banner_320x50 = 1,
  Tablets_IAB_MRect_300x250 = 2,
  Tablets_IAB_Banner_468x60 = 3,
  Tablets_IAB_LeaderBoard_728x90 = 4,
};

template <>
struct engine::EnumNames<BannerAdType> {
  using B = BannerAdType;
  // A new size also needs a case in BannerSize.
  static constexpr std::pair<const char*, B> values[] = {
      {"SmartBanner", B::SmartBanner},
      {"Universal_Banner_320x50", B::Universal_Banner_320x50},
      {"Tablets_IAB_MRect_300x250", B::Tablets_IAB_MRect_300x250},
      {"Tablets_IAB_Banner_468x60", B::Tablets_IAB_Banner_468x60},
      {"Tablets_IAB_LeaderBoard_728x90", B::Tablets_IAB_LeaderBoard_728x90},
  };
};
