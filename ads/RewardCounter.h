#pragma once
#include <string>

// Adds a reported reward amount to the integer counter stored under `key` (absent reads as 0).
// Only a whole amount within the 32-bit signed range is added; the sum is held within that range.
void AddAmountToCounter(const std::string& key, double amount);
