#pragma once
#include <cstdint>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/TypeInfo.h"

namespace engine {

// Calls of components' own operations by name after a delay of game time, once
// or repeating. Kept in a min-heap on due time (ties in scheduling order).
// Cancelling by name bumps an epoch for (component, name), which voids every
// pending entry of that pair in O(1); voided entries drop out when they surface.
class DelayedCalls {
 public:
  void Schedule(Component& target, const OperationInfo& op, double due, double interval);
  void Cancel(const Component& target, std::string_view name);
  void CancelAll(const Component& target);
  bool IsPending(const Component& target, std::string_view name) const;
  // Runs every call due at `now`. Calls scheduled while this runs wait for the next frame.
  void RunDue(double now);

 private:
  struct Key {
    std::uint32_t index, generation;
    const OperationInfo* op;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<std::uint64_t>()((std::uint64_t(k.index) << 32) ^ k.generation) ^
             std::hash<const void*>()(k.op);
    }
  };
  struct PairState {
    std::uint32_t epoch = 0;
    std::uint32_t pending = 0;
  };
  struct Entry {
    double due;
    std::uint64_t sequence;
    SlotHandle target;
    const OperationInfo* op;
    double interval;  // < 0: once
    std::uint32_t epoch;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
  };

  void Push(Entry e);
  void Settle(const Key& key);  // one pending entry of the pair is gone

  std::priority_queue<Entry, std::vector<Entry>, Later> heap_;
  std::vector<Entry> deferred_;
  std::unordered_map<Key, PairState, KeyHash> pairs_;
  std::uint64_t nextSequence_ = 0;
  // Epochs come from one counter, so a pair made again after its bookkeeping was
  // dropped can never match an entry voided earlier.
  std::uint32_t epochCounter_ = 0;
  bool running_ = false;
};

}  // namespace engine
