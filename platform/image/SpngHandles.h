#pragma once
// libspng ownership and error helpers shared by this folder's decoders and encoders.
// Internal to platform/image: it includes libspng's header.
#include <spng.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace engine::spng {

struct ContextDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// A buffer libspng allocated with malloc (the encoder's output).
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<void, FreeDeleter>;

}  // namespace engine::spng
