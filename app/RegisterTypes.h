#pragma once
// Registers every component type of the platform and of the game, from one list per folder,
// and the loaders of the assets that scene files name.
void RegisterAllTypes();
