#include "ads/RewardCounter.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "menu/Prefs.h"

void AddAmountToCounter(const std::string& key, double amount) {
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (!std::isfinite(amount) || amount != std::trunc(amount) || amount < kMin || amount > kMax) return;
  Prefs::AddInt(key, static_cast<std::int64_t>(amount));
}
