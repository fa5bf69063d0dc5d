/*
 * Turns a design's control points into a road sampled about once a metre and answers position
 * queries about it. The constructor's steps build on each other: BuildCentreLine draws and eases
 * the curve and fills samples_, ApplyFeatures changes their heights and banking and records the
 * rivers, and BuildIndex sorts the segments into grid buckets. After that the queries only read:
 * At and SurfaceAt go from a distance along the route to a place, Project and ProjectNear from a
 * place to the nearest point of the route. Distances along the route are measured on the ground
 * plane, so hills do not lengthen it.
 */
#include "tools/leveltool/Route.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace leveltool {
namespace {

// Centripetal Catmull-Rom between p1 and p2 (Barry and Goldman's pyramid).
Ground CatmullRom(Ground p0, Ground p1, Ground p2, Ground p3, float t) {
  // Knots are spaced by the square root of the distance: points 16 m apart are 4 apart here,
  // points 4 m apart are 2. The floor keeps coinciding points from giving equal knots, which mix
  // would divide by.
  auto knot = [](Ground a, Ground b) { return std::max(std::sqrt((b - a).Length()), 1e-3f); };
  const float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
  const float u = t1 + (t2 - t1) * t;
  // The line through a at ta and b at tb, read at x. It also runs past its ends: a1 is read beyond
  // p1 and a3 before p2.
  auto mix = [](Ground a, Ground b, float ta, float tb, float x) {
    return a * ((tb - x) / (tb - ta)) + b * ((x - ta) / (tb - ta));
  };
  const Ground a1 = mix(p0, p1, t0, t1, u), a2 = mix(p1, p2, t1, t2, u), a3 = mix(p2, p3, t2, t3, u);
  const Ground b1 = mix(a1, a2, t0, t2, u), b2 = mix(a2, a3, t1, t3, u);
  return mix(b1, b2, t1, t2, u);
}

// Monotone cubic Hermite (Fritsch and Carlson) through (xs[i], ys[i]).
float MonotoneAt(const std::vector<float>& xs, const std::vector<float>& ys, const std::vector<float>& slopes,
                 float x) {
  if (x <= xs.front()) return ys.front();
  if (x >= xs.back()) return ys.back();
  // xs must rise. The early returns leave x strictly inside, so the first entry above x exists and
  // i, the one before it, has a right-hand neighbour.
  const auto it = std::upper_bound(xs.begin(), xs.end(), x);
  const std::size_t i = static_cast<std::size_t>(it - xs.begin()) - 1;
  const float h = xs[i + 1] - xs[i], t = (x - xs[i]) / h;
  const float t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * ys[i] + (t3 - 2 * t2 + t) * h * slopes[i] + (-2 * t3 + 3 * t2) * ys[i + 1] +
         (t3 - t2) * h * slopes[i + 1];
}

// Needs at least two points and strictly rising xs, since each gap is divided by. The slopes keep
// the curve between neighbouring heights, so the road makes no dip or crest that the control
// points lack.
std::vector<float> MonotoneSlopes(const std::vector<float>& xs, const std::vector<float>& ys) {
  const std::size_t n = xs.size();
  std::vector<float> d(n - 1), m(n);
  for (std::size_t i = 0; i + 1 < n; ++i) d[i] = (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]);
  m[0] = d[0];
  m[n - 1] = d[n - 2];
  // At a peak, a valley or the edge of a flat the slope is 0, so the curve turns at the control
  // point itself.
  for (std::size_t i = 1; i + 1 < n; ++i) m[i] = (d[i - 1] * d[i] <= 0) ? 0 : (d[i - 1] + d[i]) / 2;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (d[i] == 0) {
      m[i] = m[i + 1] = 0;
      continue;
    }
    const float a = m[i] / d[i], b = m[i + 1] / d[i], r = a * a + b * b;
    // Limits slopes too steep for their interval. Grades of 5, 1 and 5 give both ends of the
    // middle one a slope of 3, so r is 18, tau about 0.71 and both drop to about 2.12. Slopes only
    // ever shrink here, so this cannot upset the interval before.
    if (r > 9) {
      const float tau = 3 / std::sqrt(r);
      m[i] = tau * a * d[i];
      m[i + 1] = tau * b * d[i];
    }
  }
  return m;
}

