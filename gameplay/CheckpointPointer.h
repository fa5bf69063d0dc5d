#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gameplay/RouteProgress.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// Shows the player the way on the HUD. `arrow` points, as the camera draws it, towards a place
// on the level's route a little way ahead of the vehicle's nearest point on it: `nearAhead` metres
// at a standstill, `aheadPerSpeed` seconds of the vehicle's speed further, at most `farAhead`,
// and never past the next goal (the active checkpoint, then the finish zone): with the goal within
// that reach it points at the goal, and so it does from as far as `straightReach` metres along
// when the road runs to the goal straight from the vehicle's nearest point on it, never more than
// `straightWithin` metres off the line between them (a gate in sight at the end of the road is
// pointed at, not the road's gentle swing on the way). So it leads along the road, round its
// bends, rather than across whatever lies between the vehicle and the next checkpoint.
// `distanceText` reads how far along the route the next goal is ("240 m"), and never less than
// its distance as the crow flies, so a checkpoint missed beside the vehicle reads how far off it
// lies and the arrow turns back to it. In a level without a route the arrow points at the goal itself and the distance is the
// distance to it on the ground. Arrow and distance sit on `pill`, which shows while there is a
// goal and the vehicle is in play.
//
// The arrow's image takes its frames from the sprite sheet it is given: `frameCount` frames of
// equal size, `sheetColumns` a row, frame k turned k * 360 / frameCount degrees clockwise from
// pointing up, frame 0 top left.
class CheckpointPointer : public engine::Component {
 public:
  engine::ObjectRef pill;
  engine::Ref<engine::Image> arrow;
  engine::Ref<engine::Text> distanceText;
  int frameCount = 72;
  int sheetColumns = 12;
  float nearAhead = 30;
  float farAhead = 60;
  float aheadPerSpeed = 1.5f;
  float straightReach = 150;
  float straightWithin = 4;

  static void Describe(engine::TypeBuilder<CheckpointPointer>& t);
  void Start() override;
  void Update() override;

  // While it shows: the compass bearing of the place pointed at from the vehicle (degrees
  // clockwise from +z, in 0..360), the same relative to the camera's view (-180..180, + to the
  // right), the way the line to it runs on the screen (degrees clockwise from up, -180..180; the
  // bearing relative to the view when the camera cannot see both ends), the goal's distance in
  // metres, and the place pointed at.
  std::optional<float> bearing() const { return bearing_; }
  std::optional<float> onScreen() const { return onScreen_; }
  std::optional<float> drawn() const { return drawn_; }
  std::optional<float> distance() const { return distance_; }
  std::optional<engine::Vector3> target() const { return target_; }
  // The route and where the vehicle was read on it at the last update.
  const RouteProgress& progress() const { return progress_; }
  // The frame the arrow shows and the turn it is drawn with (degrees clockwise from up): drawn()
  // to the nearest frame.
  int frame() const { return frame_; }
  float frameAngle() const { return frame_ * 360.0f / static_cast<float>(frameCount); }
  // The object pointed at; null while hidden.
  const engine::GameObject* goal() const { return goal_.Get(); }

  // "240 m": whole metres.
  static std::string DistanceText(float metres);

 private:
  void Hide();
  float ViewHeading(const engine::GameObject& vehicle) const;

  float Ahead(const engine::GameObject& vehicle) const;
  std::optional<float> DrawnAngle(engine::Vector3 from, engine::Vector3 to) const;

  RouteProgress progress_;
  std::vector<engine::SpritePtr> frames_;
  std::optional<float> bearing_;
  std::optional<float> onScreen_;
  std::optional<float> drawn_;
  std::optional<float> distance_;
  std::optional<engine::Vector3> target_;
  int frame_ = 0;
  engine::ObjectRef goal_;
};
