#pragma once
// Internal to the text helpers: walking UTF-8 by characters and finding a text with or
// without regard to case. Bytes that do not form a character count as one character each,
// so damaged text never stalls a walk.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace fw::String::detail {

// Byte index of the character after the one at `i` (i < s.size()).
size_t NextChar(std::string_view s, size_t i);
// Byte offset of the 0-based character `n` (s.size() when the text is shorter).
size_t CharOffset(std::string_view s, int64_t n, size_t from = 0);
// Appends the case fold of one character as `NextChar` delimits it (a byte that is no
// character, unchanged): what CaseFold does to each character of a text.
void AppendFoldedChar(std::string& out, std::string_view c);

struct Found {
  size_t pos = std::string_view::npos;  // byte offset in the text
  size_t length = 0;                    // bytes of the text that matched
  explicit operator bool() const { return pos != std::string_view::npos; }
};
// First occurrence at or after byte `from` (a character boundary), in time linear in the
// text and the part whatever their contents.
Found Find(std::string_view s, std::string_view find, size_t from, bool caseSensitive);

// The occurrences of one part along one text, one after another: the part is prepared once,
// and beyond ASCII the text is folded once for all of them, so that splitting or replacing
// along a long text stays linear in it, however many occurrences it holds.
class Searcher {
public:
  Searcher(std::string_view s, std::string_view find, bool caseSensitive);
  ~Searcher();
  Searcher(const Searcher&) = delete;
  Searcher& operator=(const Searcher&) = delete;
  // As Find; each call's `from` no less than the end of the last one's occurrence.
  Found Next(size_t from);

private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace fw::String::detail
