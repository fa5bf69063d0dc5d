// The one HTTP client of the game, shared by the desktop (libcurl) and the browser (fetch)
// clients.
#include "platform/net/HttpClient.h"

namespace engine {

HttpClient& Http() {
  static HttpClient client;
  return client;
}

}  // namespace engine
