/*
 * Reads a PEM bundle into one OpenSSL certificate store and shares that store with each SSL_CTX it
 * is given.
 */
#include "platform/net/TrustStore.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace engine {

TrustStore::~TrustStore() { X509_STORE_free(store_); }

bool TrustStore::Load(const std::string& pemFile) {
  if (store_ && pemFile == file_) return true;
  X509_STORE* store = X509_STORE_new();
  if (!store) return false;
  if (X509_STORE_load_file(store, pemFile.c_str()) != 1) {
    X509_STORE_free(store);
    ERR_clear_error();  // leave no stale error for libcurl's next TLS call to report
    return false;
  }
  STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(store);
  if (!objects || sk_X509_OBJECT_num(objects) == 0) {
    X509_STORE_free(store);
    return false;
  }
  // The old store goes only after the new one has passed both checks, so a failed load leaves the
  // previous one in use.
  X509_STORE_free(store_);
  store_ = store;
  file_ = pemFile;
  return true;
}

void TrustStore::InstallInto(void* sslContext) const {
  // set1 takes a reference of its own, so the context may outlive this object.
  if (store_ && sslContext) SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), store_);
}

}  // namespace engine
