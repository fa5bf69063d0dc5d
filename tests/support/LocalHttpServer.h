#pragma once
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httptest {

// What the server answers on one path.
struct Route {
  int status = 200;
  std::string body;
  std::string location;         // sent as a Location header when set
  bool declareLength = true;    // false: no Content-Length, the body ends when the connection closes
  int stallMilliseconds = 0;    // wait this long (or until the server stops) before answering
  int trickleMilliseconds = 0;  // send the body a byte at a time, this long apart
  std::string raw;              // when set, sent as the whole response instead of the above
};

inline Route Respond(int status, std::string body) {
  Route r;
  r.status = status;
  r.body = std::move(body);
  return r;
}
inline Route Redirect(std::string location) {
  Route r = Respond(302, "");
  r.location = std::move(location);
  return r;
}
inline Route Stalled(int milliseconds) {
  Route r = Respond(200, "late");
  r.stallMilliseconds = milliseconds;
  return r;
}
// Sends the body one byte every `milliseconds`, as a server that stalls without going silent.
inline Route Trickled(std::string body, int milliseconds) {
  Route r = Respond(200, std::move(body));
  r.trickleMilliseconds = milliseconds;
  return r;
}
// Answers with exactly these bytes, well-formed or not.
inline Route Raw(std::string bytes) {
  Route r;
  r.raw = std::move(bytes);
  return r;
}
// Never answers while the server runs, as a server that hangs.
inline Route Hanging() { return Stalled(24 * 60 * 60 * 1000); }
inline Route Undeclared(std::string body) {
  Route r = Respond(200, std::move(body));
  r.declareLength = false;
  return r;
}

// An HTTP/1.1 server on 127.0.0.1, on a port the OS picks, one thread per connection.
// Unknown paths get 404. Every connection closes after its response.
class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  void Add(const std::string& path, Route route);
  int Port() const { return port_; }
  std::string Url(const std::string& path) const;
  int RequestsServed() const { return served_; }
  // Requests that have arrived for `path`, answered or not.
  int RequestCount(const std::string& path);

 private:
  void AcceptLoop();
  void Serve(int connection);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> served_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> requests_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

// A port on 127.0.0.1 that was just free and has nothing listening: connecting is refused.
int ClosedPort();

}  // namespace httptest