// 0 outside [from - ease, to + ease], 1 inside [from, to], smooth between.
float Window(float s, float from, float to, float ease) {
  // With from 100 and ease 10, s = 95 is halfway up the rise and gives 0.5. ease must not be 0.
  if (s < from) return SmoothStep((s - (from - ease)) / ease);
  if (s > to) return 1 - SmoothStep((s - to) / ease);
  return 1;
}

// Where the control points' curve turns harder than a road can (a hairpin drawn through a control
// point comes out a few metres across, and the road's ribbon kinks there), the line is eased out:
// the points of such a stretch are drawn towards their neighbours' middle, a little at a time,
// until no 2.5 m of it turns more than kMaxTurn. The rest of the line is left as it was.
constexpr float kSmoothSpacing = 0.5f;  // metres between the points smoothed
constexpr float kTurnChord = 2.5f;      // metres before and after a point over which its turn is read
// Two such chords on a circle of radius R turn by about 2.5 / R radians; 20 degrees is 0.349, and
// 2.5 / 0.349 is about 7.2 m.
constexpr float kMaxTurn = 20;          // degrees between two chords of 2.5 m: a radius of about 7 m
constexpr int kEaseReach = 16;          // points each side of a sharp one that move with it

// The turn at each point of the line: degrees between the chords to the points kTurnChord
// before and after it along the line (0 where the line is too short for them).
std::vector<float> Turns(const std::vector<Ground>& line) {
  std::vector<float> along(line.size(), 0), turns(line.size(), 0);
  for (std::size_t i = 1; i < line.size(); ++i) along[i] = along[i - 1] + (line[i] - line[i - 1]).Length();
  // Both indices only move forward as i does, so the whole line is read in linear time. back
  // settles on the nearest point at least kTurnChord behind, ahead on the nearest at least that
  // far in front.
  std::size_t back = 0, ahead = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    while (back + 1 < i && along[i] - along[back + 1] >= kTurnChord) ++back;
    while (ahead < line.size() && along[ahead] - along[i] < kTurnChord) ++ahead;
    // Points within kTurnChord of either end keep a turn of 0 and so never count as sharp.
    if (along[i] - along[back] < kTurnChord || ahead >= line.size()) continue;
    const Ground in = (line[i] - line[back]).Normalized(), out = (line[ahead] - line[i]).Normalized();
    turns[i] = std::atan2(std::fabs(Cross(in, out)), Dot(in, out)) * 180.0f / kPi;
  }
  return turns;
}

