#pragma once
#include <string>
#include <vector>

#include "platform/core/Handle.h"

// Calls `call` on every live unit of `units` whose ID is `id`, in list order. The units are
// called through a copy of the list: a request or a show may append alternates to it.
template <class Unit, class Call>
void ForEachWithId(const std::vector<engine::Ref<Unit>>& units, const std::string& id, Call call) {
  const std::vector<engine::Ref<Unit>> snapshot = units;
  for (const auto& ref : snapshot)
    if (Unit* unit = ref.Get(); unit && unit->ID == id) call(*unit);
}
