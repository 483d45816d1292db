#pragma once
// Digests and message authentication codes over raw bytes; each result is the raw digest
// (pass it through Codec::EncodeHex for its text). Also the system's secure random bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace fw::Digest {

std::string MD5(std::string_view bytes);     // 16 bytes
std::string SHA1(std::string_view bytes);    // 20 bytes
std::string SHA256(std::string_view bytes);  // 32 bytes
std::string HMAC_SHA1(std::string_view key, std::string_view bytes);
std::string HMAC_SHA256(std::string_view key, std::string_view bytes);

// `count` bytes from the operating system's cryptographic generator; raises IOException
// when it cannot give them.
std::string SecureRandomBytes(size_t count);

}  // namespace fw::Digest
