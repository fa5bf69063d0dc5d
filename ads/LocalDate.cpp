/*
 * Formats the system's local date, unless a fixed text has been set, which is returned as it is.
 */
#include "ads/LocalDate.h"

#include <cstdio>
#include <ctime>

namespace {
std::optional<std::string>& FixedToday() {
  static std::optional<std::string> today;
  return today;
}
}  // namespace

std::string LocalDate::Today() {
  if (FixedToday()) return *FixedToday();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[48];
  // tm_mon counts from 0 and tm_year from 1900: 2 and 124 with day 5 give "05/03/2024".
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
  return text;
}

void LocalDate::SetTodayForTests(std::optional<std::string> today) { FixedToday() = std::move(today); }
