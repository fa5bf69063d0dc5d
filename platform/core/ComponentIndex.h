#pragma once
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// Every live component, grouped by its exact (most derived) type, so that a lookup of "the
// components of type T" visits those of T and of the types derived from it, not every object of
// every scene. Whether an exact type counts as a T is asked once per pair and remembered.
class ComponentIndex {
 public:
  using IsA = bool (*)(const Component*);

  void Add(Component& c);
  void Remove(Component& c);

  // Calls `visit` for every live component whose exact type passes `isA`; `wanted` names T.
  template <class F>
  void ForEach(std::type_index wanted, IsA isA, F&& visit);

 private:
  struct Group {
    std::vector<Component*> members;
  };
  // Per wanted type, per group (in creation order): 0 not asked yet, 1 a T, 2 not a T.
  std::vector<std::uint8_t>& AnswersFor(std::type_index wanted);

  std::unordered_map<std::type_index, std::uint32_t> groupOf_;
  std::vector<Group> groups_;
  std::unordered_map<std::type_index, std::vector<std::uint8_t>> answers_;
};

template <class F>
void ComponentIndex::ForEach(std::type_index wanted, IsA isA, F&& visit) {
  std::vector<std::uint8_t>& answers = AnswersFor(wanted);
  for (std::uint32_t g = 0; g < groups_.size(); ++g) {
    const std::vector<Component*>& members = groups_[g].members;
    if (members.empty()) continue;
    if (answers[g] == 0) answers[g] = isA(members.front()) ? 1 : 2;
    if (answers[g] != 1) continue;
    for (Component* c : members) visit(c);
  }
}

}  // namespace engine
