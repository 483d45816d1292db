/*
 * Judges a line by two cheap means: its words, looked up in short lists of very common words for
 * seven languages, and the Unicode ranges of its characters. The word tests cut the line with
 * DistinctWords and compare each word with the reader's list and with all the others; the
 * character tests walk the code points that CodePoints decodes. The lists are small and overlap,
 * so the results are hints, and a line of unlisted words reads as neither the reader's language
 * nor another.
 */
#include "services/translation/TranslatorLanguage.h"

#include <algorithm>
#include <unordered_set>

#include "platform/base/String.h"

namespace TranslatorModule {

std::u32string CodePoints(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow. ASCII, stray continuation bytes and 0xF8 upwards
    // give 0 and take the single-byte path below.
    const size_t extra = b >= 0xF8 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 3 ? (b & 0x07) : extra == 2 ? (b & 0x0F) : (b & 0x1F);
    // The whole sequence must fit in the text, so a character cut off at the end is never read
    // past it; its bytes come out one by one.
    bool good = extra > 0 && i + extra < s.size();
    for (size_t k = 1; good && k <= extra; ++k) {
      const unsigned char n = static_cast<unsigned char>(s[i + k]);
      good = (n & 0xC0) == 0x80;
      // Each following byte adds six bits. For E2 82 AC the value goes from 0x02 to 0x82 to
      // 0x20AC, the euro sign.
      c = (c << 6) | (n & 0x3F);
    }
    if (good) {
      out.push_back(c);
      i += extra + 1;
    } else {
      out.push_back(b);
      ++i;
    }
  }
  return out;
}

// The reverse of CodePoints for valid text: U+00E9 is below 0x800 and becomes C3 A9.
void AppendUTF8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

const std::vector<std::pair<std::string, std::string>>& LanguageWords() {
  // Each list must begin and end with a space, since InList looks for a word with a space on both
  // sides. Entries must be lower case and free of the characters DistinctWords cuts at, or they
  // can never match; the apostrophe is not one of them, so "don't" stays whole. Words may stand in
  // several lists.
  static const std::vector<std::pair<std::string, std::string>> table = {
      {"en", " the you your is are what and with this that have i my me can do dont don't not how it was will "
             "would im i'm we they he she to of for no yes hello thanks "},
      {"es", " el la los las que de y o en es por para con no una un yo tu como pero mi muy bien hola gracias "
             "esta está eso este lo se qué cómo también ya pues bueno estoy estas estás soy eres voy hay aqui "
             "aquí ahora nada porque cuando ustedes nosotros "},
      {"pt", " o os as que de e em é não nao uma um eu você voce com para muito obrigado obrigada tudo bem isso "},
      {"fr", " le la les des est et je tu vous pas que une un de du pour avec ce c'est oui merci bonjour ça ca "
             "mais sur dans toi moi suis ai fait tout rien allo salut "},
      {"it", " il lo la gli che di e è non una un io tu per con sono ciao grazie molto "},
      {"de", " der die das und ist ich du nicht ein eine mit zu wie was ja nein danke hallo "},
      {"tr", " ve bir bu ne ben sen değil mi çok için ile evet hayır merhaba "},
  };
  return table;
}

namespace {

const std::string* ListOf(const std::string& lang) {
  for (const auto& [code, list] : LanguageWords())
    if (code == lang) return &list;
  return nullptr;
}

bool InList(const std::string& list, const std::string& word) {
  return list.find(" " + word + " ") != std::string::npos;
}

bool InOtherList(const std::string& lang, const std::string& word) {
  for (const auto& [code, list] : LanguageWords())
    if (code != lang && InList(list, word)) return true;
  return false;
}

// The line's distinct words, lower-cased, cut at spaces and the separator characters.
std::vector<std::string> DistinctWords(const std::string& text) {
  // The last two-byte entries are the inverted question and exclamation marks in UTF-8, replaced
  // as whole pairs so that no other character loses a byte.
  static const char* const kSeparators[] = {".", ",", "!", "?", ";", ":", "\"", "(", ")", "\xC2\xBF", "\xC2\xA1",
                                            "*", "-"};
  std::string line = " " + fw::String::Lowercase(text) + " ";
  for (const char* sep : kSeparators) line = fw::String::ReplaceAllB(line, sep, " ");
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= line.size()) {
    size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    if (end > start) {
      std::string word = line.substr(start, end - start);
      // Repeats are dropped, so a word said five times weighs as much as one said once.
      if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
    }
    start = end + 1;
  }
  return words;
}

}  // namespace

// Words found both in this list and in another, such as "no" in English and Spanish, count for
// neither side. For "en", "the casa" gives 1 against 0 and passes, while "the que" gives 1 against
// 1 and fails. A language without a list always fails.
bool ReadsAsReaderLanguage(const std::string& text, const std::string& lang) {
  const std::string* own = ListOf(lang);
  if (!own) return false;
  int ownOnly = 0, otherOnly = 0;
  for (const auto& word : DistinctWords(text)) {
    const bool isOwn = InList(*own, word), isOther = InOtherList(lang, word);
    if (isOwn && !isOther) ++ownOnly;
    if (isOther && !isOwn) ++otherOnly;
  }
  return ownOnly >= 1 && otherOnly < ownOnly;
}

bool LooksLikeOtherLanguage(const std::string& text, const std::string& lang) {
  static const std::string kNone;
  const std::string* own = ListOf(lang);
  if (!own) own = &kNone;
  int foreign = 0;
  for (const auto& word : DistinctWords(text)) {
    // A word the reader's language shares with another is no evidence. Two different foreign words
    // are needed: "hola hola" is one, "hola gracias" is two.
    if (InList(*own, word) || !InOtherList(lang, word)) continue;
    if (++foreign >= 2) return true;
  }
  return false;
}

bool HasAccentedLatin(const std::string& text) {
  for (char32_t c : CodePoints(text))
    if (c == 0xBF || c == 0xA1 || (c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7)) return true;
  return false;
}

bool HasOtherScriptLetters(const std::string& text) {
  for (char32_t c : CodePoints(text))
    if ((c >= 0x370 && c <= 0x1FFF) || (c >= 0x3040 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF)) return true;
  return false;
}

int64_t CountWords(const std::string& text) {
  std::string t = fw::String::Trim(text);
  std::replace(t.begin(), t.end(), '\t', ' ');
  int64_t n = 0;
  size_t start = 0;
  while (start <= t.size()) {
    size_t end = t.find(' ', start);
    if (end == std::string::npos) end = t.size();
    // Neighbouring spaces give empty pieces, which are not counted: "a  b" is 2. A lone
    // punctuation mark between spaces does count.
    if (end > start) ++n;
    start = end + 1;
  }
  return n;
}

}  // namespace TranslatorModule
