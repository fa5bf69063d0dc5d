#pragma once
#include <string>
#include <vector>

namespace engine {

// The frames of a run as they were drawn: each one's wall time (the step and the finished draw)
// and what it drew, summed up as a frame rate, the median and 95th-percentile frame and the mean
// draws and triangles a frame.
class FrameMeter {
 public:
  struct Summary {
    long frames = 0;
    double fps = 0;                   // frames over the time they took together
    double p50Ms = 0, p95Ms = 0;      // nearest-rank percentiles of the frame times
    double draws = 0, triangles = 0;  // means a frame
  };

  void Add(double milliseconds, int draws, long triangles);
  Summary Summarise() const;
  // "drawn: 1200 frames, 61.3 fps, frame p50 15.9 ms, p95 19.2 ms, 41 draws, 38612 triangles"
  static std::string Line(const Summary& summary);

 private:
  std::vector<double> milliseconds_;
  double totalMs_ = 0, draws_ = 0, triangles_ = 0;
};

}  // namespace engine
