/*
 * Takes the banner off the manager's list by matching its unit's ID to this object's name, so the
 * two must be equal; destroying the object comes last because this component goes with it.
 */
#include "ads/DesAlt.h"

#include <algorithm>

#include "ads/LumoManager.h"
#include "ads/MBanner.h"
#include "platform/core/Engine.h"

void DesAlt::Describe(engine::TypeBuilder<DesAlt>&) {}

void DesAlt::Awake() { StartRoutine(Remove()); }

engine::Routine DesAlt::Remove() {
  co_await engine::Wait(0.5);
  if (LumoManager* manager = LumoManager::Instance()) {
    auto& list = manager->BannerADS;
    const std::string& name = gameObject().name;
    auto it = std::find_if(list.begin(), list.end(),
                           [&name](const engine::Ref<MBanner>& unit) { return unit && unit->ID == name; });
    if (it != list.end()) list.erase(it);
  }
  co_await engine::Wait(1);
  engine::Destroy(&gameObject());
}
