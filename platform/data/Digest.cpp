/*
 * Wraps OpenSSL calls so that they take string views, return raw bytes in a std::string and turn a
 * failure into an exception. The named hash functions only choose the algorithm for digest or
 * hmac; key derivation, comparison and random bytes go to OpenSSL directly. No state is kept here
 * between calls.
 */
#include "platform/data/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstdint>

#include "platform/base/Exceptions.h"

namespace fw::Digest {
namespace {

std::string digest(const EVP_MD* md, std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), out, &length, md, nullptr))
    throw RuntimeException("digest failed");
  // The length is passed explicitly because a digest may contain zero bytes.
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

std::string PBKDF2_HMAC_SHA256(std::string_view password, std::string_view salt, int64_t iterations,
                               int64_t keyLength) {
  // Both numbers are narrowed to int below, so their range is checked first; a key may have up to
  // 1 << 20 = 1048576 bytes. Every 32 bytes of key cost a full set of iterations, so 33 bytes take
  // about twice the work of 32.
  if (iterations < 1 || iterations > INT32_MAX || keyLength < 1 || keyLength > 1 << 20)
    throw RuntimeException("PBKDF2: iteration count or key length out of range");
  std::string out(size_t(keyLength), '\0');
  static const char kNone = 0;  // OpenSSL wants non-null pointers even for empty inputs
  if (PKCS5_PBKDF2_HMAC(password.empty() ? &kNone : password.data(), int(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.empty() ? &kNone : salt.data()), int(salt.size()),
                        int(iterations), EVP_sha256(), int(keyLength), reinterpret_cast<unsigned char*>(out.data())) != 1)
    throw RuntimeException("PBKDF2 failed");
  return out;
}

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // CRYPTO_memcmp reads all the bytes whatever it finds, where memcmp may stop at the first
  // difference. Empty views skip it, as their pointers may be null.
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string SecureRandomBytes(size_t count) {
  std::string out(count, '\0');
  // RAND_bytes can return -1 as well as 0 on failure, so the result is compared with 1. A count of
  // 0 gives an empty string without a call.
  if (count && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
    throw IOException("no secure random bytes available");
  return out;
}

}  // namespace fw::Digest
