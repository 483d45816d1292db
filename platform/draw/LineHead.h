#pragma once
// The head of a long line, measured first where only "wider than" is asked (the wrap's
// words, Graphics::TextWidthOfLines with a width enough, which then answers the head's
// width), and laid out alone where the line is drawn unwrapped and only its start can
// show: a line is at least as wide as its head, and one layout of a long line costs its
// whole length.
#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

// A line's first kLineHeadBytes, cut at a character's start; a shorter line whole.
constexpr size_t kLineHeadBytes = 1024;
std::string_view LineHead(std::string_view line);

// The fewest bytes (at least kLineHeadBytes) a head of this line of valid UTF-8 may have so
// that, laid out alone and unwrapped, it draws what the whole line draws up to near its
// cut; npos when no head may stand for the line. That takes one line that reads left to
// right only: no line break in it, and no character bidi runs right to left, which could
// bring the tail to the front. The head holds the line's first character of a script of
// its own, since the digits, spaces and signs before it are shaped in that script.
size_t LineHeadFloor(std::string_view line);
// The first place at or after `at` in a line of valid UTF-8 that cuts no cluster of
// characters drawn as one (a base and its marks, a joined or modified emoji, a flag, a
// Hangul syllable); the line's size when none is left.
size_t LineHeadCut(std::string_view line, size_t at);

// The combining marks one cluster keeps where a text is drawn: past a few dozen they only
// heap up on one place, and shaping a cluster costs the square of its marks.
constexpr size_t kMaxClusterMarks = 30;
// The text with the marks past kMaxClusterMarks that follow one character (zero-width
// joiners among them) left out: the text itself when none has that many, else a copy in
// `store`. A bad byte is a character of its own.
std::string_view CappedMarks(std::string_view text, std::string& store);

}  // namespace fw