// The line resampled every kSmoothSpacing metres, its sharpest turns eased out; `marks` (indices
// into the old line) are moved to the new points nearest them.
std::vector<Ground> EaseSharpTurns(const std::vector<Ground>& fine, const std::vector<float>& fineS,
                                   std::vector<std::size_t>& marks) {
  const float length = fineS.back();
  // 10 m gives 21 points exactly 0.5 m apart. At least two points are kept, so dividing by count -
  // 1 is always possible.
  const auto count = static_cast<std::size_t>(std::max(2.0f, std::ceil(length / kSmoothSpacing) + 1));
  std::vector<Ground> line;
  line.reserve(count);
  std::size_t j = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const float s = std::min(length, static_cast<float>(k) * length / static_cast<float>(count - 1));
    while (j + 2 < fineS.size() && fineS[j + 1] < s) ++j;
    // Repeated points make a segment of no length; its start is used then instead of dividing by
    // 0.
    const float span = fineS[j + 1] - fineS[j];
    const float t = span > 0 ? std::clamp((s - fineS[j]) / span, 0.0f, 1.0f) : 0.0f;
    line.push_back(fine[j] + (fine[j + 1] - fine[j]) * t);
  }
  // A mark at 12.3 m of a 100 m line with 201 points becomes lround(24.6) = 25, the point at 12.5
  // m. From here on marks are indices, so they follow their points as the easing moves them.
  for (std::size_t& m : marks)
    m = static_cast<std::size_t>(std::lround(fineS[m] / length * static_cast<float>(count - 1)));

  std::vector<char> moves(count);
  // Stops as soon as nothing is sharp; the cap ends the loop even if some turn is still above the
  // limit.
  for (int round = 0; round < 4000; ++round) {
    const std::vector<float> turns = Turns(line);
    std::fill(moves.begin(), moves.end(), 0);
    bool sharp = false;
    for (std::size_t i = 1; i + 1 < count; ++i) {
      if (turns[i] <= kMaxTurn) continue;
      sharp = true;
      // The first and last points never move, so the route keeps its ends. Comparing before
      // subtracting keeps the unsigned index from wrapping below 0.
      const std::size_t from = i > static_cast<std::size_t>(kEaseReach) + 1 ? i - kEaseReach : 1;
      for (std::size_t k = from; k <= std::min(count - 2, i + kEaseReach); ++k) moves[k] = 1;
    }
    if (!sharp) break;
    // Written to a copy so that each point averages its neighbours' old places, not ones already
    // moved this round. A point 1 m off the line of its neighbours ends 0.5 m off if they stay
    // put.
    std::vector<Ground> eased = line;
    for (std::size_t i = 1; i + 1 < count; ++i)
      if (moves[i]) eased[i] = line[i] * 0.5f + (line[i - 1] + line[i + 1]) * 0.25f;
    line.swap(eased);
  }
  return line;
}

}  // namespace

Route::Route(const LevelDesign& design) {
  BuildCentreLine(design);
  ApplyFeatures(design);
  BuildIndex();
}

