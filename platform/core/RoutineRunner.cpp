/*
 * Keeps suspended coroutines in a list and resumes those whose wait is over. Start runs the first
 * step at once; later steps come from RunDue, and Arm records the frame and wake-up time after a
 * step suspends. Stopping only flags an entry, and Compact later destroys the flagged frames and
 * lowers their owners' counts. The id in running_ tells Stop and StopAll that a step is executing,
 * so they leave the removal for later.
 */
#include "platform/core/RoutineRunner.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace engine {

RoutineRunner::~RoutineRunner() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

// Turns a duration into a point in game time: Wait(5) suspended at game time 10 gives a wake-up
// time of 15. The other two kinds do not read wakeAt.
void RoutineRunner::Arm(Entry& e, const TimeState& time) {
  const RoutineWait& w = e.handle.promise().wait;
  e.armedFrame = time.frameCount;
  switch (w.kind) {
    case RoutineWait::Kind::GameSeconds: e.wakeAt = time.gameTime + w.seconds; break;
    case RoutineWait::Kind::NextFrame:
    case RoutineWait::Kind::Until: e.wakeAt = 0; break;
  }
}

bool RoutineRunner::Resume(size_t index, const TimeState& time) {
  // Steps nest when one routine starts another, so the previous id is restored afterwards rather
  // than cleared to 0.
  RoutineId outer = running_;
  running_ = entries_[index].id;
  Routine::Handle h = entries_[index].handle;
  h.resume();  // may append entries: `entries_` can move, indices stay
  running_ = outer;
  if (h.done()) return false;
  Arm(entries_[index], time);
  return true;
}

RoutineId RoutineRunner::Start(Component& owner, Routine routine, const TimeState& time) {
  Routine::Handle h = routine.Release();
  // Ids start at 1, which leaves 0 to mean that nothing was started here, and in running_ that no
  // step is executing.
  if (!h) return 0;
  RoutineId id = ++nextId_;
  entries_.push_back({id, owner.handle(), h});
  // Run the first step now, up to the first wait. The entry may move while it
  // runs (a step can start other routines), so find it again by id afterwards.
  RoutineId outer = running_;
  running_ = id;
  h.resume();
  running_ = outer;
  auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  // The routine may have finished or been stopped during its first step. It has not been counted
  // for its owner yet, so it is removed here without lowering routineCount_.
  if (h.done() || it->stopped) {
    h.destroy();
    entries_.erase(it);
    return id;
  }
  Arm(*it, time);
  ++owner.routineCount_;
  return id;
}

void RoutineRunner::Stop(RoutineId id) {
  for (auto& e : entries_)
    if (e.id == id) e.stopped = true;
  if (running_ == 0) Compact();
}

void RoutineRunner::StopAll(const Component& owner) {
  // The count spares owners without counted routines a scan of the whole list.
  if (owner.routineCount_ == 0) return;
  for (auto& e : entries_)
    if (e.owner == owner.handle()) e.stopped = true;
  if (running_ == 0) Compact();
}

void RoutineRunner::Compact() {
  std::erase_if(entries_, [this](Entry& e) {
    // The frame of the executing routine must stay, since destroying a coroutine that is not
    // suspended is undefined behaviour.
    if (!e.stopped || e.id == running_) return false;
    e.handle.destroy();
    if (Component* owner = ResolveComponent(e.owner)) --owner->routineCount_;
    return true;
  });
}

void RoutineRunner::RunDue(const TimeState& time, double tolerance) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    // Routines started by a step in this loop are appended and reached by it too; the frame check
    // holds them back, because Start has armed them with the frame it was given.
    if (e.stopped || e.armedFrame >= time.frameCount) continue;
    if (!ResolveComponent(e.owner)) {
      e.stopped = true;
      continue;
    }
    const RoutineWait& w = e.handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case RoutineWait::Kind::NextFrame: due = true; break;
      // The tolerance lets a wait end slightly early: with 0.01, a wake-up time of 15 is due at
      // 14.995.
      case RoutineWait::Kind::GameSeconds: due = time.gameTime + tolerance >= e.wakeAt; break;
      case RoutineWait::Kind::Until: due = !w.condition || w.condition(); break;
    }
    if (!due) continue;
    // The step may have reallocated the list, so `e` and `w` must not be used after this call; the
    // entry is reached by index again.
    if (!Resume(i, time)) entries_[i].stopped = true;
  }
  Compact();
}

size_t RoutineRunner::Count() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; });
}

}  // namespace engine
