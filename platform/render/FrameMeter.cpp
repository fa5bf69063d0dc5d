/*
 * Stores each frame's time and running totals of draws and triangles; Summarise derives the rates,
 * means and percentiles from them on request, and Line formats the result.
 */
#include "platform/render/FrameMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// The nearest-rank percentile of sorted values: the smallest one with at least `percent` of
// them at or below it.
double Percentile(const std::vector<double>& sorted, double percent) {
  // Ranks count from 1: 95 percent of 10 values is 9.5, rounded up to the tenth, index 9. `sorted`
  // must hold at least one value.
  const auto rank = std::size_t(std::ceil(percent / 100 * double(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

void FrameMeter::Add(double milliseconds, int draws, long triangles) {
  milliseconds_.push_back(milliseconds);
  totalMs_ += milliseconds;
  draws_ += draws;
  triangles_ += double(triangles);
}

FrameMeter::Summary FrameMeter::Summarise() const {
  Summary s;
  s.frames = long(milliseconds_.size());
  // Leaves the zeros in place: the percentiles and means below need a frame.
  if (milliseconds_.empty()) return s;
  std::vector<double> sorted = milliseconds_;
  std::sort(sorted.begin(), sorted.end());
  s.fps = totalMs_ > 0 ? double(s.frames) * 1000 / totalMs_ : 0;
  s.p50Ms = Percentile(sorted, 50);
  s.p95Ms = Percentile(sorted, 95);
  s.draws = draws_ / double(s.frames);
  s.triangles = triangles_ / double(s.frames);
  return s;
}

std::string FrameMeter::Line(const Summary& s) {
  char line[160];
  std::snprintf(line, sizeof line, "drawn: %ld frames, %.1f fps, frame p50 %.1f ms, p95 %.1f ms, %.0f draws, %.0f triangles",
                s.frames, s.fps, s.p50Ms, s.p95Ms, s.draws, s.triangles);
  return line;
}

}  // namespace engine
