#pragma once
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

// A level's stars from its best time in any vehicle against its two par times: three at or under
// `threeStarPar`, two at or under `twoStarPar`, one for any other finish, none without a finish.
// Par times of 0 or less (a level without them) give one star for a finish.
int StarCount(std::optional<float> bestTime, float threeStarPar, float twoStarPar);

inline constexpr engine::Color kStarLit{0.949f, 0.788f, 0.298f, 1};
inline constexpr engine::Color kStarDimOnLight{0, 0, 0, 0.28f};  // on an open level's green
inline constexpr engine::Color kStarDimOnDark{1, 1, 1, 0.22f};   // on a dark card

// Colours a row of star images: its first `count` image children lit, the rest `dim`.
void ShowStars(engine::GameObject& row, int count, engine::Color dim);
