/*
 * Tests the amount while it is still a double, then adds in 64 bits and clamps, so neither the
 * conversion nor the sum can overflow.
 */
#include "ads/RewardCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/store/PlayerStore.h"

void AddAmountToCounter(const std::string& key, double amount) {
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (!std::isfinite(amount) || amount != std::trunc(amount) || amount < kMin || amount > kMax) return;
  // The amount is within the 32-bit range, so the sum fits 64 bits; it is held to 32.
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
  // With 2147483600 stored, adding 100 gives 2147483700, which is stored as 2147483647.
  const std::int64_t sum = std::int64_t{engine::PlayerStore().GetInt(key, 0)} + static_cast<std::int64_t>(amount);
  engine::PlayerStore().SetInt(key, static_cast<std::int32_t>(std::clamp(sum, kLowest, kHighest)));
}
