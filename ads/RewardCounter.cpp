/*
 * Adds a reward amount to a saved integer counter, ignoring an amount that is not a whole 32-bit
 * number.
 */
#include "ads/RewardCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "menu/Prefs.h"

void AddAmountToCounter(const std::string& key, double amount) {
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (!std::isfinite(amount) || amount != std::trunc(amount) || amount < kMin || amount > kMax) return;
  // Summed in 64 bits: 2147483647 + 1 gives 2147483648, which the clamp brings back to 2147483647
  // instead of overflowing.
  std::int64_t sum = std::int64_t{Prefs::GetInt(key, 0)} + static_cast<std::int64_t>(amount);
  sum = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
  Prefs::SetInt(key, static_cast<std::int32_t>(sum));
}
