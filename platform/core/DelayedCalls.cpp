/*
 * Runs named operations when their game time comes. Schedule counts an entry against its pair of
 * component and operation and queues it with the pair's epoch; RunDue pops entries in due order
 * and skips those whose epoch no longer matches. A repeat goes back through `deferred_`, which
 * joins the heap only after the pass. Targets are held by handle, so one destroyed in the meantime
 * is simply not found.
 */
#include "platform/core/DelayedCalls.h"

#include "platform/core/GameObject.h"

namespace engine {

void DelayedCalls::Schedule(Component& target, const OperationInfo& op, double due, double interval) {
  Key key{target.handle().index, target.handle().generation, &op};
  auto [it, inserted] = pairs_.try_emplace(key);
  PairState& state = it->second;
  // An existing pair keeps its epoch, or the new call would void those already waiting.
  if (inserted) state.epoch = ++epochCounter_;
  ++state.pending;
  Push({due, nextSequence_++, target.handle(), &op, interval, state.epoch});
}

void DelayedCalls::Push(Entry e) {
  if (running_)
    deferred_.push_back(e);
  else
    heap_.push(e);
}

void DelayedCalls::Cancel(const Component& target, std::string_view name) {
  const TypeInfo* type = target.type();
  if (!type) return;
  const OperationInfo* op = type->FindOperation(name);
  if (!op) return;
  auto it = pairs_.find(Key{target.handle().index, target.handle().generation, op});
  if (it == pairs_.end()) return;
  // Entries queued under epoch 3, say, stay in the heap, but with the pair now at 4 RunDue drops
  // them.
  it->second.epoch = ++epochCounter_;
  it->second.pending = 0;
}

void DelayedCalls::CancelAll(const Component& target) {
  for (auto& [key, state] : pairs_)
    if (key.index == target.handle().index && key.generation == target.handle().generation) {
      state.epoch = ++epochCounter_;
      state.pending = 0;
    }
}

bool DelayedCalls::IsPending(const Component& target, std::string_view name) const {
  const TypeInfo* type = target.type();
  const OperationInfo* op = type ? type->FindOperation(name) : nullptr;
  if (!op) return false;
  auto it = pairs_.find(Key{target.handle().index, target.handle().generation, op});
  return it != pairs_.end() && it->second.pending > 0;
}

void DelayedCalls::Settle(const Key& key) {
  auto it = pairs_.find(key);
  if (it == pairs_.end()) return;
  if (it->second.pending > 0) --it->second.pending;
}

void DelayedCalls::RunDue(double now) {
  running_ = true;
  while (!heap_.empty() && heap_.top().due <= now) {
    Entry e = heap_.top();
    heap_.pop();
    Key key{e.target.index, e.target.generation, e.op};
    auto it = pairs_.find(key);
    if (it == pairs_.end() || it->second.epoch != e.epoch) continue;  // cancelled
    Component* target = ResolveComponent(e.target);
    if (!target) {
      pairs_.erase(it);  // the component is gone; nothing of it may run
      continue;
    }
    // Settled before the call, so IsPending inside it no longer counts this entry.
    if (e.interval < 0) Settle(key);
    e.op->call(target, OpArg{});
    if (e.interval >= 0) {
      // Looked up again: the call may have cancelled the pair, destroyed the target or rehashed
      // the map.
      it = pairs_.find(key);
      if (it != pairs_.end() && it->second.epoch == e.epoch && ResolveComponent(e.target)) {
        // Counted from the old due time, not `now`, so lateness does not add up: due at 1.0 with
        // interval 0.5 and run at 1.02, the next is due at 1.5.
        e.due += e.interval;
        e.sequence = nextSequence_++;
        deferred_.push_back(e);
      }
    }
  }
  running_ = false;
  for (const Entry& e : deferred_) heap_.push(e);
  deferred_.clear();
  // Drop bookkeeping of pairs that have nothing pending, so the map stays small.
  if (pairs_.size() > 64 && pairs_.size() > 4 * (heap_.size() + 1))
    std::erase_if(pairs_, [](const auto& kv) { return kv.second.pending == 0; });
}

}  // namespace engine
