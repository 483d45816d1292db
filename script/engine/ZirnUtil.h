#pragma once
// Helpers every command and the engine share: class and type names, host values to tokens,
// and the result makers of the command frame.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/base/String.h"
#include "platform/base/Variant.h"
#include "script/engine/ZirnToken.h"

namespace ZirnUtil {

std::string bool2zirnString(bool flag);  // "1" / "0"
// The name of the object's own class; a missing object raises the nil-object failure.
std::string className(const ZirnToken* token);
// Class name of a token type number; "" for a number that names no type.
std::string tokenName(int64_t type);
// Text gives a new string token; anything else its integer value as an integer token.
ZirnRef<ZirnToken> varToZirnToken(const fw::Variant& value);

// An integer result of a command. Small values come from a shared cache of immutable
// tokens (offset -1, never given another): no script can tell them from new ones.
// The cache stays empty until its first use fills it (a value asked for before is made new).
inline constexpr int64_t kSmallIntegerLow = -256, kSmallIntegerHigh = 1023;
extern ZirnToken* const* smallIntegers;
ZirnRef<ZirnToken> newIntegerResult(int64_t value);
// The shared token of a small value, or null (another value, or the cache not made yet).
inline ZirnToken* smallInteger(int64_t value) {
  const uint64_t i = uint64_t(value) - uint64_t(kSmallIntegerLow);
  return i <= uint64_t(kSmallIntegerHigh - kSmallIntegerLow) && smallIntegers ? smallIntegers[i] : nullptr;
}
inline ZirnRef<ZirnToken> integerResult(int64_t value) {
  if (ZirnToken* shared = smallInteger(value)) return ZirnRef<ZirnToken>(shared);
  return newIntegerResult(value);
}
// A text result of a command. Texts over 16 MiB are refused with "Text too long", so a
// script that keeps doubling a string ends as a script error rather than taking the memory.
constexpr size_t kMaxTextResult = size_t(16) << 20;
ZirnRef<ZirnToken> stringResult(std::string text);
// Elements one command may make in one step (ARRAY, EXPLODE): beyond, the program would
// stall and fill its memory inside that one step, where no step limit helps.
constexpr int64_t kMaxArrayElements = 1000000;
std::string arraySizeError(int64_t count);
// The texts of the two tokens joined; "Text too long" before anything is copied when the
// result would pass the limit above.
std::string joinedText(const ZirnToken& left, const ZirnToken& right);

// Whether the text is plain ASCII, eight bytes at a time.
inline bool plainAscii(std::string_view s) {
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}
// What comparing the two texts letter case ignored costs, charged to the steps.
inline void chargeComparing(std::string_view a, std::string_view b, int64_t asciiPerByte = 1,
                            int64_t otherPerByte = ZirnMemory::kFoldedComparing) {
  ZirnMemory::addReading(a.size() + b.size(), plainAscii(a) && plainAscii(b) ? asciiPerByte : otherPerByte);
}
// What searching the text for the part costs at worst, charged to the steps: the search is
// linear in both, at a rate set by the part (one ASCII byte is looked for as a copy reads;
// a longer ASCII part may compare bytes twice; beyond ASCII the text is folded); `passes`
// the searches made along the whole text.
inline int64_t searchingRate(std::string_view part, bool partAscii) {
  if (!partAscii) return ZirnMemory::kFoldedSearching;
  return part.size() > 1 ? ZirnMemory::kSearching : 1;
}
inline int64_t searchingWork(std::string_view text, std::string_view part) {
  return int64_t(text.size() + part.size()) * searchingRate(part, plainAscii(part));
}
inline void chargeSearching(std::string_view text, std::string_view part, size_t passes = 1) {
  ZirnMemory::addWork(searchingWork(text, part) * int64_t(passes));
}

// STRLEN's answer, the characters of the text: plain ASCII is noted on the token, and a walk
// of the text is charged.
inline int64_t textLength(const StringToken& t) {
  if (t.knownAscii()) return int64_t(t.data.size());
  const std::string_view s = t.data;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  // A character never starts before an ASCII byte it would include, so the rest counts alone.
  t.noteAscii(i == s.size());
  ZirnMemory::addReading(i + (s.size() - i) * size_t(ZirnMemory::kCharacterWalk));
  return int64_t(i) + (i < s.size() ? fw::String::Len(s.substr(i)) : 0);
}

// SUBSTR's answer: whether the text holds the part, letter case ignored; an empty part is
// held by no text.
// `bothAscii`: the caller knows both to be plain ASCII, so no walk finds it out again.
inline bool holdsText(std::string_view text, std::string_view part, bool bothAscii = false) {
  if (bothAscii) ZirnMemory::addReading(text.size() + part.size(), searchingRate(part, true));
  else chargeSearching(text, part);
  return !part.empty() && fw::String::Contains(text, part);
}

}  // namespace ZirnUtil
