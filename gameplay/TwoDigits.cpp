/*
 * Prints sign and digits separately, so the minus does not use up the two-digit padding; NaN and
 * infinities read "00".
 */
#include "gameplay/TwoDigits.h"

#include <cmath>
#include <cstdio>

std::string TwoDigits(float value) {
  const double rounded = std::round(static_cast<double>(value));  // halves away from zero
  if (!std::isfinite(rounded)) return "00";
  // Room for the largest float: 39 digits, a sign and the terminator.
  char text[48];
  if (rounded == 0) return "00";
  std::snprintf(text, sizeof text, "%s%02.0f", rounded < 0 ? "-" : "", std::fabs(rounded));
  return text;
}
