#pragma once
// The byte codings the HTTP client needs: Base64 for Basic credentials, MD5 for Digest
// answers, and the gzip and zlib wrappers around deflate for bodies.
//
// These stand in until the platform layer's codec, digest and compression modules are in
// the tree; every use in the HTTP client goes through this one header, so switching over
// is a change of this file's .cpp alone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace HTTPCoding {

std::string Base64Encode(std::string_view bytes);
// 32 lower-case hexadecimal digits.
std::string MD5Hex(std::string_view bytes);
uint32_t CRC32(std::string_view bytes);

enum class Wrapper { Gzip, Zlib };
// Inflates a whole gzip (RFC 1952) or zlib (RFC 1950) stream block by block. Gives nothing
// when the stream is damaged or cut short, or when it would grow beyond maxOutput bytes;
// the sizes a stream claims for itself are never believed.
std::optional<std::string> Inflate(std::string_view bytes, Wrapper wrapper, uint64_t maxOutput);
// A gzip stream of the bytes (stored blocks: correct and cheap, not small).
std::string Gzip(std::string_view bytes);
// A zlib stream of the bytes (stored blocks), for tests of the receiving side.
std::string ZlibStored(std::string_view bytes);

}  // namespace HTTPCoding
