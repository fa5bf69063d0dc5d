/*
 * Serves canned responses to HTTP tests: one thread accepts connections and hands each to a
 * worker, which reads the request head, finds the route for its path and writes the answer. mutex_
 * guards the routes and request counts that workers share with the test's own thread. Waits on
 * sockets use 20 ms polls, so the loops notice stopping_ without needing a client to act.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace httptest {
namespace {

// Returns a socket that is bound but not yet listening, and stores its port number in port. The
// caller owns the descriptor and must close it.
int BindLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the OS for a free port; getsockname below reads back which one it chose.
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("bind failed");
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// False when the client went away (aborted transfers do).
bool SendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return; otherwise SIGPIPE could end the test process.
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
  listener_ = BindLoopback(port_);
  ::listen(listener_, 64);
  // Started last, because the loop polls listener_ as soon as it runs.
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
  stopping_ = true;
  wake_.notify_all();
  // The acceptor is joined before the workers because it is what appends to workers_; after this
  // the list can't grow while it is walked.
  acceptor_.join();
  for (auto& worker : workers_) worker.join();
  ::close(listener_);
}

void LocalHttpServer::Add(const std::string& path, Route route) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(route);
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::AcceptLoop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    std::lock_guard lock(mutex_);
    workers_.emplace_back([this, connection] { Serve(connection); });
  }
}

void LocalHttpServer::Serve(int connection) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && !stopping_) {
    pollfd waiting{connection, POLLIN, 0};
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<std::size_t>(n));
    if (static_cast<unsigned char>(request[0]) == 0x16) break;  // a TLS ClientHello: answer in plain text
  }
  // For "GET /a HTTP/1.1" the path is the text between the first two spaces, "/a". With fewer than
  // two spaces it is empty, and is counted and looked up as such.
  const auto pathStart = request.find(' ');
  const auto pathEnd = pathStart == std::string::npos ? pathStart : request.find(' ', pathStart + 1);
  const std::string path =
      pathEnd == std::string::npos ? std::string() : request.substr(pathStart + 1, pathEnd - pathStart - 1);

  Route route = Respond(404, "no such route");
  {
    std::unique_lock lock(mutex_);
    // Counted before any stall, so a test can see that a request has arrived while its answer is
    // held back.
    ++requests_[path];
    // The route is copied, so the lock needn't be held while sending and a later Add doesn't
    // change this answer.
    if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
    // wait_for releases the mutex while it waits, so a stalled route doesn't block requests on
    // other connections.
    if (route.stallMilliseconds > 0)
      wake_.wait_for(lock, std::chrono::milliseconds(route.stallMilliseconds),
                     [this] { return stopping_.load(); });
  }
  // Once the server is stopping, nothing is sent and served_ stays as it was.
  if (!stopping_ && !route.raw.empty()) {
    SendAll(connection, route.raw);
    ++served_;
  } else if (!stopping_) {
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) + "\r\n";
    if (route.declareLength) head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    if (!route.location.empty()) head += "Location: " + route.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    SendAll(connection, head);
    if (route.trickleMilliseconds > 0) {
      for (std::size_t i = 0; i < route.body.size() && !stopping_; ++i) {
        if (!SendAll(connection, route.body.substr(i, 1))) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(route.trickleMilliseconds));
      }
    } else {
      SendAll(connection, route.body);
    }
    ++served_;
  }
  ::shutdown(connection, SHUT_RDWR);
  ::close(connection);
}

int LocalHttpServer::RequestCount(const std::string& path) {
  std::lock_guard lock(mutex_);
  auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

// Binding finds a free port, and closing the socket without ever calling listen gives it back
// unused.
int ClosedPort() {
  int port = 0;
  const int fd = BindLoopback(port);
  ::close(fd);
  return port;
}

}  // namespace httptest
