#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

struct HttpOptions {
  double timeoutSeconds = 30;                  // the whole transfer, connection included
  std::size_t maxBodyBytes = 64 * 1024 * 1024;  // a longer body fails the request
};

struct HttpResult {
  bool networkError = false;  // no complete response: refused, timed out, body over the cap, bad URL
  bool httpError = false;     // a response with status 400 or above
  long status = 0;            // the HTTP status; 0 for file: addresses and network errors
  std::string error;          // why, when one of the flags is set
  std::string body;           // the response body as received (bytes)
};

struct HttpTransfer;

// One GET in flight. The transfer advances only when PollHttp() runs; a request hooks
// PollHttp into the frame start of the engine that is current when it is made, so a
// component just checks isDone() in later frames. Dropping the last reference aborts it.
class HttpRequest {
 public:
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool isDone() const { return done_; }
  const HttpResult& result() const { return result_; }

 private:
  friend std::shared_ptr<HttpRequest> HttpGet(const std::string& url, const HttpOptions& options);
  friend void PollHttp();
  HttpRequest() = default;
  void Finish(HttpResult result);

  std::unique_ptr<HttpTransfer> transfer_;
  HttpResult result_;
  bool done_ = false;
};

// Starts a GET of an http:, https: or file: address. Other schemes, and redirects to
// anything but http(s), end as network errors. Never blocks.
std::shared_ptr<HttpRequest> HttpGet(const std::string& url, const HttpOptions& options = {});

// Advances every transfer and completes the finished ones, on the calling (main) thread.
void PollHttp();

}  // namespace engine
