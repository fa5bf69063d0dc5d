/*
 * Lists the fields of the banner settings for the engine and maps a size name to the SDK's own
 * size object.
 */
#include "ads/BannerSettings.h"

void BannerSettings::Describe(engine::FieldsBuilder<BannerSettings>& b) {
  b.Field("AdType", &BannerSettings::AdType)
      .Field("UseNumerical", &BannerSettings::UseNumerical)
      .Field("ManualX", &BannerSettings::ManualX)
      .Field("ManualY", &BannerSettings::ManualY)
      .Field("BannerPosition", &BannerSettings::BannerPosition)
      .Field("Delay", &BannerSettings::Delay);
}

engine::ads::AdSize BannerSize(BannerAdType type) {
  using engine::ads::AdSize;
  // There is no default label, so compilers that check enum switches can report a size without a
  // case; a stored 9 matches nothing and reaches the last return.
  switch (type) {
    case BannerAdType::SmartBanner: return AdSize::SmartBanner();
    case BannerAdType::Universal_Banner_320x50: return AdSize::Banner();
    case BannerAdType::Tablets_IAB_MRect_300x250: return AdSize::MediumRectangle();
    case BannerAdType::Tablets_IAB_Banner_468x60: return AdSize::FullBanner();
    case BannerAdType::Tablets_IAB_LeaderBoard_728x90: return AdSize::Leaderboard();
  }
  return AdSize::Banner();
}
