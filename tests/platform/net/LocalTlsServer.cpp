/*
 * A small HTTPS server for tests, with a key and a self-signed certificate made afresh for each
 * instance. The constructor writes the certificate to a file for clients to trust, opens a
 * loopback port and starts one thread that answers connections in turn. The reply is a fixed body
 * or, once a location is set, a redirect; that location is shared between threads under a mutex.
 */
#include "tests/platform/net/LocalTlsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace httptest {
namespace {

void AddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The certificate is passed as both issuer and subject because it signs itself.
  X509V3_set_ctx(&ctx, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!extension) throw std::runtime_error("certificate extension failed");
  // Adds a copy at the end of the list, so the local extension still has to be freed.
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

// The caller owns the returned certificate. Signing comes last because the signature covers every
// field and extension set before it.
X509* SelfSigned(EVP_PKEY* key) {
  X509* certificate = X509_new();
  // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  // Valid from an hour ago, which tolerates small clock differences, until a day from now.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                             -1, -1, 0);
  X509_set_issuer_name(certificate, name);
  AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
  // Clients reach the server by IP address, and verification matches that against an IP entry
  // here.
  AddExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1");
  if (X509_sign(certificate, key, EVP_sha256()) == 0) throw std::runtime_error("certificate signing failed");
  return certificate;
}

}  // namespace

LocalTlsServer::LocalTlsServer(const std::filesystem::path& directory) {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  if (!key) throw std::runtime_error("key generation failed");
  X509* certificate = SelfSigned(key);
  certificate_ = directory / "server.pem";
  FILE* file = std::fopen(certificate_.c_str(), "w");
  if (!file) throw std::runtime_error("cannot write the certificate");
  // Only the certificate goes to disk; the private key stays in memory.
  PEM_write_X509(file, certificate);
  std::fclose(file);

  context_ = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate(context_, certificate);
  SSL_CTX_use_PrivateKey(context_, key);
  // The context holds its own references to both, so these calls only give up the local ones.
  X509_free(certificate);
  EVP_PKEY_free(key);

  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, so the system picks a free one, which is read back after binding.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("bind failed");
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  ::listen(listener_, 16);
  // Started last, since the thread uses the context and the listening socket straight away.
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

LocalTlsServer::~LocalTlsServer() {
  stopping_ = true;
  // The thread must be gone before the socket and context it uses are released.
  acceptor_.join();
  ::close(listener_);
  SSL_CTX_free(context_);
}

void LocalTlsServer::RedirectTo(std::string location) {
  std::lock_guard lock(mutex_);
  redirect_ = std::move(location);
}

// One connection at a time: the tests make one request after another.
void LocalTlsServer::AcceptLoop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // Waits at most 20 ms at a time, so the loop soon notices the stop flag even when no one
    // connects.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    // A client that connects and stays silent would otherwise block the only thread, and the
    // destructor's join with it.
    timeval limit{2, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, connection);
    // A client that rejects the certificate can fail the handshake; the connection is then just
    // cleaned up and the loop goes on.
    if (SSL_accept(ssl) == 1) {
      char buffer[4096];
      std::string request;
      while (request.find("\r\n\r\n") == std::string::npos) {
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      std::string redirect;
      {
        // Copied under the lock, so a slow write to the client never holds up a change of the
        // redirect.
        std::lock_guard lock(mutex_);
        redirect = redirect_;
      }
      const std::string response =
          redirect.empty() ? "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecure"
                           : "HTTP/1.1 302 Found\r\nLocation: " + redirect +
                                 "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      SSL_write(ssl, response.data(), static_cast<int>(response.size()));
      SSL_shutdown(ssl);
    }
    // Freeing the session does not close the socket handed to it by descriptor, so that is closed
    // separately.
    SSL_free(ssl);
    ::close(connection);
  }
}

}  // namespace httptest
