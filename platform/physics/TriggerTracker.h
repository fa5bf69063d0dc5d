#pragma once
// The trigger overlaps of the physics world: compared step by step into enter, stay and exit
// events, which wait until the frame's steps are done and then go to both objects' components.
// Internal to the physics package.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"

class btCollisionDispatcher;

namespace engine {

class TriggerTracker {
 public:
  enum class Kind { Enter, Stay, Exit };

  // After a step: this step's overlaps against the last step's, as pending events (within the
  // step, by trigger and then by the other collider, in the order they joined the world).
  void CollectOverlaps(btCollisionDispatcher& dispatcher);
  // The pending events, in order, to the trigger's object and then the other's.
  void DispatchEvents();

 private:
  struct Pair {
    SlotHandle trigger, other;
  };
  struct Event {
    Kind kind;
    SlotHandle trigger, other;
  };
  std::map<std::pair<std::uint64_t, std::uint64_t>, Pair> overlaps_;  // (trigger id, other id)
  std::vector<Event> pending_;
};

}  // namespace engine
