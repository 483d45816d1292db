#pragma once
// Text conversion for the text streams, between UTF-8 and an encoding named by its
// internet name. UTF-8 on both sides passes the bytes through untouched.
#include <string>
#include <string_view>

namespace fw::StreamEncoding {

// Raises UnsupportedFormatException for a name the system's converter does not know.
void Check(const std::string& name);
// Bytes in `from` -> UTF-8; bytes that do not convert become U+FFFD.
std::string ToUTF8(std::string_view bytes, const std::string& from);
// UTF-8 -> bytes in `to`; characters that encoding lacks become "?".
std::string FromUTF8(std::string_view text, const std::string& to);

}  // namespace fw::StreamEncoding
