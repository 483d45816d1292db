#pragma once
// Where a text too wide for its line is cut between characters.
#include <cstddef>
#include <functional>
#include <string_view>

namespace fw {

// The end (a byte offset) of the longest start of text, in whole characters, that fits
// accepts, and at least the first character: the first character a person's layout would
// refuse, scanning one at a time, ends it. The width of a start grows with it, so the search
// measures a few starts only: from guess (a byte offset where a like cut fell, 0 for none) or
// the first character in doubling steps until one does not fit, then halves the gap. The
// cost of a cut is then about what the line holds, whatever follows it in the text.
size_t LongestFittingStart(std::string_view text, const std::function<bool(size_t end)>& fits, size_t guess = 0);

}  // namespace fw
