#include "platform/data/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "platform/base/Exceptions.h"

namespace fw::Digest {
namespace {

std::string digest(const EVP_MD* md, std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), out, &length, md, nullptr))
    throw RuntimeException("digest failed");
  return std::string(reinterpret_cast<char*>(out), length);
}

std::string hmac(const EVP_MD* md, std::string_view key, std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  static const unsigned char kNoKey = 0;  // HMAC wants a non-null pointer even for an empty key
  const void* keyData = key.empty() ? static_cast<const void*>(&kNoKey) : key.data();
  if (!HMAC(md, keyData, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
            out, &length))
    throw RuntimeException("HMAC failed");
  return std::string(reinterpret_cast<char*>(out), length);
}

}  // namespace

std::string MD5(std::string_view bytes) { return digest(EVP_md5(), bytes); }
std::string SHA1(std::string_view bytes) { return digest(EVP_sha1(), bytes); }
std::string SHA256(std::string_view bytes) { return digest(EVP_sha256(), bytes); }
std::string HMAC_SHA1(std::string_view key, std::string_view bytes) { return hmac(EVP_sha1(), key, bytes); }
std::string HMAC_SHA256(std::string_view key, std::string_view bytes) { return hmac(EVP_sha256(), key, bytes); }

std::string SecureRandomBytes(size_t count) {
  std::string out(count, '\0');
  if (count && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
    throw IOException("no secure random bytes available");
  return out;
}

}  // namespace fw::Digest
