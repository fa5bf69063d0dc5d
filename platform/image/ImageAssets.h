#pragma once

namespace engine {
// Lets scene files name PNG files in sprite fields ("sprites/car.png").
void RegisterImageAssetLoaders();
}  // namespace engine
