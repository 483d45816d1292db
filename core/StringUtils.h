#pragma once
// Byte-level text helpers: length-prefixed and NUL-terminated forms, the byte-order number
// converters of the chat protocol, the cleaning of names and chat lines, and the accent
// filter of type-ahead searches. Texts are byte strings; where a helper works on
// characters it reads them as UTF-8, and a byte that does not start a valid sequence
// counts as one character of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/MemoryBlock.h"
#include "platform/data/RegEx.h"

namespace StringUtils {

// One length byte, then the first 255 bytes of the text at most.
std::string makePstring(std::string_view text);
// The text's bytes followed by one zero byte.
std::string makeCString(std::string_view text);
// Exactly width bytes: one length byte, the text, zeros. A text longer than width − 1
// bytes is cut at a character boundary to fit.
std::string PstringPADDING(std::string_view text, int64_t width);

// The part before the first occurrence of separator; the whole text when it does not occur.
std::string hackoffdata(std::string_view text, std::string_view separator);
// The part after the first occurrence of separator; the whole text when it does not occur.
std::string hackoffdata1(std::string_view text, std::string_view separator);

// ---- byte-order converters ----
// The converters share one 4-byte work block; LoadAsciiConverter makes it anew, and a
// converter that finds none makes it on first use.
extern fw::MemoryBlock AsciiConverter;
void LoadAsciiConverter();
// The first four (two) bytes as a signed number in the given order, widened to 64 bits.
// A shorter text reads as if zero bytes followed it.
int64_t Ascii2Long(std::string_view bytes, bool littleEndian);
int64_t Ascii2Short(std::string_view bytes, bool littleEndian);
// The low 32 (16) bits of value as four (two) bytes in the given order.
std::string Long2Ascii(int64_t value, bool littleEndian);
std::string Short2Ascii(int64_t value, bool littleEndian);
// A block holding the text's bytes, with that byte order; nil for the empty text.
fw::MemoryBlock str2block(std::string_view text, bool littleEndian);

// ---- names and chat lines ----
// Every byte 0 to 31 and 127 removed; empty when what is left is only blanks and
// invisible characters (no-break space, soft hyphen, zero-width and other spaces...).
std::string CleanUserName(std::string_view text);
// What may stand in a folder name made from outside text: no slash, no control byte.
std::string stringfilter(std::string_view text);
// A server name as a folder name: trailing blanks trimmed, stringfilter, every "." removed
// (so neither "." nor ".." can come out of it).
std::string filterMediaName(std::string_view name);
// A text as HTML character data or attribute value: & < > " ' as entities.
std::string HtmlEscape(std::string_view text);
// Each CR LF, then each CR, then each LF becomes the chat line break (byte 11) with
// keepBreaks, else one blank; every byte 127 is removed.
std::string SanitizeChatLine(std::string_view text, bool keepBreaks);
// The text itself when it has at most maxBytes bytes, else whole characters are dropped
// from its end until it fits; a multi-byte character is never split.
std::string trunkUnicode(std::string_view text, int64_t maxBytes);
// Every chat line-break byte (11) turned into a blank; nothing else changes.
std::string ChatBreakToSpace(std::string_view text);
// Every chat break byte (11) as a line feed.
std::string ChatBreakToLF(std::string_view text);
// Every line ending (CR LF, CR, LF) as one line feed.
std::string UnifyLineEndings(std::string_view text);
// The byte as two upper-case hexadecimal digits ("0A", "FF").
std::string Uint8toHex(uint8_t value);
// True when the text starts with "http://" or "https://", in any letter case.
bool isHTTPurl(std::string_view text);

// ---- searches (the framework's regular expressions: letter case ignored, greedy)
// The given group of the first match; empty without a match or when the match has no
// such group.
std::string RegExSearch(std::string_view text, const std::string& pattern, int64_t group);
// The first match with its groups, or none.
std::optional<fw::RegExMatch> RegExExtract(std::string_view text, const std::string& pattern);
// The file name of a web address or path: the run after the last slash or backslash that
// is followed by anything but "/", "?", "#" or white space, URL-decoded; the text itself
// when there is none.
std::string urlfilename(std::string_view text);
// One safe file-name component of a name from outside: the part after the last slash or
// backslash, without control characters, leading blanks and trailing blanks and dots;
// empty when nothing usable is left (".", "..", nothing).
std::string SafeFileName(std::string_view name);
// A text as it stands between the quotes of a JSON string the way the services and
// scripts write it: backslash, slash and quote escaped, and \b \f \n \r \t.
std::string escapeJsonString(std::string_view text);

// ---- accent filter ----
// Pairs of texts: a replacement, then the characters it replaces (case kept apart).
extern std::vector<std::string> AccentFilters;
void LoadAccentFilters();
// Every character of a pair's set replaced by the pair's replacement, pairs applied from
// the last to the first; an empty table leaves the text as it is.
std::string FilterAccents(std::string_view text);

}  // namespace StringUtils
