#pragma once
// Digests and message authentication codes over raw bytes; each result is the raw digest
// (pass it through Codec::EncodeHex for its text). Also the system's secure random bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fw::Digest {

std::string MD5(std::string_view bytes);     // 16 bytes
std::string SHA1(std::string_view bytes);    // 20 bytes
std::string SHA256(std::string_view bytes);  // 32 bytes
std::string HMAC_SHA1(std::string_view key, std::string_view bytes);
std::string HMAC_SHA256(std::string_view key, std::string_view bytes);
// PBKDF2 (RFC 8018) with HMAC-SHA-256: keyLength bytes derived from the password and the
// salt in `iterations` rounds. Raises RuntimeException for iterations < 1 or keyLength < 1.
std::string PBKDF2_HMAC_SHA256(std::string_view password, std::string_view salt, int64_t iterations,
                               int64_t keyLength);
// Whether two byte strings are equal, in a time that depends only on their lengths, so
// comparing a stored hash tells an attacker nothing about how much of a guess matched.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

// `count` bytes from the operating system's cryptographic generator; raises IOException
// when it cannot give them.
std::string SecureRandomBytes(size_t count);

}  // namespace fw::Digest
