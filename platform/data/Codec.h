#pragma once
// Byte codings of the framework: hexadecimal, Base64 and URL components. Encoders take raw
// bytes; decoders give raw bytes except DecodeURLComponent, whose result is UTF-8 text.
#include <cstddef>
#include <string>
#include <string_view>

namespace fw::Codec {

// Two upper-case digits per byte, first byte first (lower case on request).
std::string EncodeHex(std::string_view bytes, bool lowercase = false);
// Pairs of digits of either case; white space between pairs is skipped. Text from outside
// may be damaged, so decoding stops at the first pair that is not two digits instead of
// raising: "41zz42" gives "A", a lone last digit is dropped.
std::string DecodeHex(std::string_view text);

// Standard alphabet with "=" padding. lineWidth > 0 breaks the text into lines of that
// many characters joined by CR LF (none after the last line).
std::string EncodeBase64(std::string_view bytes, size_t lineWidth = 0);
// Skips line breaks and anything else outside the alphabet; stops at the padding.
std::string DecodeBase64(std::string_view text);

// Letters, digits and "-", "_", ".", "~" stand for themselves; every other byte becomes
// "%" and two upper-case hexadecimal digits.
std::string EncodeURLComponent(std::string_view text);
// "%" and two hexadecimal digits become that byte; a "%" not followed by two digits stays,
// and "+" stays "+". Bytes that do not form UTF-8 become U+FFFD.
std::string DecodeURLComponent(std::string_view text);

}  // namespace fw::Codec
