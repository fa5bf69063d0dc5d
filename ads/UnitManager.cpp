/*
 * Forwards console lines and scheduler lookups to the manager, fetched anew on each call; without
 * one, lines are dropped.
 */
#include "ads/UnitManager.h"

#include "ads/LumoManager.h"
#include "ads/RequestsManager.h"

void LogToConsole(const std::string& line) {
  if (LumoManager* manager = LumoManager::Instance()) manager->printx(line);
}

RequestsManager* AdScheduler() {
  LumoManager* manager = LumoManager::Instance();
  return manager ? manager->requestsManager.Get() : nullptr;
}
