#pragma once
#include <string>

typedef struct x509_store_st X509_STORE;

namespace engine {

// The trusted certificates, loaded once and handed to every TLS connection libcurl makes,
// in place of libcurl loading the bundle again for each one.
class TrustStore {
 public:
  TrustStore() = default;
  ~TrustStore();
  TrustStore(const TrustStore&) = delete;
  TrustStore& operator=(const TrustStore&) = delete;

  // Loads a PEM bundle; false (and the previous store kept) when it cannot be read or
  // holds no certificate. Loading the file already loaded does nothing.
  bool Load(const std::string& pemFile);
  bool Loaded() const { return store_ != nullptr; }
  // Installs the store into an OpenSSL SSL_CTX (libcurl's CURLOPT_SSL_CTX_FUNCTION).
  void InstallInto(void* sslContext) const;

 private:
  X509_STORE* store_ = nullptr;
  std::string file_;
};

}  // namespace engine
