#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Bounds of one GET. The defaults suit a phone game fetching a feed of a few megabytes.
struct HttpOptions {
  std::chrono::milliseconds connectTimeout{10'000};
  std::chrono::milliseconds totalTimeout{30'000};   // the whole transfer, connection included
  std::size_t maxBodyBytes = std::size_t{8} << 20;  // a longer body ends as a network error
  // A transfer slower than this for this long has stalled and ends as a network error, well
  // before the total timeout: a server that trickles a byte now and then never finishes.
  long lowSpeedBytesPerSecond = 512;
  std::chrono::seconds lowSpeedTime{10};
  // Redirects followed: to the same scheme or from http up to https, on any host; never from
  // https down to http, nor to another scheme.
  long maxRedirects = 5;
};

struct HttpResult {
  // No complete response: bad or unsupported address, refused, timed out or stalled, TLS
  // failure, a reply that is not HTTP/1.x or whose headers are too large, a redirect refused
  // (to another scheme, from https to http) or too many redirects, body over the cap, cancelled.
  bool networkError = false;
  // A complete response whose status is 400 or above, or a redirect (3xx) without a Location
  // to follow. The body is kept.
  bool httpError = false;
  long status = 0;    // the final HTTP status; 0 for file: addresses and network errors
  std::string body;   // the response body as received (bytes); empty on a network error
  std::string error;  // why, whenever one of the flags is set; empty otherwise

  bool Succeeded() const { return !networkError && !httpError; }
  std::string_view Text() const { return body; }
};

}  // namespace engine
