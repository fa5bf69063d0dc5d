/*
 * Gathers mouse, touch and key events into one per-engine state that game code polls and the UI
 * receives as queued presses. Feed calls update held state at once and raise one-frame pressed and
 * released flags; left-button and finger presses also join a queue that DispatchToUi delivers in
 * order. EndFrame clears the flags and the movement, so it has to run after the frame's readers.
 * The first finger acts as mouse button 0, which lets mouse code work with touch.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>
#include <map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInput.h"

namespace engine {
namespace {

constexpr int kButtons = 3;
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct PointerPress {
  bool down;
  long long pointer;  // Input::kMousePointer or a finger
  float x, y;
};

// The pressed and released flags and delta last until EndFrame; held state, position, fingers and
// the UI queue outlive it.
struct InputState {
  std::array<bool, kButtons> held{};
  std::array<bool, kButtons> pressed{};
  std::array<bool, kButtons> released{};
  Vector2 position;
  bool hasPosition = false;
  Vector2 delta;
  std::bitset<kKeys> keysHeld, keysPressed, keysReleased;
  std::map<long long, Vector2> fingers;  // every finger down now, by id, where it is
  std::optional<long long> primaryFinger;
  std::vector<PointerPress> uiQueue;
};

InputState& State() { return Engine::CurrentPart<InputState>(); }

bool ValidButton(int b) { return b >= 0 && b < kButtons; }
size_t KeyIndex(KeyCode k) { return static_cast<size_t>(k); }
// Also guards the bitset indexing, since Unknown and values from Count upwards are refused.
bool ValidKey(KeyCode k) { return k != KeyCode::Unknown && KeyIndex(k) < kKeys; }

// Adds to delta, so several moves within a frame sum up. The first position ever seen yields no
// movement, as there is nothing to measure from.
void MoveTo(float x, float y) {
  InputState& s = State();
  if (s.hasPosition) {
    s.delta.x += x - s.position.x;
    s.delta.y -= y - s.position.y;  // screen y grows downwards; the axis grows upwards
  }
  s.position = {x, y};
  s.hasPosition = true;
}

// Sets the position without touching delta: a finger landing far from the last one must not read
// as a drag across the screen.
void JumpTo(float x, float y) {
  State().position = {x, y};
  State().hasPosition = true;
}

// Opposite directions cancel to 0, and holding both keys of one direction still counts as 1.
float KeyAxis(KeyCode negativeA, KeyCode negativeB, KeyCode positiveA, KeyCode positiveB) {
  float v = 0;
  if (Input::GetKey(negativeA) || Input::GetKey(negativeB)) v -= 1;
  if (Input::GetKey(positiveA) || Input::GetKey(positiveB)) v += 1;
  return v;
}

void PressButton(int b, float x, float y, long long uiPointer) {
  InputState& s = State();
  JumpTo(x, y);
  // A repeated press moves the position but raises no second flag or UI event.
  if (s.held[b]) return;
  s.held[b] = true;
  // Kept apart from held so that a press and release within one frame are both still seen, though
  // held is already false again.
  s.pressed[b] = true;
  if (b == 0) s.uiQueue.push_back({true, uiPointer, x, y});
}

void ReleaseButton(int b, float x, float y, long long uiPointer) {
  InputState& s = State();
  JumpTo(x, y);
  if (!s.held[b]) return;
  s.held[b] = false;
  s.released[b] = true;
  if (b == 0) s.uiQueue.push_back({false, uiPointer, x, y});
}

}  // namespace

bool Input::GetMouseButton(int b) { return ValidButton(b) && State().held[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && State().pressed[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && State().released[b]; }
Vector2 Input::mousePosition() { return State().position; }

float Input::GetAxis(std::string_view name) {
  // Scales by screen width, so a drag across the whole width gives kMouseAxisPerScreenWidth at any
  // resolution. The max avoids dividing by zero.
  const float axisPerPixel = kMouseAxisPerScreenWidth / static_cast<float>(std::max(1, Canvas::screenWidth()));
  if (name == "Mouse X") return State().delta.x * axisPerPixel;
  if (name == "Mouse Y") return State().delta.y * axisPerPixel;
  if (name == "Horizontal") return KeyAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
  if (name == "Vertical") return KeyAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
  return 0;
}

bool Input::GetKey(KeyCode k) { return ValidKey(k) && State().keysHeld[KeyIndex(k)]; }
bool Input::GetKeyDown(KeyCode k) { return ValidKey(k) && State().keysPressed[KeyIndex(k)]; }
bool Input::GetKeyUp(KeyCode k) { return ValidKey(k) && State().keysReleased[KeyIndex(k)]; }

int Input::touchCount() { return static_cast<int>(State().fingers.size()); }

std::vector<Input::Pointer> Input::pointers() {
  const InputState& s = State();
  std::vector<Pointer> out;
  for (const auto& [id, at] : s.fingers) out.push_back({id, at});
  // Button 0 is also held by the primary finger, so the mouse is reported only when no finger is
  // down; otherwise one touch would appear twice.
  if (out.empty() && s.held[0]) out.push_back({kMousePointer, s.position});
  return out;
}

void Input::FeedPointerMove(float x, float y) { MoveTo(x, y); }

void Input::FeedPointerDown(int b, float x, float y) {
  if (ValidButton(b)) PressButton(b, x, y, kMousePointer);
}

void Input::FeedPointerUp(int b, float x, float y) {
  if (ValidButton(b)) ReleaseButton(b, x, y, kMousePointer);
}

void Input::FeedKeyDown(KeyCode k) {
  if (!ValidKey(k)) return;
  InputState& s = State();
  if (s.keysHeld[KeyIndex(k)]) return;  // key repeat
  s.keysHeld[KeyIndex(k)] = true;
  s.keysPressed[KeyIndex(k)] = true;
}

void Input::FeedKeyUp(KeyCode k) {
  if (!ValidKey(k)) return;
  InputState& s = State();
  if (!s.keysHeld[KeyIndex(k)]) return;
  s.keysHeld[KeyIndex(k)] = false;
  s.keysReleased[KeyIndex(k)] = true;
}

// The first finger down drives the pointer until it lifts; other fingers count, and press the UI
// on their own.
void Input::FeedTouchDown(long long finger, float x, float y) {
  InputState& s = State();
  const bool known = s.fingers.contains(finger);
  s.fingers[finger] = {x, y};
  // A repeated down for a finger already on the screen only updates its place.
  if (known) return;
  if (s.primaryFinger) {
    s.uiQueue.push_back({true, finger, x, y});
    return;
  }
  s.primaryFinger = finger;
  PressButton(0, x, y, finger);
}

void Input::FeedTouchMove(long long finger, float x, float y) {
  InputState& s = State();
  if (auto it = s.fingers.find(finger); it != s.fingers.end()) it->second = {x, y};
  if (s.primaryFinger == finger) MoveTo(x, y);
}

void Input::FeedTouchUp(long long finger, float x, float y) {
  InputState& s = State();
  // A lift for an unknown finger, such as one ReleaseAll has already let go, is ignored.
  if (s.fingers.erase(finger) == 0) return;
  if (s.primaryFinger != finger) {
    s.uiQueue.push_back({false, finger, x, y});
    return;
  }
  // No remaining finger is promoted; the pointer role stays free until a new finger lands.
  s.primaryFinger.reset();
  ReleaseButton(0, x, y, finger);
}

// Goes through the normal release paths, so released flags and UI events appear as for real lifts.
// Fingers and primaryFinger are cleared last because the loops need them: the primary's UI release
// must carry the finger id its press used.
void Input::ReleaseAll() {
  InputState& s = State();
  for (const auto& [finger, at] : s.fingers)
    if (finger != s.primaryFinger) s.uiQueue.push_back({false, finger, at.x, at.y});
  for (int b = 0; b < kButtons; ++b)
    if (s.held[b])
      ReleaseButton(b, s.position.x, s.position.y,
                    b == 0 && s.primaryFinger ? *s.primaryFinger : kMousePointer);
  for (size_t k = 0; k < kKeys; ++k)
    if (s.keysHeld[k]) FeedKeyUp(static_cast<KeyCode>(k));
  s.fingers.clear();
  s.primaryFinger.reset();
}

void Input::DispatchToUi() {
  std::vector<PointerPress> queue;
  // The queue is swapped out first, so events a UI handler feeds go into a fresh queue for the
  // next dispatch instead of disturbing this loop.
  queue.swap(State().uiQueue);
  for (const PointerPress& p : queue) {
    if (p.down)
      UiInput::PointerDown(p.pointer, p.x, p.y);
    else
      UiInput::PointerUp(p.pointer, p.x, p.y);
  }
}

void Input::EndFrame() {
  InputState& s = State();
  s.pressed = {};
  s.released = {};
  s.keysPressed.reset();
  s.keysReleased.reset();
  s.delta = {};
}

void Input::Reset() { State() = InputState{}; }

}  // namespace engine
