/*
 * Fixed answers for files already in place: loading is always complete, and Fetch does nothing.
 */
#include "platform/scene/AssetDelivery.h"

namespace engine::AssetDelivery {

bool Complete() { return true; }
float Progress() { return 1; }
void Fetch(const std::string&) {}
bool Delivers(const std::string&) { return false; }
std::optional<std::string> Failure() { return std::nullopt; }

}  // namespace engine::AssetDelivery
