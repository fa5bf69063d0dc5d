#pragma once
#include <string>

// A number as the HUD shows minutes and seconds: rounded to the nearest whole number (halves
// away from zero), at least two digits, a leading minus sign when negative. 2.5 -> "03",
// 7 -> "07", -1 -> "-01", 125 -> "125"; a value that rounds to zero reads "00".
std::string TwoDigits(float value);
