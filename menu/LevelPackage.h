#pragma once
#include <cstdio>
#include <string>

// The name of the package holding level n's own files ("Level07"): the prefix its terrain, road
// and props files carry in the assets folder, which the browser build packs by.
inline std::string LevelPackage(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "Level%02d", n);
  return name;
}
