/*
 * Keeps the current engine's overlays sorted by order as they are added, so drawing is a plain
 * walk through the list.
 */
#include "platform/render/Overlays.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {
namespace {

struct Entry {
  Overlays::Id id;
  int order;
  Overlays::Draw draw;
};

// Each engine's overlays; ids count on across engines, so an id never names another's overlay.
struct OverlayList {
  std::vector<Entry> entries;
};
std::vector<Entry>& Entries() { return Engine::CurrentPart<OverlayList>().entries; }

Overlays::Id gNextId = 0;

}  // namespace

Overlays::Id Overlays::Add(Draw draw, int order) {
  auto& entries = Entries();
  // Counting up before use makes 1 the first id.
  Entry e{++gNextId, order, std::move(draw)};
  // Finds the place after all equal orders: adding 0 to 0, 0, 5 inserts at index 2.
  auto at = std::upper_bound(entries.begin(), entries.end(), order,
                             [](int o, const Entry& x) { return o < x.order; });
  entries.insert(at, std::move(e));
  return gNextId;
}

void Overlays::Remove(Id id) {
  auto& entries = Entries();
  std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
}

void Overlays::Clear() { Entries().clear(); }

void Overlays::DrawAll(OverlayPainter& painter) {
  // Callbacks may change the list, which would invalidate iterators, so the walk uses a copy.
  std::vector<Entry> snapshot = Entries();
  for (Entry& e : snapshot)
    if (e.draw) e.draw(painter);
}

}  // namespace engine
