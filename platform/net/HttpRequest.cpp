/*
 * Completes a request by storing its result and marking it done; cancelling takes the same path
 * with an error.
 */
#include "platform/net/HttpRequest.h"

namespace engine {

void HttpRequest::Cancel() {
  if (done_) return;
  HttpResult cancelled;
  cancelled.networkError = true;
  cancelled.error = "cancelled";
  Finish(std::move(cancelled));
}

void HttpRequest::Finish(HttpResult result) {
  result_ = std::move(result);
  done_ = true;
}

}  // namespace engine
