#include "ads/AdUnitId.h"

#include "ads/LumoManager.h"

std::optional<std::string> ResolveAdUnitId(const std::string& adUnitId, const char* testId) {
  LumoManager* manager = LumoManager::Instance();
  if (!manager) return std::nullopt;
  std::optional<std::string> decoded = manager->TestIDS().DX(adUnitId);
  // An id that fails to decode is a broken set-up, and no request is made with it, test mode or
  // not: the test unit would hide the fault until release.
  if (!decoded) {
    manager->printx("Ad unit id \"" + adUnitId + "\" does not decode: nothing is requested with it");
    return std::nullopt;
  }
  if (manager->TestMode) return std::string(testId);
  return decoded;
}
