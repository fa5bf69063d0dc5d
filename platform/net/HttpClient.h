#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpTypes.h"

namespace engine {

struct HttpClientState;

// HTTP GET on libcurl's multi interface, driven by the frame loop: Get() only queues,
// Poll() advances every transfer without waiting and completes the finished ones.
// Schemes: http, https and file (a feed shipped with the game); anything else, a redirect to
// anything but http or https, and a redirect from https down to http end as network errors.
// Main thread only.
class HttpClient {
 public:
  HttpClient();
  // Requests still in flight end as network errors ("the HTTP client shut down").
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Never blocks and never fails: a request that cannot even start comes back done,
  // with a network error.
  HttpRequestPtr Get(const std::string& url, const HttpOptions& options = {});

  // Once per frame (the engine's Network slot). Does not wait for the network.
  void Poll();

  std::size_t InFlight() const;

  // Loads the trusted certificates once, so that no HTTPS handshake loads them inside
  // Poll() (about 40 ms: a dropped frame). Call at start-up. Returns false, and leaves
  // HTTPS on libcurl's own per-connection loading, when they cannot be loaded or libcurl
  // does not use OpenSSL. `caBundle` empty means libcurl's default bundle. Requests made
  // before the call keep libcurl's own loading; a second call with the same bundle is free.
  bool Warm(const std::string& caBundle = {});

 private:
  std::unique_ptr<HttpClientState> state_;
};

// The client of the running game.
HttpClient& Http();

}  // namespace engine
