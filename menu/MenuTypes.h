#pragma once

// Registers the menu scene's component types with the type registry.
void RegisterMenuTypes();
