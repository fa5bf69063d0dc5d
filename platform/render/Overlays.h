#pragma once
#include <cstdint>
#include <functional>

namespace engine {

class OverlayPainter;

// Extra drawing after the UI of every frame, for layers the renderer knows
// nothing about (full-screen adverts, banners). Lower `order` draws first;
// equal orders draw in the order they were added. An overlay may add or remove
// overlays while it draws; the change shows from the next frame.
class Overlays {
 public:
  using Id = std::uint64_t;
  using Draw = std::function<void(OverlayPainter&)>;

  static Id Add(Draw draw, int order = 0);
  static void Remove(Id id);
  static void Clear();
  // Runs every overlay in order (the renderer calls this).
  static void DrawAll(OverlayPainter& painter);
};

}  // namespace engine
