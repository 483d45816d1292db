#pragma once
// How texts are made ready for the chat server: chat-line cleaning, conversion to the
// server's text encoding, cutting at a character boundary, user-name cleaning.
// The server's encoding is named as the socket holds it: UTF-8, or Windows-1252 for any
// other name and for none.
#include <cstdint>
#include <string>

namespace WireText {

bool IsUTF8Name(const std::string& encoding);

// CR LF, then CR, then LF become one byte 11 (keepBreaks) or one blank; DEL is removed.
std::string SanitizeChatLine(const std::string& text, bool keepBreaks);
// The UTF-8 text in the server's encoding, or left in UTF-8 when that encoding cannot
// hold every character of it (or the server speaks UTF-8).
std::string DefineChatOutEncoding(const std::string& utf8, const std::string& encoding, bool* isUTF8 = nullptr);
// A user name for the server: special spaces become blanks; characters the encoding
// lacks become "?".
std::string DefineOutEncoding(const std::string& utf8, const std::string& encoding, bool* isUTF8 = nullptr);
// At most maxBytes bytes; whole characters are dropped from the end, so a UTF-8 text is
// never cut inside a character.
std::string trunkUnicode(const std::string& text, int64_t maxBytes, bool isUTF8 = true);
// Control bytes and DEL removed; empty when only blanks and invisible characters remain.
std::string CleanUserName(const std::string& text);

}  // namespace WireText
