#pragma once
#include <cstdint>
#include <string>

// The large value the crash writer stores with each counter: `bytes` long, different for every
// counter, so that a torn write shows.
inline std::string CrashBlob(std::int32_t counter, std::size_t bytes) {
  std::string blob = std::to_string(counter) + ":";
  while (blob.size() < bytes) blob += static_cast<char>('a' + (blob.size() * 7 + counter) % 26);
  return blob.substr(0, bytes);
}
