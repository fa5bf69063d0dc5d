#pragma once
#include <optional>
#include <string>

// Today's local date as "dd/MM/yyyy". Tests fix the date they need.
class LocalDate {
 public:
  static std::string Today();
  // nullopt goes back to the system clock.
  static void SetTodayForTests(std::optional<std::string> today);
};
