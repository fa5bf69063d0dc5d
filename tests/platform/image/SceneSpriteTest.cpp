/*
 * Loads scenes from JSON files on disk and checks that an Image component's sprite path becomes a
 * loaded texture, or that the whole load fails. SetUp builds an assets folder with one 3 x 2 PNG;
 * each test then writes scene S and loads it by name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/image/ImageAssets.h"
#include "platform/image/PngEncoder.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiTypes.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SceneSpriteTest : public ::testing::Test {
 protected:
  // The types and loaders are registered before any scene loads, because the JSON names its
  // component and sprite only by strings.
  void SetUp() override {
    RegisterUiTypes();
    RegisterImageAssetLoaders();
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "sprites");
    SceneManager::SetAssetsFolder(dir);
    Texture t;
    t.width = 3;
    t.height = 2;
    t.pixels.assign(3 * 2 * 4, 200);
    ASSERT_EQ(SavePngFile(t, dir / "sprites" / "car.png").error(), "");
  }
  // The path goes into the JSON unescaped, so it must not hold quotes or backslashes.
  void WriteScene(const std::string& sprite) {
    std::ofstream(dir / "scenes" / "S.json")
        << R"({"objects": [{"name": "Car", "components": [{"type": "Image", "sprite": ")" << sprite
        << R"("}]}]})";
  }
  TempFolder folder{"sprites"};
  const fs::path dir = folder.Path();
  Engine engine;
};

TEST_F(SceneSpriteTest, ASpriteFieldLoadsItsPng) {
  WriteScene("sprites/car.png");
  ASSERT_EQ(SceneManager::LoadSceneNow("S").error(), "");
  auto* image = GameObject::Find("Car")->GetComponent<Image>();
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->texture->width, 3);
  EXPECT_EQ(image->sprite->texture->height, 2);
}

TEST_F(SceneSpriteTest, AMissingOrOutsidePngRefusesTheScene) {
  // The first path stays in the assets folder but has no file; the second climbs out of it.
  for (const char* path : {"sprites/none.png", "../outside.png"}) {
    WriteScene(path);
    const Status loaded = SceneManager::LoadSceneNow("S");
    ASSERT_FALSE(loaded) << path;
    EXPECT_NE(loaded.error().find("object Car, component Image, field sprite:"), std::string::npos) << loaded.error();
  }
}

}  // namespace
}  // namespace engine
