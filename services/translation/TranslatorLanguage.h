#pragma once
// Local tests that judge one chat line without asking any service: whether its words read
// as the reader's language, whether they look like another language the program knows a
// few words of, whether it holds accented Latin or letters of another script, and how many
// words it has. Speaker trust asks them before a trusted person's line is left unsent.
// Nothing here keeps state apart from the word table, built once.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TranslatorModule {

// The UTF-8 text's code points; a byte that starts no character counts as one code point
// of its own value, so damaged text is still walked to its end.
std::u32string CodePoints(std::string_view text);
// One code point as UTF-8.
void AppendUTF8(std::string& out, char32_t c);

// Language code to its space-padded word list (" the you ... "), in table order.
const std::vector<std::pair<std::string, std::string>>& LanguageWords();

bool ReadsAsReaderLanguage(const std::string& text, const std::string& lang);
bool LooksLikeOtherLanguage(const std::string& text, const std::string& lang);
bool HasAccentedLatin(const std::string& text);
bool HasOtherScriptLetters(const std::string& text);
// Words separated by spaces and tabs only.
int64_t CountWords(const std::string& text);

}  // namespace TranslatorModule
