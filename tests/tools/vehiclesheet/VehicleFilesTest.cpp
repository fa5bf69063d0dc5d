// The ten vehicle files as committed: each loads and drives, and they handle measurably
// differently (top speed, time to 60 km/h, turning circle).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/vehiclesheet/VehicleTrials.h"

namespace vehiclesheet {
namespace {

TEST(VehicleFiles, TenVehiclesDriveAndEachHandlesItsOwnWay) {
  RegisterTrialTypes();
  const std::filesystem::path assets = std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets";
  std::vector<Handling> all;
  for (int n = 1; n <= 10; ++n) {
    char file[64];
    // The two-digit padding gives Vehicle01.json up to Vehicle10.json.
    std::snprintf(file, sizeof file, "vehicles/Vehicle%02d.json", n);
    const TrialResult r = MeasureVehicle(assets, file);
    // An assert, since the lines below dereference the handling.
    ASSERT_TRUE(r.handling) << r.error;
    EXPECT_GT(r.handling->topSpeed, 90) << file;
    EXPECT_GT(r.handling->toSixty, 0) << file << " never reaches 60 km/h";
    EXPECT_GT(r.handling->circleRadius, 2) << file;
    all.push_back(*r.handling);
  }
  // The gap is measured against the larger value: with a share of 0.01, 100 and 101.5 are apart
  // (1.5 > 1.015), while 100 and 100.5 are not (0.5 < 1.005).
  auto apart = [](float a, float b, float share) { return std::fabs(a - b) > share * std::max(a, b); };
  // Starting at i + 1 compares each pair once. Both figures must differ, so a pair that shares
  // only its top speed already fails.
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j)
      EXPECT_TRUE(apart(all[i].topSpeed, all[j].topSpeed, 0.01f) &&
                  apart(all[i].toSixty, all[j].toSixty, 0.01f))
          << all[i].name << " and " << all[j].name << " drive alike";
  // Ratio of the largest to the smallest value of one field over the vehicles, so values from 100
  // to 160 give 1.6.
  auto spread = [&](float Handling::*field) {
    float low = 1e9f, high = 0;
    for (const Handling& h : all) low = std::min(low, h.*field), high = std::max(high, h.*field);
    return high / low;
  };
  EXPECT_GT(spread(&Handling::topSpeed), 1.5f);
  EXPECT_GT(spread(&Handling::toSixty), 2.0f);
  EXPECT_GT(spread(&Handling::circleRadius), 1.8f);
}

}  // namespace
}  // namespace vehiclesheet
