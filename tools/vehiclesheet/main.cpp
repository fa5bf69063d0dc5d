// vehiclesheet: measures every vehicle file and prints the handling table of docs/balance.md.
#include <cstdio>
#include <iostream>
#include <string>

#include "tools/vehiclesheet/VehicleTrials.h"

// Exits with 2 after printing the usage text, 1 if some vehicle could not be measured, and 0
// otherwise.
int main(int argc, char** argv) {
  const std::filesystem::path assets = argc > 1 ? argv[1] : "assets";
  if (argc > 2 || (argc == 2 && std::string(argv[1]) == "--help")) {
    std::cerr << "usage: vehiclesheet [ASSETS_DIR]\n  drives assets/vehicles/Vehicle01.json to "
                 "Vehicle10.json on flat ground and\n"
                 "  prints their mass, top speed, time to 60 km/h and turning circle as a Markdown table\n";
    return 2;
  }
  vehiclesheet::RegisterTrialTypes();
  std::cout
      << "| # | vehicle | mass (kg) | top speed (km/h) | 0-60 km/h (s) | circle radius at 20 km/h (m) |\n"
         "|---|---|---|---|---|---|\n";
  int failed = 0;
  for (int n = 1; n <= 10; ++n) {
    char file[64];
    // The number is padded to two digits, giving Vehicle01 up to Vehicle10.
    std::snprintf(file, sizeof file, "vehicles/Vehicle%02d.json", n);
    const vehiclesheet::TrialResult r = vehiclesheet::MeasureVehicle(assets, file);
    // Errors go to the error stream and the loop moves on, so the table on standard output keeps
    // only complete rows.
    if (!r.handling) {
      std::cerr << r.error << "\n";
      ++failed;
      continue;
    }
    const auto& h = *r.handling;
    char row[256];
    // The time is cut to four characters, not rounded: 5.283333 prints as 5.28 and 12.350000 as
    // 12.3. A time of 0 means 60 km/h was not reached.
    std::snprintf(row, sizeof row, "| %d | %s | %.0f | %.0f | %s | %.1f |\n", n, h.name.c_str(), h.mass,
                  h.topSpeed, h.toSixty > 0 ? (std::to_string(h.toSixty).substr(0, 4)).c_str() : "never",
                  h.circleRadius);
    std::cout << row;
  }
  return failed == 0 ? 0 : 1;
}
