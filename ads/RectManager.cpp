/*
 * Asks the manager to show a banner when the component is enabled and to remove it under the same
 * ID. OnEnable leads to Init, which checks the date, then to RectInit, which shows the banner and,
 * if it is time-based, schedules DestroyRect.
 */
#include "ads/RectManager.h"

#include "ads/LocalDate.h"
#include "ads/LumoManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void RectManager::Describe(engine::TypeBuilder<RectManager>& t) {
  t.Field("isDateBased", &RectManager::isDateBased)
      .Field("ID", &RectManager::ID)
      .Field("AdunitID", &RectManager::AdunitID)
      .Field("isTimeBased", &RectManager::isTimeBased)
      .Field("TimeDelay", &RectManager::TimeDelay)
      .Field("hide", &RectManager::hide)
      .Field("Settings", &RectManager::Settings)
      .Field("SecondInstence", &RectManager::SecondInstence)
      .Field("Alternate", &RectManager::Alternate)
      .Op("Init", &RectManager::Init)
      .Op("SetSecondInstence", &RectManager::SetSecondInstence)
      .Op("DestroyRect", &RectManager::DestroyRect);
}

void RectManager::OnEnable() {
  // In the first six seconds of a run the banner waits another half second: enabled at 3 s, it is
  // shown at about 3.5 s.
  if (engine::Time::realtimeSinceStartup() < 6)
    Invoke("Init", 0.5f);
  else
    Init();
}

void RectManager::OnDisable() {
  // A time-based banner is left to its timer.
  if (!isTimeBased) DestroyRect();
}

void RectManager::Init() {
  if (isDateBased) {
    // On either of two fixed days a date-based banner is not shown and no removal is scheduled.
    const std::string today = LocalDate::Today();
    if (today == "14/11/2021" || today == "15/11/2021") return;
  }
  RectInit();
}

void RectManager::RectInit() {
  if (SecondInstence) {
    SetSecondInstence();
  } else if (LumoManager* manager = LumoManager::Instance()) {
    manager->ShowRectBanner(AdunitID, hide, Settings, ID);
  }
  // A TimeDelay of 5 removes the banner after 4.85 s.
  if (isTimeBased) Invoke("DestroyRect", TimeDelay - 0.15f);
}

void RectManager::SetSecondInstence() {
  if (LumoManager* manager = LumoManager::Instance())
    manager->ShowRectBanner(AdunitID, hide, Settings, Alternate, ID);
}

void RectManager::DestroyRect() {
  engine::Debug::Log("Destroying From " + gameObject().name);
  if (LumoManager* manager = LumoManager::Instance()) manager->DestroyRectBanner(ID);
}
