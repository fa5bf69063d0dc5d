#pragma once
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

typedef struct ssl_ctx_st SSL_CTX;

namespace httptest {

// An HTTPS server on 127.0.0.1 (port picked by the OS) with a self-signed certificate
// for 127.0.0.1 made at start. Every request gets 200 with the body "secure".
// CertificateFile() is that certificate in PEM, for use as a trust bundle.
class LocalTlsServer {
 public:
  explicit LocalTlsServer(const std::filesystem::path& directory);
  ~LocalTlsServer();
  LocalTlsServer(const LocalTlsServer&) = delete;
  LocalTlsServer& operator=(const LocalTlsServer&) = delete;

  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/feed"; }
  // From now on every request is answered with a redirect (302) to `location`.
  void RedirectTo(std::string location);
  const std::filesystem::path& CertificateFile() const { return certificate_; }

 private:
  void AcceptLoop();

  std::filesystem::path certificate_;
  SSL_CTX* context_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::string redirect_;
  std::thread acceptor_;
};

}  // namespace httptest
