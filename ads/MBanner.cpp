#include "ads/MBanner.h"

void MBanner::Describe(engine::TypeBuilder<MBanner>& t) {
  t.Field("ID", &MBanner::ID).Field("AdUnitID", &MBanner::AdUnitID).Op("RequestBanner", &MBanner::RequestBanner);
}

void MBanner::RequestBanner(bool /*testMode*/) {}
