// vehiclesheet: measures every vehicle file and prints the handling table of docs/balance.md.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "build_settings.h"
#include "platform/vehicle/Upgrades.h"
#include "tools/vehiclesheet/VehicleTrials.h"

namespace {

// Two digits with a leading zero: 1 gives vehicles/Vehicle01.json, 10 gives
// vehicles/Vehicle10.json. The path is relative to the assets folder.
std::string VehicleFile(int n) {
  char file[64];
  std::snprintf(file, sizeof file, "vehicles/Vehicle%02d.json", n);
  return file;
}

// One line per vehicle, upgrade (stock or full) and surface: vehicle, upgrade, surface, top speed
// in km/h and seconds to 60 km/h ("inf" when never reached), tab-separated.
int PrintSurfaces(const std::filesystem::path& assets) {
  const engine::UpgradeLevels full{engine::kUpgradeSteps, engine::kUpgradeSteps, engine::kUpgradeSteps};
  // A failed run is reported and counted but does not stop the others; the count decides the exit
  // code at the end.
  int failed = 0;
  for (int n = 1; n <= 10; ++n) {
    for (const bool upgraded : {false, true}) {
      // Walks the enum by number, so the surfaces must run from 0 to kSurfaceCount - 1 without
      // gaps.
      for (int s = 0; s < engine::kSurfaceCount; ++s) {
        const auto surface = static_cast<engine::Surface>(s);
        // Every combination gets a fresh engine and 60 simulated seconds, so nothing carries over
        // from one line to the next.
        const auto r = vehiclesheet::MeasureOnSurface(assets, VehicleFile(n), surface,
                                                      upgraded ? engine::TuningFor(full) : engine::VehicleTuning{});
        if (!r.run) {
          std::cerr << r.error << "\n";
          ++failed;
          continue;
        }
        char line[160];
        // Stays "inf" unless a time was measured; toSixty is 0 when 60 km/h was not reached.
        char sixty[32] = "inf";
        if (r.run->toSixty > 0) std::snprintf(sixty, sizeof sixty, "%.2f", r.run->toSixty);
        std::snprintf(line, sizeof line, "%d\t%s\t%s\t%.1f\t%s\n", n, upgraded ? "full" : "stock",
                      engine::TraitsOf(surface).name, r.run->topSpeed, sixty);
        // Flushed line by line, so that results show while the long series is still running.
        std::cout << line << std::flush;
      }
    }
  }
  return failed == 0 ? 0 : 1;
}

// The heading turned in one second of full left at full throttle from each speed: the table of
// docs/balance.md's "Turning at speed".
constexpr float kTurnSpeeds[] = {40, 60, 75, 85};

int PrintTurns(const std::filesystem::path& assets) {
  std::cout << "| # | vehicle |";
  for (float kmh : kTurnSpeeds) std::cout << " " << kmh << " km/h |";
  // The rule under the header is written out for eight columns: number, name, four speeds,
  // sideslip and up. Another entry in kTurnSpeeds needs another column here.
  std::cout << " largest sideslip (deg) | lowest up |\n|---|---|---|---|---|---|---|---|\n";
  int failed = 0;
  for (int n = 1; n <= 10; ++n) {
    // The row is built up in a string and printed once all speeds are done, because the last two
    // columns depend on every run.
    std::string row = "| " + std::to_string(n) + " | ";
    std::ifstream in(assets / VehicleFile(n));
    row += nlohmann::json::parse(in, nullptr, false).value("objects", nlohmann::json::array()).at(0).value("name", "?");
    // The worst over all speeds: the largest sideslip and the lowest up axis, starting from no
    // slip and level.
    float sideslip = 0, up = 1;
    for (float kmh : kTurnSpeeds) {
      // One second at the defaults: full throttle, and no surface map on the ground.
      const auto r = vehiclesheet::MeasureTurn(assets, VehicleFile(n), kmh, 1);
      if (!r.run) {
        std::cerr << r.error << "\n";
        ++failed;
        continue;
      }
      char cell[32];
      // Each cell brings the bar that closes the one before it; the tail adds the final bar and
      // the line break.
      std::snprintf(cell, sizeof cell, " | %.0f", r.run->degrees);
      row += cell;
      sideslip = std::max(sideslip, r.run->largestSideslip);
      up = std::min(up, r.run->lowestUp);
    }
    char tail[64];
    std::snprintf(tail, sizeof tail, " | %.0f | %.2f |\n", sideslip, up);
    std::cout << row << tail;
  }
  return failed == 0 ? 0 : 1;
}

// The path's radius at full lock and full throttle from 55 and 70 km/h, the speeds a player takes
// into the levels' bends, on the road and the grounds beside it: docs/balance.md's "Turning on
// soft ground".
constexpr engine::Surface kTurnGrounds[] = {engine::Surface::Road, engine::Surface::Grass, engine::Surface::Snow,
                                            engine::Surface::Ice};
constexpr float kBendSpeeds[] = {55, 70};

// Same layout as PrintTurns, but with one column for each pair of ground and speed. The header and
// the runs nest their loops in the same order, which keeps each figure under its heading.
int PrintGroundTurns(const std::filesystem::path& assets) {
  std::cout << "| # | vehicle |";
  for (engine::Surface g : kTurnGrounds)
    for (float kmh : kBendSpeeds) std::cout << " " << engine::TraitsOf(g).name << " " << kmh << " |";
  std::cout << "\n|---|---|";
  // The rule's length comes from the two arrays, 4 grounds times 2 speeds being 8 columns, so it
  // follows when either changes.
  for (size_t i = 0; i < std::size(kTurnGrounds) * std::size(kBendSpeeds); ++i) std::cout << "---|";
  std::cout << "\n";
  int failed = 0;
  for (int n = 1; n <= 10; ++n) {
    std::ifstream in(assets / VehicleFile(n));
    std::string row = "| " + std::to_string(n) + " | " +
                      nlohmann::json::parse(in, nullptr, false).value("objects", nlohmann::json::array()).at(0).value("name", "?");
    for (engine::Surface g : kTurnGrounds)
      for (float kmh : kBendSpeeds) {
        // Two seconds rather than one: the radius is taken over the last half, which leaves the
        // first second for settling into the turn. Road is passed explicitly here, so it gets a
        // surface map like the other grounds.
        const auto r = vehiclesheet::MeasureTurn(assets, VehicleFile(n), kmh, 2, g);
        if (!r.run) {
          std::cerr << r.error << "\n";
          ++failed;
          continue;
        }
        char cell[32];
        std::snprintf(cell, sizeof cell, " | %.0f", r.run->pathRadius);
        row += cell;
      }
    std::cout << row << " |\n";
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args == std::vector<std::string>{"--version"}) {
    std::cout << "vehiclesheet " << build_settings::kVersion << "\n";
    return 0;
  }
  // A mode is recognised only as the first argument, so at most one of the three flags is true.
  const bool surfaces = !args.empty() && args[0] == "--surfaces";
  const bool turns = !args.empty() && args[0] == "--turns";
  const bool groundTurns = !args.empty() && args[0] == "--ground-turns";
  // With the flag gone, whatever is left in front is the assets folder.
  if (surfaces || turns || groundTurns) args.erase(args.begin());
  const std::filesystem::path assets = args.empty() ? "assets" : args[0];
  // Too many arguments, or a remaining one that starts with "--", such as an unknown option or a
  // second mode, ends in the usage text and exit code 2. Code 1 is kept for failed measurements.
  if (args.size() > 1 || (args.size() == 1 && args[0].rfind("--", 0) == 0)) {
    std::cerr << "usage: vehiclesheet [--surfaces | --turns | --ground-turns] [ASSETS_DIR]\n  drives assets/vehicles/Vehicle01.json to "
                 "Vehicle10.json on flat ground and\n"
                 "  prints their mass, top speed, time to 60 km/h and turning circle as a Markdown table;\n"
                 "  with --surfaces, one tab-separated line per vehicle, upgrade (stock or full) and surface:\n"
                 "  vehicle, upgrade, surface, top_kmh, zero_to_60_s (inf when 60 km/h is never reached);\n"
                 "  with --turns, a Markdown table of the degrees each turns in 1 s of full left from 40-85 km/h;\n"
                 "  with --ground-turns, one of the radius (m) of its path at full left and full throttle from\n"
                 "  55 and 70 km/h on road, grass, snow and ice\n";
    return 2;
  }
  // Done once, ahead of every mode, since each of them loads vehicle files.
  vehiclesheet::RegisterTrialTypes();
  if (surfaces) return PrintSurfaces(assets);
  if (turns) return PrintTurns(assets);
  if (groundTurns) return PrintGroundTurns(assets);
  // Without a mode flag, the handling table is printed.
  std::cout
      << "| # | vehicle | mass (kg) | top speed (km/h) | 0-60 km/h (s) | circle radius at 20 km/h (m) |\n"
         "|---|---|---|---|---|---|\n";
  int failed = 0;
  for (int n = 1; n <= 10; ++n) {
    const vehiclesheet::TrialResult r = vehiclesheet::MeasureVehicle(assets, VehicleFile(n));
    // An unmeasured vehicle gets no row; its error goes to the error stream, which keeps the table
    // on standard output well formed.
    if (!r.handling) {
      std::cerr << r.error << "\n";
      ++failed;
      continue;
    }
    const auto& h = *r.handling;
    char row[256];
    // The time is cut to four characters, not rounded: 8.533333 prints as 8.53 and 12.345678 as
    // 12.3. Zero prints as "never".
    std::snprintf(row, sizeof row, "| %d | %s | %.0f | %.0f | %s | %.1f |\n", n, h.name.c_str(), h.mass,
                  h.topSpeed, h.toSixty > 0 ? (std::to_string(h.toSixty).substr(0, 4)).c_str() : "never",
                  h.circleRadius);
    std::cout << row;
  }
  return failed == 0 ? 0 : 1;
}
