#pragma once
// Script texts of a hostile shape, shared by the tests and the benchmarks.
#include <iterator>
#include <random>
#include <string>

namespace kc_test {

// 4 KiB of blocks, texts, escapes and words in no order a branch predictor learns, written
// as the inside of a script's text literal.
inline std::string MixedBlocksAndTexts() {
  static const char* const kinds[] = {"{}", R"z("")z", R"z("\\")z", R"z("a\"b")z", "x", " ", "{x}", R"z("{")z"};
  std::minstd_rand pick(178);
  std::string piece;
  while (piece.size() < 4096) piece += kinds[pick() % std::size(kinds)];
  std::string literal;
  for (const char c : piece) {
    if (c == '"' || c == '\\') literal += '\\';
    literal += c;
  }
  return literal;
}

// Script that leaves on the stack the text X, between quotes when `quoted`, in the middle of
// `depth` blocks.
inline std::string XInBlocks(bool quoted, int depth) {
  return std::string(quoted ? R"z("\""X&"\""&X=)z" : "") + "\"" + std::string(size_t(depth), '{') + "\"X&\"" +
         std::string(size_t(depth), '}') + "\"&";
}

}  // namespace kc_test
