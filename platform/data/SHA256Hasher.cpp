/*
 * Wraps one OpenSSL digest context that is ready for input between calls: construction starts it,
 * updates feed it in order, and finishing reads the digest and starts it again, so one object can
 * hash several messages in turn.
 */
#include "platform/data/SHA256Hasher.h"

#include <openssl/evp.h>

#include "platform/base/Exceptions.h"

namespace fw {

struct SHA256Hasher::Context {
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  ~Context() { EVP_MD_CTX_free(md); }
  void start() {
    if (!md || !EVP_DigestInit_ex(md, EVP_sha256(), nullptr)) throw RuntimeException("digest failed");
  }
};

SHA256Hasher::SHA256Hasher() : context_(std::make_unique<Context>()) { context_->start(); }

SHA256Hasher::~SHA256Hasher() = default;

void SHA256Hasher::Update(std::string_view bytes) {
  if (!bytes.empty() && !EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()))
    throw RuntimeException("digest failed");
}

std::string SHA256Hasher::Finish() {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_DigestFinal_ex(context_->md, out, &length)) throw RuntimeException("digest failed");
  // A finalised context takes no more input until it is initialised again.
  context_->start();
  return std::string(reinterpret_cast<char*>(out), length);
}

}  // namespace fw
