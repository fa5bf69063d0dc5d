#pragma once

namespace engine {

// The keys the game reads. Escape is also what a phone's back button sends.
enum class KeyCode {
  Unknown,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Count
};

}  // namespace engine
