/*
 * Turns bytes into hexadecimal, Base64 or URL text and back, each function in one pass with no
 * state kept between calls. The codings share the digit and alphabet tables, and kBase64Values is
 * the alphabet turned round at compile time, with -1 for characters outside it. Decoders never
 * raise: damaged input is skipped, kept as it stands or ends the decoding, depending on the
 * coding.
 */
#include "platform/data/Codec.h"

#include <array>

#include "platform/base/TextEncoding.h"

namespace fw::Codec {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr char kUpperDigits[] = "0123456789ABCDEF";
constexpr char kLowerDigits[] = "0123456789abcdef";
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> base64Values() {
  std::array<int8_t, 256> v{};
  for (auto& x : v) x = -1;
  for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return v;
}
constexpr std::array<int8_t, 256> kBase64Values = base64Values();

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string EncodeHex(std::string_view bytes, bool lowercase) {
  const char* digits = lowercase ? kLowerDigits : kUpperDigits;
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned type matters: a negative char shifted right would index before the digits.
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string DecodeHex(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size();) {
    if (isSpace(text[i])) { ++i; continue; }
    int hi = hexValue(text[i]);
    // A missing second digit counts as a bad one. Space is skipped only before a pair, so "41 42"
    // gives "AB" while "4 142" gives nothing.
    int lo = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
    if (hi < 0 || lo < 0) break;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::string EncodeBase64(std::string_view bytes, size_t lineWidth) {
  if (lineWidth == 0) {
    // One line: written straight into place (pictures for pages run to megabytes).
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* o = out.data();
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, o += 4) {
      // Three bytes make 24 bits, cut into four 6-bit indexes: "Man" is 0x4D616E, giving 19, 22,
      // 5, 46 and so "TWFu".
      const uint32_t n = uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8 | b[i + 2];
      o[0] = kAlphabet[n >> 18], o[1] = kAlphabet[(n >> 12) & 63], o[2] = kAlphabet[(n >> 6) & 63], o[3] = kAlphabet[n & 63];
    }
    if (const size_t rest = bytes.size() - i) {
      // Missing bytes count as zero bits, and the places left unwritten keep the "=" the text was
      // filled with: "M" gives "TQ==", "Ma" gives "TWE=".
      uint32_t n = uint32_t(b[i]) << 16;
      if (rest == 2) n |= uint32_t(b[i + 1]) << 8;
      o[0] = kAlphabet[n >> 18];
      o[1] = kAlphabet[(n >> 12) & 63];
      if (rest == 2) o[2] = kAlphabet[(n >> 6) & 63];
    }
    return out;
  }
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4 + (lineWidth ? bytes.size() / lineWidth * 2 : 0));
  size_t column = 0;
  auto put = [&](char c) {
    // The break goes in only when another character follows a full line, which is why none trails
    // the last one.
    if (lineWidth && column == lineWidth) {
      out += "\r\n";
      column = 0;
    }
    out += c;
    ++column;
  };
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t n = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                 static_cast<unsigned char>(bytes[i + 2]);
    put(kAlphabet[n >> 18]), put(kAlphabet[(n >> 12) & 63]), put(kAlphabet[(n >> 6) & 63]), put(kAlphabet[n & 63]);
  }
  size_t rest = bytes.size() - i;
  if (rest) {
    uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    put(kAlphabet[n >> 18]);
    put(kAlphabet[(n >> 12) & 63]);
    put(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
    put('=');
  }
  return out;
}

std::string DecodeBase64(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    int v = kBase64Values[static_cast<unsigned char>(c)];
    if (v < 0) continue;
    // Bits already written are left in acc and shift out at the top; bits counts those still owed.
    // In "TWFu", T and W make 12 bits: the upper 8 give "M" and 4 wait. Fewer than 8 left at the
    // end are dropped, so "TQ" without padding also gives "M".
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

std::string EncodeURLComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3 / 2);
  for (unsigned char b : text) {
    bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '_' ||
                 b == '.' || b == '~';
    if (plain) {
      out += static_cast<char>(b);
    } else {
      out += '%';
      out += kUpperDigits[b >> 4];
      out += kUpperDigits[b & 15];
    }
  }
  return out;
}

std::string DecodeURLComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text. On failure only the "%" is copied and the next
    // character is examined afresh, so "%%41" gives "%A".
    int hi = text[i] == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
    int lo = hi >= 0 ? hexValue(text[i + 2]) : -1;
    if (hi >= 0 && lo >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i];
    }
  }
  // Repair waits until the end because one character may span several escapes: "%C3%A9" is a
  // single letter, yet neither byte is valid alone.
  return MakeValidUTF8(out);
}

}  // namespace fw::Codec
