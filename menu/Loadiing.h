#pragma once
#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// A loading panel: a fill bar and a percentage label climbing towards 100%, timed by its own
// speed. In scene-loading mode (LoadGameScene) it starts loading `loadScene` in the background
// once the bar passes 90%; in cover mode it hides itself there instead.
class Loadiing : public engine::Component {
 public:
  engine::Ref<engine::Image> loading;  // the bar; its fill amount is the progress shown
  engine::Ref<engine::Text> loadTxt;
  float speed = 0;  // share of the remaining gap closed per second
  std::string loadScene;
  bool LoadGameScene = false;

  static void Describe(engine::TypeBuilder<Loadiing>& t);

  void ResetLoading();
  void Start() override;
  void Update() override;

  // The label for a fill: fill x 100 in single precision, rounded half to even, then "%".
  static std::string PercentText(float fill);

 private:
  bool loadOnce = false;
};