void Route::BuildCentreLine(const LevelDesign& design) {
  const auto& cp = design.route;
  const std::size_t n = cp.size();
  // The curve needs a point beyond each end, so the second point is mirrored through the first:
  // (0, 0) and (10, 0) give (-10, 0), and likewise at the far end. This needs at least two control
  // points.
  auto at = [&](std::ptrdiff_t i) -> Ground {
    if (i < 0) return Ground{cp[0].x, cp[0].z} * 2 - Ground{cp[1].x, cp[1].z};
    if (i >= static_cast<std::ptrdiff_t>(n))
      return Ground{cp[n - 1].x, cp[n - 1].z} * 2 - Ground{cp[n - 2].x, cp[n - 2].z};
    return {cp[static_cast<std::size_t>(i)].x, cp[static_cast<std::size_t>(i)].z};
  };

  // A fine polyline first, with the point at which each control point is passed.
  std::vector<Ground> curve{at(0)};
  std::vector<float> curveS{0};
  std::vector<std::size_t> controlAt{0};
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const auto k = static_cast<std::ptrdiff_t>(i);
    const Ground p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    // About four steps a metre of straight distance: 30 m gives 120. Counting from 1 avoids
    // repeating the point that ended the previous stretch.
    const int steps = std::max(4, static_cast<int>((p2 - p1).Length() * 4));
    for (int j = 1; j <= steps; ++j) {
      const Ground q = CatmullRom(p0, p1, p2, p3, static_cast<float>(j) / static_cast<float>(steps));
      curveS.push_back(curveS.back() + (q - curve.back()).Length());
      curve.push_back(q);
    }
    controlAt.push_back(curve.size() - 1);
  }
  // Its hairpins eased out, then measured again.
  const std::vector<Ground> fine = EaseSharpTurns(curve, curveS, controlAt);
  // Easing cuts corners and shortens the line, so the earlier distances no longer hold. Heights
  // and widths are placed by the new ones.
  std::vector<float> fineS{0};
  for (std::size_t i = 1; i < fine.size(); ++i) fineS.push_back(fineS.back() + (fine[i] - fine[i - 1]).Length());
  std::vector<float> controlS;
  for (std::size_t i : controlAt) controlS.push_back(fineS[i]);

  std::vector<float> ys, widths;
  for (const RoutePoint& p : cp) {
    ys.push_back(p.y);
    widths.push_back(p.width);
  }
  const std::vector<float> slopes = MonotoneSlopes(controlS, ys);
  // Meets each control point's width exactly and changes gently near it: between widths 8 and 12
  // the halfway value is 10. Past the ends it holds the end width.
  auto widthAt = [&](float s) {
    const auto it = std::upper_bound(controlS.begin(), controlS.end(), s);
    if (it == controlS.begin()) return widths.front();
    if (it == controlS.end()) return widths.back();
    const std::size_t i = static_cast<std::size_t>(it - controlS.begin()) - 1;
    const float t = SmoothStep((s - controlS[i]) / (controlS[i + 1] - controlS[i]));
    return widths[i] + (widths[i + 1] - widths[i]) * t;
  };

  // Then one sample a metre along it.
  const float length = fineS.back();
  // Rounding up keeps the spacing at 1 m or less: 99.4 m gives 101 samples, 0.994 m apart.
  const int count = std::max(2, static_cast<int>(std::ceil(length)) + 1);
  std::size_t j = 0;
  for (int k = 0; k < count; ++k) {
    const float s = std::min(length, static_cast<float>(k) * length / static_cast<float>(count - 1));
    while (j + 2 < fineS.size() && fineS[j + 1] < s) ++j;
    const float span = fineS[j + 1] - fineS[j];
    const float t = span > 0 ? std::clamp((s - fineS[j]) / span, 0.0f, 1.0f) : 0.0f;
    RouteSample sample;
    sample.position = fine[j] + (fine[j + 1] - fine[j]) * t;
    sample.s = s;
    sample.height = MonotoneAt(controlS, ys, slopes, s);
    sample.halfWidth = widthAt(s) / 2;
    samples_.push_back(sample);
  }
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    // The direction runs from the sample before to the sample after, which evens out small kinks.
    // The two end samples use themselves and their one neighbour.
    const Ground a = samples_[i == 0 ? 0 : i - 1].position;
    const Ground b = samples_[std::min(i + 1, samples_.size() - 1)].position;
    samples_[i].tangent = (b - a).Normalized();
  }
  // Measured on the control points' heights alone, before ApplyFeatures, so ramps, drops and fords
  // do not count towards it.
  for (std::size_t i = 1; i < samples_.size(); ++i) {
    const float run = samples_[i].s - samples_[i - 1].s;
    if (run > 0)
      maxGrade_ = std::max(maxGrade_, std::fabs(samples_[i].height - samples_[i - 1].height) / run);
  }
}

