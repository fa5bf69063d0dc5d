#pragma once
// Where a scene's controls lie on a screen, as the game lays them out: for tests that click them
// in the real program's window.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"

namespace program_test {

struct Point {
  int x = 0, y = 0;
};

// The centres of the controls at `paths` ("Canvas/Garage/2/Buy", shown or not) in screen pixels
// (origin top left) on a screen of `width` x `height`; empty when the scene does not load or a
// path names nothing. The scene's types must be registered.
inline std::vector<Point> CentresOf(const std::filesystem::path& assets, const std::string& scene,
                                    const std::vector<std::string>& paths, int width, int height) {
  engine::Engine eng;
  engine::SetUpEngine(eng);
  engine::SceneManager::SetAssetsFolder(assets);
  engine::Canvas::SetScreenSize(width, height);
  std::vector<Point> out;
  if (!engine::SceneManager::LoadSceneNow(scene)) return out;
  for (const std::string& path : paths) {
    engine::GameObject* object = nullptr;
    for (engine::GameObject* root : eng.ActiveScene()->roots())
      if (path.starts_with(root->name + "/")) object = root->FindChild(path.substr(root->name.size() + 1));
    if (!object) return {};
    auto* layout = object->GetComponent<engine::RectLayout>();
    engine::Rect r = layout->WorldRect();
    const float pixelsPerUnit = static_cast<float>(height) / layout->canvas()->height();
    out.push_back({static_cast<int>(std::lround((r.x + r.width / 2) * pixelsPerUnit)),
                   static_cast<int>(std::lround(height - (r.y + r.height / 2) * pixelsPerUnit))});
  }
  return out;
}

}  // namespace program_test
