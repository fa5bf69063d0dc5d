#pragma once
#include "tools/leveltool/Theme.h"

namespace leveltool {

// Deterministic 2D noise for open ground: the same seed and point give the same value on
// every run and machine (integer hashing, no random-number library).
class ReliefNoise {
 public:
  ReliefNoise(unsigned seed, const Theme& theme);
  // Roughly -1 to 1 at a point (metres).
  float At(float x, float z) const;

 private:
  float Value(float x, float z, unsigned salt) const;  // smooth value noise, -1 to 1
  float Fbm(float x, float z, int octaves, unsigned salt) const;

  unsigned seed_;
  ReliefStyle style_;
  float frequency_;
  int octaves_;
  float windX_, windZ_;
};

}  // namespace leveltool
