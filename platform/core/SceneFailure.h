#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A scene that cannot be played as written: a scene file that does not load, or a media file it
// needs (heightmap, model, texture, font, sound) that cannot be read, also when that file is read
// only as its object becomes active. The reader reports it here (the report is also logged as an
// error); the program's runner takes it once a frame and ends the scene (headless: exit 1 with
// the message; in the window: the player is told and taken back to the menu).
void ReportSceneFailure(std::string_view message);
// The same for a failure its reader has logged already.
void RecordSceneFailure(std::string_view message);
// The same for a scene whose load failed (`scene` names it): the scene playing, if any, is left as
// it was.
void RecordSceneLoadFailure(std::string_view scene, std::string_view message);
// The first failure reported since the last take, if any; later ones of the same frame are in
// the log only.
std::optional<std::string> TakeSceneFailure();
// The same, with the scene whose load failed (empty when the failure is the playing scene's).
struct SceneFailureReport {
  std::string message;
  std::string failedLoad;
};
std::optional<SceneFailureReport> TakeSceneFailureReport();

}  // namespace engine
