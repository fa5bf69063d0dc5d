#include "app/GameSession.h"

#include <filesystem>

#include "app/AdsRuntime.h"
#include "app/AdsView.h"
#include "app/FirstScene.h"
#include "app/PlayerData.h"
#include "build_settings.h"
#include "menu/RenderQualitySetting.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFailure.h"
#include "platform/net/HttpClient.h"
#include "platform/render/RenderScale.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/PlayerStore.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/ui/Canvas.h"
#include "platform/window/GameWindow.h"

GameSession::StoreCloser::~StoreCloser() { engine::SetPlayerStore(nullptr); }
GameSession::LogCloser::~LogCloser() { engine::Debug::CloseLogFile(); }

namespace {

// The log file lives beside the store, in the player's data folder, so that a player asked for
// it finds both in one place. Opened before the store, so that what the store says is in it.
void OpenLog(const CommandLine& cl) {
  std::optional<std::filesystem::path> asked;
  if (cl.dataDir) asked = *cl.dataDir;
  const auto folder = engine::PlayerDataDirectory(asked);
  if (!folder) return;
  std::error_code ignored;
  std::filesystem::create_directories(*folder, ignored);
  const std::string first = std::string("offroad ") + build_settings::kVersion + (cl.headless ? " headless" : "") +
                            ", scene " + (cl.scene.empty() ? kFirstScene : cl.scene);
  if (const engine::Status opened = engine::Debug::OpenLogFile(*folder / kLogFileName, first); !opened)
    engine::Debug::LogWarning(opened.error());
}

}  // namespace

engine::Result<std::unique_ptr<GameSession>> GameSession::Start(const CommandLine& cl,
                                                                std::unique_ptr<engine::Clock> clock,
                                                                engine::GameWindow* window) {
  std::unique_ptr<GameSession> s(new GameSession());
  OpenLog(cl);
  // The store opens before the first scene loads: the level scene reads it as it is created.
  OpenPlayerData(cl.dataDir);
  engine::Result<std::unique_ptr<AdsRuntime>> ads = AdsRuntime::Load();
  if (!ads) return engine::Fail(ads.error());
  s->ads_ = std::move(*ads);
  // The trusted certificates load once here, not inside the first HTTPS fetch's frame.
  engine::Http().Warm();
  s->engine_ = std::make_unique<engine::Engine>(std::move(clock));
  engine::ProgramSubsystems program{.adsSdk = s->ads_->SdkClock(*s->engine_), .storeCommit = PlayerDataCommit()};
  if (window) program.draw = engine::Subsystem{.run = [window] { window->DrawFrame(); }};
  engine::SetUpEngine(*s->engine_, std::move(program));
  s->ads_->AttachTo(*s->engine_);
  s->adsView_ = std::make_unique<AdsView>(s->ads_->sdk());
  s->adsView_->AttachTo(*s->engine_);
  engine::Canvas::SetScreenSize(cl.width, cl.height);
  RenderQualitySetting::Apply(cl.phone ? 2400 : cl.width, cl.phone ? 1080 : cl.height);
  s->scene_ = cl.scene.empty() ? kFirstScene : cl.scene;
  if (const engine::Status loaded = engine::SceneManager::LoadSceneNow(s->scene_); !loaded)
    return engine::Fail(loaded.error());
  // A file the scene read as it woke (a heightmap, a model) fails it as its own file would.
  if (auto failure = engine::TakeSceneFailure()) return engine::Fail(*failure);
  return s;
}

// The picture setting is the run's: whatever draws after it starts from full scale again.
GameSession::~GameSession() { engine::SetWorldRenderScale(1); }
