#include "platform/scene/AssetDelivery.h"

namespace engine::AssetDelivery {

bool Complete() { return true; }
float Progress() { return 1; }

}  // namespace engine::AssetDelivery
