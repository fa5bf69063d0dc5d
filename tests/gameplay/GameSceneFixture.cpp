/*
 * Gives each test a new engine stepping at a fixed 1/60 second, and loads the Game scene into it,
 * either as authored or as an edited copy written to a scratch folder. Component types are
 * registered before any scene names them, and choices must be stored before the load. Lookups go
 * by object path through the active scene.
 */
#include "GameSceneFixture.h"

#include <fstream>

#include "gameplay/GameplayTypes.h"
#include "menu/PrefsKeys.h"
#include "platform/core/GameObject.h"
#include "platform/audio/AudioTypes.h"
#include "platform/image/ImageAssets.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/vehicle/DriveControls.h"
#include "platform/vehicle/VehicleTypes.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiTypes.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets";

}  // namespace

// GoogleTest runs this once per suite, and suites derived from this fixture inherit it, so the
// registrations may run more than once in a process.
void GameSceneTest::SetUpTestSuite() {
  engine::RegisterImageAssetLoaders();
  engine::RegisterUiTypes();
  engine::RegisterAudioTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  engine::RegisterVehicleTypes();
  RegisterGameplayTypes();
}

void GameSceneTest::SetUp() {
  engine::SceneManager::SetAssetsFolder(kAssets);
  engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>(1.0 / 60));
  engine::SetUpEngine(*engine_);
}

void GameSceneTest::TearDown() {
  // The engine and its scene go first; the scratch folder is removed last, once the assets folder
  // is set again.
  engine_.reset();
  engine::SceneManager::SetAssetsFolder(kAssets);
  tempFolder_.reset();
}

const std::filesystem::path& GameSceneTest::TempDir() {
  if (!tempFolder_) tempFolder_.emplace("gameplay");
  return tempFolder_->Path();
}

void GameSceneTest::StoreChoice(std::optional<int> vehicle, std::optional<int> level) {
  if (vehicle) store_.Store().SetInt(PrefsKeys::Vehicles, *vehicle);
  if (level) store_.Store().SetInt(PrefsKeys::Level, *level);
}

void GameSceneTest::LoadGame() {
  const auto loaded = engine::SceneManager::LoadSceneNow("Game");
  // A failed ASSERT leaves only this function; the calling test carries on.
  ASSERT_TRUE(loaded) << loaded.error();
}

void GameSceneTest::LoadEditedGame(const std::function<void(nlohmann::json&)>& edit) {
  // A copy, so edits never reach the shared document and expected values still come from the
  // authored scene.
  nlohmann::json document = SceneDocument();
  edit(document);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // load reads it.
  std::ofstream(TempDir() / "Game.json") << document.dump(1);
  engine::SceneManager::SetScenesFolder(TempDir());
  LoadGame();
}

void GameSceneTest::WriteScene(const std::string& name, const nlohmann::json& document) {
  std::ofstream(TempDir() / (name + ".json")) << document.dump(1);
}

const nlohmann::json& GameSceneTest::SceneDocument() {
  // Parsed on the first call and then shared by all tests in the process.
  static const nlohmann::json document =
      nlohmann::json::parse(std::ifstream(kAssets / "scenes" / "Game.json"));
  return document;
}

// The reference points into the caller's document, so edits through it change that document.
nlohmann::json& GameSceneTest::ControllerData(nlohmann::json& document) {
  for (auto& object : document["objects"])
    if (object["name"] == "GameManager")
      for (auto& component : object["components"])
        if (component["type"] == "GameManager") return component;
  throw std::runtime_error("the scene has no GameManager");  // a broken fixture, not a game path
}

engine::GameObject* GameSceneTest::Object(const std::string& path) const {
  // "Canvas/GamePlayPanel/Timer" looks for the root "Canvas", then its child path
  // "GamePlayPanel/Timer". Without a slash the whole path is the root's name. The first root that
  // matches decides the result.
  const size_t slash = path.find('/');
  for (engine::GameObject* root : engine_->ActiveScene()->roots())
    if (root->name == path.substr(0, slash))
      return slash == std::string::npos ? root : root->FindChild(path.substr(slash + 1));
  return nullptr;
}

Timer* GameSceneTest::CountDown() const {
  engine::GameObject* timer = Object("Canvas/GamePlayPanel/Timer");
  return timer ? timer->GetComponent<Timer>() : nullptr;
}
