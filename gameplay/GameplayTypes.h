#pragma once
// Registers every component type of the gameplay folder with the engine's type registry.
void RegisterGameplayTypes();
