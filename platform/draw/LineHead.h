#pragma once
// The head of a long line, measured first where only "wider than" is asked (the wrap's
// words, Graphics::TextWidthOfLines with a width enough, which then answers the head's
// width): a line is at least as wide as its head, and one layout of a long line costs its
// whole length.
#include <cstddef>
#include <string_view>

namespace fw {

// A line's first kLineHeadBytes, cut at a character's start; a shorter line whole.
constexpr size_t kLineHeadBytes = 1024;
std::string_view LineHead(std::string_view line);

}  // namespace fw
