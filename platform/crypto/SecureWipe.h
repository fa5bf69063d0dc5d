#pragma once
#include <cstddef>

namespace engine {

// Overwrites key material with zeros in a way the optimiser cannot drop.
void SecureWipe(void* data, std::size_t size);

}  // namespace engine
