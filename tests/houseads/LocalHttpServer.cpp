/*
 * Serves canned HTTP replies from one background thread. The constructor binds and listens before
 * it starts the thread, Run waits for connections, and Answer reads one request, looks up its path
 * and replies. The reply table and the request counts are shared with the test's thread under
 * mutex_, while held_ belongs to the server thread until it is joined.
 */
#include "tests/houseads/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int BindLoopback(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname then reads back for the caller.
  addr.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
  listenFd_ = BindLoopback(port_);
  listen(listenFd_, 16);
  thread_ = std::thread([this] { Run(); });
}

LocalHttpServer::~LocalHttpServer() {
  stop_ = true;
  // Joined first, because the server thread uses held_ and listenFd_ without the lock.
  thread_.join();
  for (int fd : held_) close(fd);
  close(listenFd_);
}

void LocalHttpServer::Serve(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LocalHttpServer::RequestCount(const std::string& path) {
  std::lock_guard lock(mutex_);
  return counts_[path];
}

int LocalHttpServer::ClosedPort() {
  int port = 0;
  int fd = BindLoopback(port);
  close(fd);
  return port;
}

void LocalHttpServer::Run() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 20 ms limit bounds how long an idle server takes to notice stop_.
    if (poll(&p, 1, 20) <= 0) continue;
    int fd = accept(listenFd_, nullptr, nullptr);
    if (fd >= 0) Answer(fd);
  }
}

void LocalHttpServer::Answer(int fd) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) break;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  // For "GET /feed HTTP/1.1" the path starts at 4 and runs to the space at 9, giving "/feed".
  const size_t pathStart = request.find(' ') + 1;
  const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
  Reply reply{404, "not found", false};
  {
    std::lock_guard lock(mutex_);
    // Counted before the reply goes out, so a client that has its answer is already in the count.
    ++counts_[path];
    if (auto it = replies_.find(path); it != replies_.end()) reply = it->second;
  }
  if (reply.stall) {
    // Kept open until the destructor, since closing it would end the client's wait.
    held_.push_back(fd);
    return;
  }
  std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                         "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                         "\r\nConnection: close\r\n\r\n" + reply.body;
  size_t sent = 0;
  while (sent < response.size()) {
    // MSG_NOSIGNAL turns a vanished client into an error return instead of a SIGPIPE that would
    // kill the test process.
    ssize_t n = send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  close(fd);
}
