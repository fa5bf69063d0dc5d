// The whole house-ad feed decode, as the manager does it in the frame the feed arrives
// (items, decimal bytes, store-id decryption, PNG decoding, sprites), next to libspng
// alone decoding the same PNGs from memory. The feed carries 1 MiB of PNG in 8 images.
#include <benchmark/benchmark.h>
#include <spng.h>

#include <memory>
#include <random>

#include "houseads/FeedDecoder.h"
#include "houseads/NewAd.h"
#include "houseads/NewCrypt.h"
#include "platform/core/Engine.h"
#include "platform/crypto/BuildPassPhrase.h"
#include "platform/image/PngEncoder.h"
#include "platform/setup/EngineSetUp.h"
#include "tools/FeedTextEncoding.h"
#include "tools/FeedWriting.h"

namespace {

constexpr int kImages = 8;
constexpr size_t kTargetPngBytes = (size_t{1} << 20) / kImages;

// A promo-card-like image: smooth gradients with grain, sized so that its PNG is about
// kTargetPngBytes.
std::vector<std::uint8_t> PromoPng(int index) {
  std::mt19937 random(static_cast<unsigned>(index));
  std::vector<std::uint8_t> png;
  for (int side = 256;; side += 16) {
    engine::Texture t;
    t.width = t.height = side;
    t.pixels.resize(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        std::uint8_t* p = &t.pixels[(size_t(y) * side + x) * 4];
        const int grain = static_cast<int>(random() % 24);
        p[0] = static_cast<std::uint8_t>((x * 255 / side + grain + index * 30) & 255);
        p[1] = static_cast<std::uint8_t>((y * 255 / side + grain) & 255);
        p[2] = static_cast<std::uint8_t>(((x + y) * 127 / side + index * 17) & 255);
        p[3] = 255;
      }
    png = *engine::EncodePng(t);
    if (png.size() >= kTargetPngBytes) return png;
  }
}

struct Fixture {
  std::vector<std::vector<std::uint8_t>> pngs;
  std::string feed;
  size_t pngBytes = 0;
  Fixture() {
    std::vector<std::string> items;
    const char* kinds[] = {"#FS", "#BN", "#IC", "#IC"};
    for (int i = 0; i < kImages; ++i) {
      pngs.push_back(PromoPng(i));
      pngBytes += pngs.back().size();
      const auto id =
          feedtool::EncodeFeedText("com.offroad.promo" + std::to_string(i), engine::BuildPassPhrase(), true);
      items.push_back(feedtool::WriteFeedItem(kinds[i % 4], pngs.back(), *id));
    }
    feed = feedtool::WriteFeed(items);
  }
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

void BM_WholeFeedDecode(benchmark::State& state) {
  Fixture& data = Data();
  engine::Engine eng(std::make_unique<engine::FixedStepClock>(1.0 / 60));
  engine::SetUpEngine(eng);
  engine::GameObject* o = engine::GameObject::Create("HouseAds");
  o->SetActive(false);  // no fetch: the bench hands the manager its text
  NewAd* manager = o->AddComponent<NewAd>();
  const std::string body = FeedDecoder::ReadBody(data.feed);  // as the fetch hands it over
  for (auto _ : state) {
    manager->AdObjects.clear();
    manager->DecryptAndProceed(body);
    benchmark::DoNotOptimize(manager->AdObjects.data());
  }
  state.counters["feed_MiB"] = double(data.feed.size()) / (1 << 20);
  state.counters["png_MiB"] = double(data.pngBytes) / (1 << 20);
}
BENCHMARK(BM_WholeFeedDecode)->Unit(benchmark::kMillisecond);

// The text part alone: items, tags and decimal bytes, without decryption or PNG decoding.
void BM_FeedTextOnly(benchmark::State& state) {
  Fixture& data = Data();
  const std::string_view text = std::string_view(data.feed).substr(8);
  for (auto _ : state) {
    DecodedFeed feed = FeedDecoder::Decode(text);
    benchmark::DoNotOptimize(feed.items.data());
  }
}
BENCHMARK(BM_FeedTextOnly)->Unit(benchmark::kMillisecond);

// The decimal bytes of the eight images alone.
void BM_ImageBytesOnly(benchmark::State& state) {
  Fixture& data = Data();
  std::vector<std::string_view> images;
  for (std::string_view item : FeedDecoder::SplitItems(std::string_view(data.feed).substr(8))) {
    std::string_view bits;
    FeedDecoder::FindBetween(item, "[{bits}]", "[{/bits}]", bits);
    images.push_back(bits);
  }
  std::string why;
  for (auto _ : state)
    for (std::string_view bits : images) benchmark::DoNotOptimize(FeedDecoder::ParseImageBytes(bits, why));
}
BENCHMARK(BM_ImageBytesOnly)->Unit(benchmark::kMillisecond);

// One store id: PBKDF2 (1000 rounds) and Rijndael-256, the part no format change can avoid.
void BM_StoreIdDecrypt(benchmark::State& state) {
  const auto id = feedtool::EncodeFeedText("com.offroad.promo", engine::BuildPassPhrase(), true);
  for (auto _ : state) benchmark::DoNotOptimize(NewCrypt::Decrypt(*id));
}
BENCHMARK(BM_StoreIdDecrypt)->Unit(benchmark::kMillisecond);

void BM_LibspngAlone(benchmark::State& state) {
  Fixture& data = Data();
  for (auto _ : state) {
    for (const auto& png : data.pngs) {
      spng_ctx* ctx = spng_ctx_new(0);
      spng_set_png_buffer(ctx, png.data(), png.size());
      size_t size = 0;
      spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
      std::vector<std::uint8_t> pixels(size);
      spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
      benchmark::DoNotOptimize(pixels.data());
      spng_ctx_free(ctx);
    }
  }
  state.counters["png_MiB"] = double(data.pngBytes) / (1 << 20);
}
BENCHMARK(BM_LibspngAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
