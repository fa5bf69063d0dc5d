#pragma once
#include "platform/core/GameObject.h"

namespace engine {

template <class T>
class TypeBuilder;

// An on-screen driving control held by any finger on it (several fingers, several
// controls): the gas or brake pedal, the handbrake, or the left or right steering arrow.
// The arrows steer only in the "Arrows" mode; the pedals work in every mode.
class DriveButton : public Component {
 public:
  enum class Action { Gas, Brake, Left, Right, Handbrake };
  Action action = Action::Gas;

  static void Describe(TypeBuilder<DriveButton>& t);
  bool held() const { return held_; }
  void Update() override;
  void OnDisable() override { held_ = false; }

 private:
  bool held_ = false;
};

}  // namespace engine

#include "platform/core/FieldCodec.h"

namespace engine {
template <>
struct EnumNames<DriveButton::Action> {
  static constexpr std::pair<const char*, DriveButton::Action> values[] = {
      {"Gas", DriveButton::Action::Gas},
      {"Brake", DriveButton::Action::Brake},
      {"Left", DriveButton::Action::Left},
      {"Right", DriveButton::Action::Right},
      {"Handbrake", DriveButton::Action::Handbrake}};
};
}  // namespace engine
