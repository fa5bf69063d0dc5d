/*
 * Takes small in-memory textures through encoding, decoding, saving and sprite creation, and
 * checks what each of these refuses. The encoder tests never touch the disk, while the PngFiles
 * tests save into a temporary folder and read back from it. Most refusals are checked by searching
 * the error text for a telling fragment, so rewording those messages can break tests here.
 */
#include "platform/image/PngEncoder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/image/PngDecoder.h"
#include "platform/image/SpriteFactory.h"
#include "tests/support/Refusal.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Texture;

Texture Solid(int width, int height, std::uint8_t value) {
  Texture t;
  t.width = width;
  t.height = height;
  // Four bytes a pixel, all set to the same value. The cast makes the product a size_t from the
  // first factor on, not an int.
  t.pixels.assign(std::size_t(width) * height * 4, value);
  return t;
}

class TempDir : public ::testing::Test {
 protected:
  // Must stay above dir_: members are initialised in declaration order, and dir_ reads this one.
  TempFolder folder_{"png"};
  const fs::path dir_ = folder_.Path();
};

TEST(PngEncoder, RefusesTexturesThatDoNotHoldTheirPixels) {
  std::string error;
  error = Refusal(engine::EncodePng(Texture{}));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;

  Texture shortBuffer = Solid(4, 4, 1);
  // 4 x 4 pixels of 4 bytes need 64 bytes; only 10 are left, and the message has to name the 64.
  shortBuffer.pixels.resize(10);
  error = Refusal(engine::EncodePng(shortBuffer));
  EXPECT_NE(error.find("expected 64"), std::string::npos) << error;

  // One above 9, the highest level the round trip below uses.
  error = Refusal(engine::EncodePng(Solid(2, 2, 0), {.compressionLevel = 10}));
  EXPECT_NE(error.find("compression level"), std::string::npos) << error;
}

TEST(PngEncoder, EveryCompressionLevelDecodesToTheSamePixels) {
  Texture t = Solid(7, 5, 3);
  // Wraps at 256, so byte 37 holds 259 - 256 = 3. All 140 bytes still differ, so a swapped channel
  // or shifted row can't go unnoticed.
  for (std::size_t i = 0; i < t.pixels.size(); ++i) t.pixels[i] = std::uint8_t(i * 7);
  for (int level : {0, 1, 6, 9}) {
    SCOPED_TRACE(level);
    const auto bytes = engine::EncodePng(t, {.compressionLevel = level});
    ASSERT_TRUE(bytes);
    const auto decoded = engine::DecodePng(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, t.pixels);
  }
}

using PngFiles = TempDir;

TEST_F(PngFiles, SavedFileLoadsBackAsAWholeSprite) {
  Texture t = Solid(6, 4, 0);
  t.pixels[0] = 255;  // top-left pixel red channel
  const fs::path file = dir_ / "car.png";
  // Comparing the text instead of the bool makes a failed save print its reason.
  ASSERT_EQ(engine::SavePngFile(t, file).error(), "");
  EXPECT_FALSE(fs::exists(dir_ / "car.png.part"));

  const auto loaded = engine::LoadSpriteFile(file);
  ASSERT_TRUE(loaded) << loaded.error();
  const engine::SpritePtr sprite = *loaded;
  // The sprite is named after the file without its extension.
  EXPECT_EQ(sprite->name, "car");
  EXPECT_EQ(sprite->texture->width, 6);
  EXPECT_EQ(sprite->texture->height, 4);
  EXPECT_EQ(sprite->texture->pixels, t.pixels);
  EXPECT_EQ(sprite->rect.width, 6);
  EXPECT_EQ(sprite->rect.height, 4);
  EXPECT_EQ(sprite->pivotX, 0.5f);
  EXPECT_EQ(sprite->pixelsPerUnit, 100.0f);
}

TEST_F(PngFiles, FailedSaveKeepsTheOldFile) {
  const fs::path file = dir_ / "shot.png";
  ASSERT_TRUE(engine::SavePngFile(Solid(2, 2, 9), file));
  const auto before = fs::file_size(file);
  std::string error;
  error = Refusal(engine::SavePngFile(Texture{}, file));
  EXPECT_EQ(fs::file_size(file), before);
  // The parent folder doesn't exist, and saving must report that instead of creating it.
  error = Refusal(engine::SavePngFile(Solid(2, 2, 9), dir_ / "missing" / "shot.png"));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(PngFiles, UnreadableOrBrokenFilesNameTheFile) {
  std::string error;
  error = Refusal(engine::LoadSpriteFile(dir_ / "nope.png"));
  EXPECT_NE(error.find("nope.png"), std::string::npos) << error;

  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // load.
  std::ofstream(dir_ / "text.png") << "not an image";
  error = Refusal(engine::LoadSpriteFile(dir_ / "text.png"));
  EXPECT_NE(error.find("text.png: not a decodable PNG"), std::string::npos) << error;

  error = Refusal(engine::LoadSpriteFile(dir_));  // a directory
}

TEST(SpriteFactory, RectMustLieInsideTheTexture) {
  auto texture = std::make_shared<const Texture>(Solid(10, 8, 0));
  // Touches the far edges exactly, 2 + 8 = 10 and 1 + 7 = 8, which still counts as inside.
  const auto made = engine::CreateSprite(texture, {2, 1, 8, 7}, {0.25f, 1}, 50);
  ASSERT_TRUE(made) << made.error();
  const engine::SpritePtr sprite = *made;
  std::string error;
  EXPECT_EQ(sprite->pivotX, 0.25f);
  EXPECT_EQ(sprite->pivotY, 1.0f);
  EXPECT_EQ(sprite->pixelsPerUnit, 50.0f);

  // In turn: 3 + 8 passes the width of 10, 9 passes the height of 8, a negative x, a negative
  // width, and a NaN, which makes ordered comparisons false and so slips past a plain "too large"
  // test.
  const engine::Rect outside[] = {{3, 0, 8, 8}, {0, 0, 10, 9}, {-1, 0, 2, 2}, {0, 0, -1, 2}, {0, 0, NAN, 1}};
  for (const auto& rect : outside) {
    error = Refusal(engine::CreateSprite(texture, rect, {0.5f, 0.5f}, 100));
    EXPECT_NE(error.find("not inside"), std::string::npos) << error;
  }
  error = Refusal(engine::CreateSprite(texture, {0, 0, 1, 1}, {0.5f, 0.5f}, 0));
  error = Refusal(engine::CreateSprite(nullptr, {}, {0.5f, 0.5f}, 100));
}

TEST(SpriteFactory, AnUndecodableImageStillMakesAnEmptyWholeSprite) {
  const std::vector<std::uint8_t> junk = {1, 2, 3};
  // LoadPng hands back a texture even for junk, here one of size 0 x 0.
  auto texture = std::make_shared<const Texture>(engine::LoadPng(junk));
  const auto sprite = engine::CreateWholeSprite(texture);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->rect.width, 0);
  EXPECT_EQ(sprite->rect.height, 0);
  EXPECT_EQ(sprite->texture, texture);
}

}  // namespace
