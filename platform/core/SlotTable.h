#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"

namespace engine {

// Pointers by handle. Freeing a slot moves its generation on, so every handle
// made for the old occupant reads as null from then on, even once the slot is reused.
template <class T>
class SlotTable {
 public:
  SlotHandle Add(T* item) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    slots_[index].ptr = item;
    ++live_;
    return {index, slots_[index].generation};
  }

  void Remove(SlotHandle h) {
    if (Get(h) == nullptr) return;
    Slot& s = slots_[h.index];
    s.ptr = nullptr;
    ++s.generation;
    free_.push_back(h.index);
    --live_;
  }

  T* Get(SlotHandle h) const {
    if (h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? s.ptr : nullptr;
  }

  size_t Live() const { return live_; }

 private:
  struct Slot {
    T* ptr = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  size_t live_ = 0;
};

}  // namespace engine
