#include "platform/render/FrameMeter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Nearest-rank percentiles over the frames as they came (unsorted), and the rate over their sum.
TEST(FrameMeterTest, SummarisesFrameTimesAndMeansOfWhatWasDrawn) {
  struct Case {
    std::vector<double> ms;
    double fps, p50, p95;
  };
  const Case cases[] = {
      {{10}, 100, 10, 10},
      {{30, 10}, 50, 10, 30},
      {{20, 10, 40, 30}, 40, 20, 40},
      // One slow frame in twenty is the 95th percentile; the median is the 10th of them.
      {{5, 6, 5, 5, 5, 5, 105, 5, 5, 5, 6, 6, 6, 6, 6, 6, 5, 6, 7, 5}, 1000.0 * 20 / 210, 5, 7},
  };
  for (const Case& c : cases) {
    engine::FrameMeter meter;
    for (double ms : c.ms) meter.Add(ms, 3, 1000);
    const auto s = meter.Summarise();
    EXPECT_EQ(s.frames, long(c.ms.size()));
    EXPECT_NEAR(s.fps, c.fps, 1e-9);
    EXPECT_EQ(s.p50Ms, c.p50);
    EXPECT_EQ(s.p95Ms, c.p95);
    EXPECT_EQ(s.draws, 3);
  }
  engine::FrameMeter mixed;
  mixed.Add(10, 10, 100);
  mixed.Add(10, 21, 250);
  EXPECT_EQ(engine::FrameMeter::Line(mixed.Summarise()),
            "drawn: 2 frames, 100.0 fps, frame p50 10.0 ms, p95 10.0 ms, 16 draws, 175 triangles");
  EXPECT_EQ(engine::FrameMeter::Line(engine::FrameMeter().Summarise()),
            "drawn: 0 frames, 0.0 fps, frame p50 0.0 ms, p95 0.0 ms, 0 draws, 0 triangles");
}

}  // namespace
