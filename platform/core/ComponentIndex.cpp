/*
 * Files components by exact type, each storing its own group and slot so that removal needs no
 * search.
 */
#include "platform/core/ComponentIndex.h"

#include "platform/core/GameObject.h"

namespace engine {

// typeid gives the dynamic type, and groups are never removed, so the indices kept in components
// stay valid.
void ComponentIndex::Add(Component& c) {
  auto [it, added] =
      groupOf_.try_emplace(std::type_index(typeid(c)), static_cast<std::uint32_t>(groups_.size()));
  if (added) groups_.emplace_back();
  std::vector<Component*>& members = groups_[it->second].members;
  c.indexGroup_ = it->second;
  c.indexSlot_ = static_cast<std::uint32_t>(members.size());
  members.push_back(&c);
}

void ComponentIndex::Remove(Component& c) {
  if (c.indexGroup_ == UINT32_MAX) return;
  std::vector<Component*>& members = groups_[c.indexGroup_].members;
  Component* last = members.back();
  // The last member fills the gap: removing A from {A, B, C} leaves {C, B}.
  members[c.indexSlot_] = last;
  last->indexSlot_ = c.indexSlot_;
  members.pop_back();
  c.indexGroup_ = UINT32_MAX;
}

std::vector<std::uint8_t>& ComponentIndex::AnswersFor(std::type_index wanted) {
  std::vector<std::uint8_t>& answers = answers_[wanted];
  // Groups added since the last lookup start at 0; earlier answers stay.
  answers.resize(groups_.size(), 0);
  return answers;
}

}  // namespace engine
