#include "ads/AdUnitId.h"

#include "ads/LumoManager.h"

std::optional<std::string> ResolveAdUnitId(const std::string& adUnitId, const char* testId) {
  LumoManager* manager = LumoManager::Instance();
  if (!manager) return std::nullopt;
  std::optional<std::string> decoded = manager->TestIDS().DX(adUnitId);
  if (manager->TestMode) return std::string(testId);
  return decoded;
}
