#pragma once
// How texts are put into the chat server's text encoding, and cut to what a message field
// holds. The server's encoding is named as the socket holds it; Windows-1252 for none or
// for a name no encoding has. Cleaning chat lines
// and user names is StringUtils' work.
#include <cstdint>
#include <string>

namespace WireText {

bool IsUTF8Name(const std::string& encoding);

// The UTF-8 text in the server's encoding, or left in UTF-8 when that encoding cannot
// hold every character of it (or the server speaks UTF-8).
std::string DefineChatOutEncoding(const std::string& utf8, const std::string& encoding, bool* isUTF8 = nullptr);
// A user name for the server: special spaces become blanks; characters the encoding
// lacks become "?".
std::string DefineOutEncoding(const std::string& utf8, const std::string& encoding, bool* isUTF8 = nullptr);
// At most maxBytes bytes of a text as DefineChatOutEncoding or DefineOutEncoding gave it:
// whole characters are dropped from its end, in UTF-8 (StringUtils::trunkUnicode) as in
// the server's encoding.
std::string CutForWire(const std::string& text, int64_t maxBytes, bool isUTF8, const std::string& encoding = {});

}  // namespace WireText
