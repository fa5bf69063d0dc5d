#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "menu/BoolResult.h"

// The game's static facade over the engine's persistent key-value store (engine::PlayerStore()).
// Integers, floats and text pass straight through; booleans are stored as the text "true" or
// "false". Holds no state and caches nothing. The key names are in PrefsKeys.
class Prefs {
 public:
  static bool HasKey(std::string_view key);
  // Makes all pending writes durable. The store does that on its own; the game never calls it.
  static void Save();

  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetBool(std::string_view key, bool value);
  // Adds `amount` to the integer under `key` (absent reads as 0) and stores the sum held within
  // the 32-bit range, so a balance never wraps round; returns what was stored. Every addition
  // to a counter such as "Coins" goes through here.
  static std::int32_t AddInt(std::string_view key, std::int64_t amount);

  static std::string GetString(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static std::int32_t GetInt(std::string_view key);
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
  static float GetFloat(std::string_view key, float defaultValue);
  // The stored text read as a boolean ("true"/"false" in any letter case, blanks around ignored),
  // `defaultValue` when the key is absent, or a format error for any other text.
  static BoolResult GetBool(std::string_view key, bool defaultValue);
};
