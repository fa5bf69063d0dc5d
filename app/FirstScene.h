#pragma once

// The scene the game opens with when no --scene is given.
inline constexpr const char* kFirstScene = "Menu";
