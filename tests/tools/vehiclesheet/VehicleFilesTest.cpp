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

// A held arrow key at speed turns the vehicle without spinning it or leaning it far over: one
// second of full left at full throttle on flat road, from 40 to 85 km/h. The Scout, which every
// player starts in, keeps to its own table (docs/balance.md, "Turning at speed"); every vehicle
// turns by a floor at each speed.
TEST(VehicleFiles, OneSecondOfFullLeftAtSpeedTurnsTheHeadingAndKeepsItUpright) {
  RegisterTrialTypes();
  const std::filesystem::path assets = std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets";
  struct Case {
    float kmh, scoutAtLeast;
  };
  for (const Case c : {Case{40, 40}, Case{60, 34}, Case{75, 34}, Case{85, 35}}) {
    for (int n = 1; n <= 10; ++n) {
      char file[64];
      std::snprintf(file, sizeof file, "vehicles/Vehicle%02d.json", n);
      SCOPED_TRACE(std::string(file) + " at " + std::to_string(static_cast<int>(c.kmh)) + " km/h");
      const TurnResult r = MeasureTurn(assets, file, c.kmh, 1);
      ASSERT_TRUE(r.run) << r.error;
      EXPECT_GT(r.run->startKmh, c.kmh - 3);
      EXPECT_GE(r.run->degrees, n == 1 ? c.scoutAtLeast : 18);
      EXPECT_LT(r.run->largestSideslip, 10) << "it slid round";
      EXPECT_GT(r.run->lowestUp, 0.9f) << "it leaned over";
    }
  }
}

// The Scout holds the levels' bends on the grounds beside the road at the speeds players take into
// them: two seconds of full left at full throttle from 55 and 70 km/h draw a path no wider than the
// bends of the snow levels ask (55-65 m, 65 m where ice lies in them at 55 km/h), and never
// tighter than the road's. Snow once drew 41 and 52 m, ice 108 m.
TEST(VehicleFiles, TheScoutHoldsABendOnGrassSnowAndIceAtThePaceAPlayerTakesIt) {
  RegisterTrialTypes();
  const std::filesystem::path assets = std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets";
  using engine::Surface;
  struct Case {
    Surface ground;
    float kmh, widestRadius;
  };
  for (const Case c : {Case{Surface::Grass, 55, 27}, Case{Surface::Grass, 70, 33}, Case{Surface::Snow, 55, 32},
                       Case{Surface::Snow, 70, 40}, Case{Surface::Ice, 55, 70}}) {
    SCOPED_TRACE(std::string(engine::TraitsOf(c.ground).name) + " at " + std::to_string(static_cast<int>(c.kmh)) +
                 " km/h");
    const TurnResult road = MeasureTurn(assets, "vehicles/Vehicle01.json", c.kmh, 2, Surface::Road);
    const TurnResult soft = MeasureTurn(assets, "vehicles/Vehicle01.json", c.kmh, 2, c.ground);
    ASSERT_TRUE(road.run && soft.run) << road.error << soft.error;
    EXPECT_LE(soft.run->pathRadius, c.widestRadius) << "metres";
    EXPECT_GE(soft.run->pathRadius, road.run->pathRadius) << "grips better than the road";
    EXPECT_LT(soft.run->largestSideslip, 10) << "it slid round";
  }
}

}  // namespace
}  // namespace vehiclesheet
