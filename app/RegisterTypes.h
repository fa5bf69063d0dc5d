#pragma once
// Registers every component type of the platform and of the game, from one list per folder.
void RegisterAllTypes();
