#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Bounds of one GET. The defaults suit a phone game fetching a feed of a few megabytes.
struct HttpOptions {
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{30'000};  // the whole transfer, connection included
  std::size_t maxBodyBytes = std::size_t{8} << 20;  // a longer body ends as a network error
  long maxRedirects = 5;                            // http and https targets only
};

struct HttpResult {
  // No complete response: bad or unsupported address, refused, timed out, TLS failure,
  // redirect to another scheme or too many redirects, body over the cap, cancelled.
  bool networkError = false;
  // A complete response whose status is 400 or above. The body is kept.
  bool httpError = false;
  long status = 0;    // the final HTTP status; 0 for file: addresses and network errors
  std::string body;   // the response body as received (bytes); empty on a network error
  std::string error;  // why, whenever one of the flags is set; empty otherwise

  bool Succeeded() const { return !networkError && !httpError; }
  std::string_view Text() const { return body; }
};

}  // namespace engine
