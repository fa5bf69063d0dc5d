#pragma once

namespace engine {
// Registers the UI component types with the type registry.
void RegisterUiTypes();
}  // namespace engine
