#include "platform/render/RenderScale.h"

#include <gtest/gtest.h>

namespace {

using engine::RenderQuality;

// The picture a screen gets before the player picks one: full scale up to 1280 x 720, then cut
// harder the more pixels there are to fill; the scale stays within 0.25..1 whatever is asked.
TEST(RenderScaleTest, DefaultFollowsTheScreensPixelsAndTheScaleStaysInRange) {
  const struct {
    int width, height;
    RenderQuality quality;
  } screens[] = {{640, 360, RenderQuality::Quality},      {1280, 720, RenderQuality::Quality},
                 {1366, 768, RenderQuality::Balanced},    {1600, 900, RenderQuality::Balanced},
                 {1920, 1080, RenderQuality::Performance}, {2400, 1080, RenderQuality::Performance},
                 {0, 0, RenderQuality::Quality}};
  for (const auto& s : screens)
    EXPECT_EQ(engine::DefaultRenderQuality(s.width, s.height), s.quality) << s.width << "x" << s.height;
  EXPECT_GT(engine::RenderScaleOf(RenderQuality::Quality), engine::RenderScaleOf(RenderQuality::Balanced));
  EXPECT_GT(engine::RenderScaleOf(RenderQuality::Balanced), engine::RenderScaleOf(RenderQuality::Performance));

  for (const auto& [asked, kept] : {std::pair{0.0f, 0.25f}, {0.6f, 0.6f}, {3.0f, 1.0f}}) {
    engine::SetWorldRenderScale(asked);
    EXPECT_EQ(engine::WorldRenderScale(), kept);
  }
  engine::SetWorldRenderScale(1);
}

}  // namespace
