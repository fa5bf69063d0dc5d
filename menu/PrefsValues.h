#pragma once
#include <string_view>

// The texts the game stores under the keys of PrefsKeys.
struct PrefsValues {
  // Under a vehicle's ownership key. Only this exact text counts as owned.
  static constexpr std::string_view Unlocked = "Unlocked";
  // What a lock reads when the ownership key is absent.
  static constexpr std::string_view Locked = "locked";

  // Under Controls.
  static constexpr std::string_view Arrows = "Arrows";
  static constexpr std::string_view Steering = "Steering";
  static constexpr std::string_view Tilt = "Tilt";

  // Under Volume.
  static constexpr int SoundOn = 1;
  static constexpr int SoundOff = 2;
};
