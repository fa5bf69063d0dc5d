#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for tests: answers GETs from a table of paths,
// one connection at a time. A stalled path reads the request and never answers.
class LocalHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool stall = false;
  };

  LocalHttpServer();
  ~LocalHttpServer();

  void Serve(const std::string& path, Reply reply);
  std::string Url(const std::string& path) const;
  int port() const { return port_; }
  int RequestCount(const std::string& path);

  // A port on 127.0.0.1 that nothing listens on (bound, then closed).
  static int ClosedPort();

 private:
  void Run();
  void Answer(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::map<std::string, int> counts_;
  std::vector<int> held_;
  std::thread thread_;
};
