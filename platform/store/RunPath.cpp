/*
 * Packs a recorded run into a compact byte string, reads it back, and finds the vehicle's place
 * between two samples. Put and Take copy raw values in the machine's own byte order, so encoder
 * and decoder must handle the fields in the same sequence. Take checks no bounds; the decoders
 * therefore verify the length before they read values. At relies on Slerp for the rotation.
 */
#include "platform/store/RunPath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr char kMagic[4] = {'R', 'U', 'N', '1'};
constexpr std::size_t kHeaderSize = sizeof kMagic + sizeof(float) + sizeof(std::uint32_t);
// Fields are written one by one, so struct padding never enters the size: 12 + 8 = 20 bytes. With
// the 12-byte header, 481 samples take 9632 bytes.
constexpr std::size_t kSampleSize = 3 * sizeof(float) + 4 * sizeof(std::int16_t);

template <typename T>
void Put(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

template <typename T>
T Take(const char*& in) {
  T value;
  // The bytes may be unaligned for T, so they are copied rather than read through a cast pointer.
  std::memcpy(&value, in, sizeof(T));
  in += sizeof(T);
  return value;
}

std::int16_t ToFraction(float v) {
  // Clamping keeps a component that rounding pushed just past 1 from overflowing 16 bits. For
  // example, 0.5 becomes 16384 and -1 becomes -32767.
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}
float FromFraction(std::int16_t v) { return static_cast<float>(v) / 32767.0f; }

}  // namespace

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  Quaternion to = b;
  if (dot < 0) {  // the short way round
    dot = -dot;
    // A quaternion and its negation are the same rotation, so flipping b changes only the
    // direction of travel.
    to = {-b.x, -b.y, -b.z, -b.w};
  }
  float wa = 1 - t, wb = t;
  // For nearly equal rotations the sine approaches zero and dot may round above 1, where acos
  // gives NaN. The linear weights are kept there, and the final normalization restores unit
  // length.
  if (dot < 0.9995f) {
    const float angle = std::acos(dot);
    const float s = std::sin(angle);
    wa = std::sin((1 - t) * angle) / s;
    wb = std::sin(t * angle) / s;
  }
  return Quaternion{a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb, a.w * wa + to.w * wb}
      .Normalized();
}

std::optional<RunSample> RunPath::At(float seconds) const {
  // Written as a negation so that a NaN interval is refused too.
  if (samples.empty() || !(interval > 0)) return std::nullopt;
  const float index = std::max(0.0f, seconds / interval);
  // With an interval of 0.25, 0.6 seconds gives index 2.4: samples 2 and 3, blended at t = 0.4.
  const auto below = static_cast<std::size_t>(index);
  if (below + 1 >= samples.size()) return samples.back();
  const float t = index - static_cast<float>(below);
  const RunSample& a = samples[below];
  const RunSample& b = samples[below + 1];
  return RunSample{a.position + (b.position - a.position) * t, Slerp(a.rotation, b.rotation, t)};
}

std::string RunPath::Encode() const {
  std::string out(kMagic, sizeof kMagic);
  out.reserve(kHeaderSize + samples.size() * kSampleSize);
  Put(out, interval);
  Put(out, static_cast<std::uint32_t>(samples.size()));
  for (const auto& s : samples) {
    Put(out, s.position.x);
    Put(out, s.position.y);
    Put(out, s.position.z);
    const Quaternion q = s.rotation.Normalized();
    for (float c : {q.x, q.y, q.z, q.w}) Put(out, ToFraction(c));
  }
  return out;
}

std::optional<RunPath> RunPath::Decode(const std::string& bytes) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return std::nullopt;
  const char* in = bytes.data() + sizeof kMagic;
  RunPath path;
  path.interval = Take<float>(in);
  const auto count = Take<std::uint32_t>(in);
  if (!(path.interval > 0) || !std::isfinite(path.interval)) return std::nullopt;
  // The exact match refuses both truncated and surplus bytes, and comes before the resize so that
  // a wrong count cannot cause a huge allocation.
  if (bytes.size() != kHeaderSize + static_cast<std::size_t>(count) * kSampleSize) return std::nullopt;
  path.samples.resize(count);
  for (auto& s : path.samples) {
    s.position.x = Take<float>(in);
    s.position.y = Take<float>(in);
    s.position.z = Take<float>(in);
    s.rotation.x = FromFraction(Take<std::int16_t>(in));
    s.rotation.y = FromFraction(Take<std::int16_t>(in));
    s.rotation.z = FromFraction(Take<std::int16_t>(in));
    s.rotation.w = FromFraction(Take<std::int16_t>(in));
    // Rounding to 16 bits leaves the length slightly off 1.
    s.rotation = s.rotation.Normalized();
  }
  return path;
}

std::string EncodeCheckpointTimes(const std::vector<float>& times) {
  std::string out;
  out.reserve(times.size() * sizeof(float));
  for (float t : times) Put(out, t);
  return out;
}

std::optional<std::vector<float>> DecodeCheckpointTimes(const std::string& bytes) {
  if (bytes.size() % sizeof(float) != 0) return std::nullopt;
  std::vector<float> times(bytes.size() / sizeof(float));
  const char* in = bytes.data();
  float last = 0;
  for (float& t : times) {
    t = Take<float>(in);
    // Equal neighbours pass: 3.5, 3.5 is accepted, 3.5, 3.4 is not.
    if (!std::isfinite(t) || t < last) return std::nullopt;
    last = t;
  }
  return times;
}

}  // namespace engine
