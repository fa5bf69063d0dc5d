/*
 * Splits whole tenths, so rounding carries over: 59.96 gives 600 tenths and reads "01:00.0".
 */
#include "menu/RunTimeText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string RunTimeText(float seconds) {
  const long tenths = std::lround(std::max(0.0f, seconds) * 10.0f);
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld.%ld", tenths / 600, (tenths / 10) % 60, tenths % 10);
  return text;
}
