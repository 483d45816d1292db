#pragma once
// Internal to the text helpers: walking UTF-8 by characters and finding a text with or
// without regard to case. Bytes that do not form a character count as one character each,
// so damaged text never stalls a walk.
#include <cstddef>
#include <string_view>

namespace fw::String::detail {

// Byte index of the character after the one at `i` (i < s.size()).
size_t NextChar(std::string_view s, size_t i);
// Byte offset of the 0-based character `n` (s.size() when the text is shorter).
size_t CharOffset(std::string_view s, int64_t n, size_t from = 0);

struct Found {
  size_t pos = std::string_view::npos;  // byte offset in the text
  size_t length = 0;                    // bytes of the text that matched
  explicit operator bool() const { return pos != std::string_view::npos; }
};
// First occurrence at or after byte `from` (a character boundary).
Found Find(std::string_view s, std::string_view find, size_t from, bool caseSensitive);

}  // namespace fw::String::detail
