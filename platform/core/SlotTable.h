#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"

namespace engine {

// The generation of every slot filled in this process, from one counter: a handle made in one
// engine never matches a slot of another, even one made later at the same index (a component's
// static reference outliving its engine then reads as null instead of as a stranger).
inline std::uint32_t NextSlotGeneration() {
  static std::atomic<std::uint32_t> last{0};
  std::uint32_t g = ++last;
  return g != 0 ? g : ++last;  // 0 is the null handle's
}

// Pointers by handle. Each fill of a slot gets a generation never handed out before, so every
// handle made for an old occupant reads as null from then on, even once the slot is reused.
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
    slots_[index].generation = NextSlotGeneration();
    ++live_;
    return {index, slots_[index].generation};
  }

  void Remove(SlotHandle h) {
    if (Get(h) == nullptr) return;
    Slot& s = slots_[h.index];
    s.ptr = nullptr;
    free_.push_back(h.index);
    --live_;
  }

  T* Get(SlotHandle h) const {
    if (h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.ptr && s.generation == h.generation ? s.ptr : nullptr;
  }

  size_t Live() const { return live_; }

 private:
  struct Slot {
    T* ptr = nullptr;
    std::uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  size_t live_ = 0;
};

}  // namespace engine
