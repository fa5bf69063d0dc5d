#pragma once
#include <memory>
#include <string>

#include "ads/BannerSettings.h"
#include "ads/MBanner.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

// A scene's own banner: shown through the manager while the component is enabled, removed when
// it is disabled, or after TimeDelay when it is time-based.
class RectManager : public engine::Component {
 public:
  bool isDateBased = false;
  std::string ID = "leftbnr";
  std::string AdunitID = "Undefined";
  bool isTimeBased = false;
  float TimeDelay = 5;
  bool hide = false;
  std::shared_ptr<BannerSettings> Settings;
  bool SecondInstence = false;
  MBanner::AlternateClass Alternate;

  static void Describe(engine::TypeBuilder<RectManager>& t);

  void OnEnable() override;
  void OnDisable() override;

  void SetSecondInstence();
  void DestroyRect();

 private:
  void Init();
  void RectInit();
};
