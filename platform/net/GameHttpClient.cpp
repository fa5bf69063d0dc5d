// The one HTTP client of the game and its place in the frame, shared by the desktop (libcurl) and
// the browser (fetch) clients.
#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"

namespace engine {

HttpClient& Http() {
  static HttpClient client;
  return client;
}

void HttpClient::AttachTo(Engine& engine) {
  engine.SetSubsystem(FrameSlot::Network, "http", {.run = [this] { Poll(); }});
}

}  // namespace engine
