#pragma once
#include <string>

// A run's time as the level-complete panel and the level map show it: "mm:ss.t" (minutes,
// seconds and tenths, rounded to the nearest tenth; below zero reads as zero).
std::string RunTimeText(float seconds);
