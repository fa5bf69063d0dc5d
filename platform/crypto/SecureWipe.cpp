/*
 * Hands the range to OpenSSL's cleanse routine, whose writes survive optimisation.
 */
#include "platform/crypto/SecureWipe.h"

#include <openssl/crypto.h>

namespace engine {

void SecureWipe(void* data, std::size_t size) { OPENSSL_cleanse(data, size); }

}  // namespace engine
