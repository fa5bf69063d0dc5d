#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace engine {

// The timed step sequences of every component. Each resumes at most once per
// frame, when what it waits for has come, and never in the frame in which it
// suspended: a routine that waits for the next frame gets the next frame. A routine's frame is destroyed when it finishes, when its
// owner is destroyed or deactivated, or when it is stopped.
class RoutineRunner {
 public:
  ~RoutineRunner();
  RoutineId Start(Component& owner, Routine routine, const TimeState& time);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  void RunDue(const TimeState& time, double tolerance);
  size_t Count() const;

 private:
  struct Entry {
    RoutineId id;
    SlotHandle owner;
    Routine::Handle handle;
    double wakeAt = 0;             // game seconds, for timed waits
    std::uint64_t armedFrame = 0;  // the frame in which it last suspended: it resumes in a later one
    bool stopped = false;
  };
  // Resumes one step; false when the routine has ended.
  bool Resume(size_t index, const TimeState& time);
  static void Arm(Entry& e, const TimeState& time);
  void Compact();

  std::vector<Entry> entries_;
  RoutineId nextId_ = 0;
  RoutineId running_ = 0;  // the routine executing a step right now
};

}  // namespace engine