void Route::ApplyFeatures(const LevelDesign& design) {
  // Banks, bumps, ramps and drops first: a ford then sits under a river whose surface
  // lies 1 m below the road as those features left it.
  for (RouteSample& sample : samples_) {
    const float s = sample.s;
    // Features that overlap add up, in height and in banking alike.
    float offset = 0, bank = 0;
    for (const RouteFeature& f : design.features) {
      switch (f.kind) {
        case RouteFeature::Kind::Bank:
          // The angle becomes metres of height per metre across, which SurfaceAt multiplies by the
          // lateral offset. It fades in and out over 10 m outside the stretch.
          bank += std::tan(f.angle * kPi / 180.0f) * Window(s, f.from, f.to, 10);
          break;
        case RouteFeature::Kind::Bumps:
          // Each bump rises from 0 to the full height and back: with height 0.4 and spacing 6, the
          // crest of 0.4 lies 3 m in.
          if (s >= f.from && s <= f.to)
            offset += f.height * 0.5f * (1 - std::cos(2 * kPi * (s - f.from) / f.spacing));
          break;
        case RouteFeature::Kind::Ramp:
          // The factor 1.4 brings the ramp to full height after 1 / 1.4 of its length, about 10 m
          // of 14, and the rest is level. At f.to the offset is gone at once, which leaves a sharp
          // lip to jump from.
          if (s >= f.from && s < f.to) offset += f.height * SmoothStep((s - f.from) / (f.to - f.from) * 1.4f);
          break;
        case RouteFeature::Kind::Drop:
          // A drop is lasting: the route beyond f.to stays lower by the full height.
          if (s >= f.to)
            offset -= f.height;
          else if (s > f.from)
            offset -= f.height * SmoothStep((s - f.from) / (f.to - f.from));
          break;
        case RouteFeature::Kind::Water:
        case RouteFeature::Kind::Cliff: break;
      }
    }
    sample.height += offset;
    sample.bankSlope = bank;
  }

  constexpr float kFordEase = 10;
  std::vector<std::pair<const RouteFeature*, float>> fords;
  for (const RouteFeature& f : design.features) {
    if (f.kind != RouteFeature::Kind::Water) continue;
    // Every river is measured before any ford is carved below, so one crossing does not lower the
    // water of another. The pointers kept in fords refer to the design's own features and are used
    // only within this call.
    const RouteSample c = At((f.from + f.to) / 2);
    RiverCrossing river;
    river.center = c.position;
    river.along = c.tangent;
    river.halfLength = std::max((f.to - f.from) / 2, 2.0f);
    river.span = f.span;
    // With the road at 20 m the water lies at 19 and the bed at 16.5; a depth of 0.5 puts the ford
    // at 18.5.
    river.surface = c.height - 1.0f;
    river.bed = river.surface - 2.5f;
    rivers_.push_back(river);
    fords.push_back({&f, river.surface - f.depth});
  }
  for (RouteSample& sample : samples_) {
    for (const auto& [f, ford] : fords) {
      const float w = Window(sample.s, f->from, f->to, kFordEase);
      // Only ever lowers the road: where it already lies below the ford it is left alone. On the
      // eased approaches w is below 1 and the road goes down just part of the way.
      if (w > 0 && ford < sample.height) sample.height += (ford - sample.height) * w;
    }
  }
}

RouteSample Route::At(float s) const {
  const float f = std::clamp(s, 0.0f, Length());
  // Samples are evenly spaced, so the share of the length gives the index almost directly and the
  // two loops after it only correct rounding. Stopping at the second last sample keeps i + 1
  // valid.
  std::size_t i = std::min(samples_.size() - 2,
                           static_cast<std::size_t>(f / Length() * static_cast<float>(samples_.size() - 1)));
  while (i + 2 < samples_.size() && samples_[i + 1].s < f) ++i;
  while (i > 0 && samples_[i].s > f) --i;
  const RouteSample& a = samples_[i];
  const RouteSample& b = samples_[i + 1];
  const float t = std::clamp((f - a.s) / std::max(1e-6f, b.s - a.s), 0.0f, 1.0f);
  RouteSample out = a;
  out.position = a.position + (b.position - a.position) * t;
  // A blend of two unit vectors is shorter than 1 where the road bends, so it is normalised again.
  out.tangent = (a.tangent + (b.tangent - a.tangent) * t).Normalized();
  out.s = f;
  out.height = a.height + (b.height - a.height) * t;
  out.halfWidth = a.halfWidth + (b.halfWidth - a.halfWidth) * t;
  out.bankSlope = a.bankSlope + (b.bankSlope - a.bankSlope) * t;
  return out;
}

float Route::SurfaceAt(float s, float lateral) const {
  const RouteSample c = At(s);
  // Banking stops at the road's edges: with a slope of 0.1 and a half width of 5, a point 8 m out
  // gets the edge's 0.5 m.
  return c.height + c.bankSlope * std::clamp(lateral, -c.halfWidth, c.halfWidth);
}

