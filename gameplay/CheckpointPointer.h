#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gameplay/RouteGoal.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// Shows the player the way on the HUD: `arrow` turns to point at the route's next goal (the
// active checkpoint, then the finish zone) as seen from the camera, straight up when the goal is
// dead ahead, and `distanceText` reads how far away along the ground it is ("240 m"). Arrow and
// distance sit on `pill`, which shows while there is a goal and the vehicle is in play.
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

  static void Describe(engine::TypeBuilder<CheckpointPointer>& t);
  void Start() override;
  void Update() override;

  // While it shows: the compass bearing of the goal from the vehicle (degrees clockwise from +z,
  // in 0..360), the same relative to the camera's view (-180..180, + to the right), and the
  // goal's distance along the ground in metres.
  std::optional<float> bearing() const { return bearing_; }
  std::optional<float> onScreen() const { return onScreen_; }
  std::optional<float> distance() const { return distance_; }
  // The frame the arrow shows and the turn it is drawn with (degrees clockwise from up).
  int frame() const { return frame_; }
  float frameAngle() const { return frame_ * 360.0f / static_cast<float>(frameCount); }
  // The object pointed at; null while hidden.
  const engine::GameObject* goal() const { return goal_.Get(); }

  // "240 m": whole metres.
  static std::string DistanceText(float metres);

 private:
  void Hide();
  float ViewHeading(const engine::GameObject& vehicle) const;

  RouteGoal route_;
  std::vector<engine::SpritePtr> frames_;
  std::optional<float> bearing_;
  std::optional<float> onScreen_;
  std::optional<float> distance_;
  int frame_ = 0;
  engine::ObjectRef goal_;
};
