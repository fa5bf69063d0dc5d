#pragma once
#include <memory>
#include <string>

#include "platform/net/HttpTypes.h"

namespace engine {

class HttpClient;

// One GET, as the game sees it: poll IsDone() in later frames, then read Result().
// It completes only inside HttpClient::Poll() (or Cancel()), on the main thread.
// Releasing every handle to an unfinished request aborts its transfer at the next poll.
class HttpRequest {
 public:
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_; }
  // Meaningful once IsDone(); before that every field is at its default.
  const HttpResult& Result() const { return result_; }

  // Ends the request now as a network error ("cancelled"); the transfer is dropped at
  // the next poll. No effect on a finished request.
  void Cancel();

 private:
  friend class HttpClient;
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}
  void Finish(HttpResult result);

  std::string url_;
  HttpResult result_;
  bool done_ = false;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

}  // namespace engine
