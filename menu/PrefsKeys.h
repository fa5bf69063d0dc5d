#pragma once
#include <string>
#include <string_view>

// Every key the game persists, and the only place their names are spelled. What each holds:
//   Coins               integer  coin balance, never below 0; default 0
//   vehicles            integer  vehicle chosen in the garage, 1 to 10; default 1
//   Level               integer  level chosen on the level map, 1 to 25; default 1
//   RoboLevelCompleted  integer  highest open level (26 once level 25 is done); default 1 on the map
//   Volume              integer  1 sound on, 2 off; absent (0) also on, anything else off
//   Controls            text     "Arrows", "Steering" or "Tilt"; empty until the first level start
//   Ghost               integer  0 hides the best run's ghost while driving; absent or any other value shows it
//   RenderQuality       text     "Quality", "Balanced" or "Performance": the scale the 3D world is drawn at;
//                                absent (or any other text): chosen from the screen's size
//   CameraView          integer  the driving camera's view: 0 near chase, 1 far chase, 2 bonnet; absent
//                                (or any other value): near chase
//   "<vehicle number>"  text     "Unlocked" once the vehicle is owned (see OwnershipKey)
//   reward tallies      integer  keys chosen in the scene data (PrefsKey of the reward listeners)
struct PrefsKeys {
  static constexpr std::string_view Coins = "Coins";
  static constexpr std::string_view Vehicles = "vehicles";
  static constexpr std::string_view Level = "Level";
  static constexpr std::string_view RoboLevelCompleted = "RoboLevelCompleted";
  static constexpr std::string_view Volume = "Volume";
  static constexpr std::string_view Controls = "Controls";
  static constexpr std::string_view Ghost = "Ghost";
  static constexpr std::string_view RenderQuality = "RenderQuality";
  static constexpr std::string_view CameraView = "CameraView";

  // The ownership key of a vehicle: its number as decimal text, which is also its garage card's name.
  static std::string OwnershipKey(int vehicleNumber) { return std::to_string(vehicleNumber); }
};
