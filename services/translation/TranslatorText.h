#pragma once
// Cleaning a chat line before it is looked up or translated, cutting it into pieces, and
// the one form of language codes used in cache keys and comparisons. No state.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TranslatorModule {

// Drops every supplementary-plane character, U+200D and U+FE00..U+FE0F; runs of spaces
// become one; trimmed.
std::string StripEmoji(std::string_view text);
// Runs of three or more equal characters (letter case ignored) become one.
std::string CollapseElongations(std::string_view text);
bool IsNaturalChar(int64_t codePoint);
// Short tokens all unnatural, or longer ones at least 30% unnatural.
bool IsWeirdToken(std::string_view token);
// Ordinary runs of words (flag false) and weird tokens (flag true), in order.
void BuildWeirdnessSegments(std::string_view text, std::vector<std::string>& segments, std::vector<bool>& weird);
// Sentences end at "? " and "! "; at least one element.
std::vector<std::string> SplitSentences(const std::string& text);
// Lower case, "zh" -> "zh-Hans", "" -> "auto".
std::string NormalizeLangCode(std::string_view code);

}  // namespace TranslatorModule