RouteProjection Route::ProjectOnSegment(Ground p, std::size_t i) const {
  const RouteSample& a = samples_[i];
  const RouteSample& b = samples_[i + 1];
  const Ground ab = b.position - a.position;
  const float len2 = Dot(ab, ab);
  // Clamped so that the nearest point stays on the segment, even when p lies before its start or
  // past its end.
  const float t = len2 > 0 ? std::clamp(Dot(p - a.position, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const Ground q = a.position + ab * t;
  RouteProjection out;
  out.s = a.s + (b.s - a.s) * t;
  out.distance = (p - q).Length();
  const Ground dir = len2 > 0 ? ab.Normalized() : a.tangent;
  // Signed by side, and measured across the segment only. For a point past the segment's end,
  // distance also holds the overshoot and is larger than the size of lateral.
  out.lateral = -Cross(dir, p - q);
  out.index = i;
  return out;
}

RouteProjection Route::Project(Ground p) const {
  RouteProjection best;
  best.distance = std::numeric_limits<float>::max();
  // Tries every segment, so it finds an answer however far away p is; ProjectNear looks only at
  // the buckets within reach.
  for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
    const RouteProjection r = ProjectOnSegment(p, i);
    if (r.distance < best.distance) best = r;
  }
  return best;
}

void Route::BuildIndex() {
  float minX = samples_[0].position.x, maxX = minX, minZ = samples_[0].position.z, maxZ = minZ;
  for (const RouteSample& s : samples_) {
    minX = std::min(minX, s.position.x);
    maxX = std::max(maxX, s.position.x);
    minZ = std::min(minZ, s.position.z);
    maxZ = std::max(maxZ, s.position.z);
  }
  originX_ = minX;
  originZ_ = minZ;
  bucketsX_ = static_cast<int>((maxX - minX) / bucketSize_) + 1;
  bucketsZ_ = static_cast<int>((maxZ - minZ) / bucketSize_) + 1;
  buckets_.assign(static_cast<std::size_t>(bucketsX_ * bucketsZ_), {});
  // A segment goes into every bucket its bounding box touches, so one crossing a border is found
  // from either side. Offsets from the minimum corner are never negative, so the casts round down.
  for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
    const Ground a = samples_[i].position, b = samples_[i + 1].position;
    const int x0 = static_cast<int>((std::min(a.x, b.x) - originX_) / bucketSize_);
    const int x1 = static_cast<int>((std::max(a.x, b.x) - originX_) / bucketSize_);
    const int z0 = static_cast<int>((std::min(a.z, b.z) - originZ_) / bucketSize_);
    const int z1 = static_cast<int>((std::max(a.z, b.z) - originZ_) / bucketSize_);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        buckets_[static_cast<std::size_t>(z * bucketsX_ + x)].push_back(static_cast<std::uint32_t>(i));
  }
}

bool Route::ProjectNear(Ground p, float reach, RouteProjection& out) const {
  const int x0 = std::max(0, static_cast<int>(std::floor((p.x - reach - originX_) / bucketSize_)));
  const int x1 =
      std::min(bucketsX_ - 1, static_cast<int>(std::floor((p.x + reach - originX_) / bucketSize_)));
  const int z0 = std::max(0, static_cast<int>(std::floor((p.z - reach - originZ_) / bucketSize_)));
  const int z1 =
      std::min(bucketsZ_ - 1, static_cast<int>(std::floor((p.z + reach - originZ_) / bucketSize_)));
  bool found = false;
  // Starting from reach makes the limit part of the search: a segment exactly that far still
  // counts. When nothing is found, out holds reach as its distance and its other fields are
  // untouched.
  out.distance = reach;
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x)
      for (std::uint32_t i : buckets_[static_cast<std::size_t>(z * bucketsX_ + x)]) {
        // A segment listed in several buckets is tested again, which costs time but gives the same
        // projection.
        const RouteProjection r = ProjectOnSegment(p, i);
        if (r.distance <= out.distance) {
          out = r;
          found = true;
        }
      }
  return found;
}

}  // namespace leveltool
