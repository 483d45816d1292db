// Unicode emoji keys: registering an emoticon's emoji by its bytes, finding one at a
// byte position of chat text, and replacing shortcodes by emoji for plain-text outputs.
#include "ui/emoticons/Emoticons.h"

namespace Emoticons {

namespace {
// Length judged from the first byte alone. Continuation bytes and invalid lead bytes count as 1,
// so a scan over broken UTF-8 still moves forward.
int64_t SeqLen(uint8_t b) {
  if (b >= 0xF0 && b <= 0xF4) return 4;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  return 1;
}
// 1-based byte positions; the caller keeps p and the three bytes after it within last.
bool VariationSelectorAt(std::string_view t, int64_t p) {
  // EF B8 80 to EF B8 8F is U+FE00 to U+FE0F.
  return uint8_t(t[size_t(p - 1)]) == 0xEF && uint8_t(t[size_t(p)]) == 0xB8 && uint8_t(t[size_t(p + 1)]) >= 0x80 &&
         uint8_t(t[size_t(p + 1)]) <= 0x8F;
}
bool SkinToneAt(std::string_view t, int64_t p) {
  // F0 9F 8F BB to F0 9F 8F BF is U+1F3FB to U+1F3FF, the five skin tones.
  return uint8_t(t[size_t(p - 1)]) == 0xF0 && uint8_t(t[size_t(p)]) == 0x9F && uint8_t(t[size_t(p + 1)]) == 0x8F &&
         uint8_t(t[size_t(p + 2)]) >= 0xBB && uint8_t(t[size_t(p + 2)]) <= 0xBF;
}
}  // namespace

bool AllSingleBytes(std::string_view t) {
  for (char c : t)
    if (uint8_t(c) >= 0x80) return false;
  return true;
}

int64_t Utf8SequenceLength(uint8_t firstByte) { return SeqLen(firstByte); }

void RegisterUnicodeKey(const std::string& text, int64_t slot) {
  if (!unicodeToIndex || text.empty()) return;
  if (slot < 0 || slot >= int64_t(emoticonImages.size()) || !emoticonImages[size_t(slot)]) return;
  const int64_t L = int64_t(text.size());
  std::string key;
  for (int64_t c = 1; c <= L;) {
    const int64_t n = SeqLen(uint8_t(text[size_t(c - 1)]));
    // Keys are stored without variation selectors: E2 9D A4 EF B8 8F is kept as E2 9D A4, and the
    // matcher takes up a selector that follows in the text.
    if (!(c + 2 <= L && VariationSelectorAt(text, c))) key.append(text, size_t(c - 1), size_t(n));
    c += n;
  }
  // The same lower limit of three bytes ends the search in MatchUnicodeEmojiAt; a shorter key
  // would never be tried.
  if (key.size() < 3) return;
  (*unicodeToIndex)[key] = slot;
  if (mUniMaxBytes < int64_t(key.size())) mUniMaxBytes = int64_t(key.size());
}

// Returns the slot and sets length in bytes, or returns -1 with length 0. Both start and last are
// 1-based and inclusive.
int64_t MatchUnicodeEmojiAt(std::string_view text, int64_t start, int64_t last, int64_t& length) {
  length = 0;
  if (!unicodeToIndex || start < 1) return -1;
  last = std::min<int64_t>(last, int64_t(text.size()));
  int64_t n = std::min(mUniMaxBytes, last - start + 1);
  int64_t slot = -1;
  // Longest first, so a joined sequence wins over a shorter emoji it begins with. With a longest
  // key of 8 bytes and 5 bytes left, it tries 5, 4 and 3.
  for (; n >= 3; --n) {
    auto it = unicodeToIndex->find(std::string(text.substr(size_t(start - 1), size_t(n))));
    if (it != unicodeToIndex->end()) {
      slot = it->second;
      length = n;
      break;
    }
  }
  if (slot < 0) return -1;
  int64_t g = start + length;
  // Selectors and tones may follow one another in either order, so the loop goes on until neither
  // is found. For E2 9D A4 EF B8 8F at position 1, g goes from 4 to 7 and the length becomes 6.
  for (bool absorbed = true; absorbed && g <= last;) {
    absorbed = false;
    if (g + 2 <= last && VariationSelectorAt(text, g)) g += 3, absorbed = true;
    else if (g + 3 <= last && SkinToneAt(text, g)) g += 4, absorbed = true;
  }
  length = g - start;
  return slot;
}

bool HasUnicodeEmoji(std::string_view text) {
  if (!unicodeToIndex || unicodeToIndex->empty() || text.empty() || AllSingleBytes(text)) return false;
  const int64_t L = int64_t(text.size());
  for (int64_t i = 1; i <= L;) {
    const int64_t n = SeqLen(uint8_t(text[size_t(i - 1)]));
    int64_t len = 0;
    // Single bytes are skipped without a lookup.
    if (n > 1 && MatchUnicodeEmojiAt(text, i, L, len) >= 0) return true;
    i += n;
  }
  return false;
}

std::string ReplaceWithUnicode(const std::string& text) {
  if (!unicodeMap) return text;
  bool changed = false;
  std::string out;
  out.reserve(text.size());
  size_t wordStart = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ' && text[i] != '\t') continue;
    const std::string_view word(text.data() + wordStart, i - wordStart);
    const std::string* value = word.empty() ? nullptr : unicodeMap->Find(word);
    if (value) out += *value, changed = true;
    else out += word;
    // The separator is copied as it stands, so spacing and tabs survive the replacement.
    if (i < text.size()) out += text[i];
    wordStart = i + 1;
  }
  return changed ? out : text;
}

}  // namespace Emoticons
