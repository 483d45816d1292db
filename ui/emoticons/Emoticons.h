#pragma once
// The emoticon table: 50 built-in emoticons and 9 extra ones, each with a shortcode
// (":smile:"), ASCII faces (":)"), a Unicode emoji and a picture from the "Emoticons"
// folder of the installation; the chat tokenizer that finds them in chat text, the
// replacement of shortcodes by Unicode emoji for plain-text outputs, and the inline
// layout that measures and draws chat with the pictures standing among the words.
//
// Shortcodes and faces are looked up with ASCII letters folded (":p", ":SMILE:" work);
// Unicode keys are byte-exact.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/emoticons/EmoticonToken.h"

class MyPicture;
class MyGraphics;

namespace Emoticons {

// ASCII-folding text keys (shortcodes and faces).
struct FoldedMap {
  std::unordered_map<std::string, int64_t> slots;
  // First bytes (folded) and the longest length of the keys ever filed: most chat words
  // are turned away without a look-up.
  bool firstByte[256] = {};
  size_t longest = 0;
  const int64_t* Find(std::string_view key) const;
  void Set(std::string_view key, int64_t slot);
  bool Remove(std::string_view key);
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  size_t Count() const { return slots.size(); }
};
struct FoldedTextMap {
  std::unordered_map<std::string, std::string> texts;
  const std::string* Find(std::string_view key) const;
  void Set(std::string_view key, const std::string& value);
  bool Remove(std::string_view key);
  size_t Count() const { return texts.size(); }
};
std::string FoldKey(std::string_view key);
// One code point (up to 10FFFF) as UTF-8.
std::string Utf8FromCodePoint(uint32_t cp);
// Bytes of the UTF-8 sequence a byte starts (1 for any byte that starts none).
int64_t Utf8SequenceLength(uint8_t firstByte);
bool AllSingleBytes(std::string_view text);

// ---- module state (absent dictionaries are empty optionals)
extern std::vector<std::shared_ptr<MyPicture>> emoticonImages;
extern std::vector<std::string> emoticonNames;
extern std::optional<FoldedMap> emoticonMap;
extern std::optional<FoldedTextMap> unicodeMap;
extern std::optional<std::unordered_map<std::string, int64_t>> unicodeToIndex;
extern int64_t mUniMaxBytes;
extern float mEmoSizeOverride;
extern std::vector<bool> mPickable;
extern std::vector<int64_t> mVisible;
extern bool emoticonReady;
extern int64_t mSeasonalStart;
extern std::optional<FoldedMap> mOverriddenMap;
extern std::optional<FoldedTextMap> mOverriddenUni;

// Everything back to the program's start (tests).
void Reset();

// ---- the table
// The fixed rows: built-in names with their code points, the extra names with theirs.
struct Row {
  const char* name;
  uint32_t codePoint;
};
extern const Row kBuiltIn[50];
extern const Row kExtra[9];
void InitEmoticons();
std::string ShortcodeForSlot(int64_t slot);
void RebuildVisible();
// By picker position (an index into mVisible): nothing or empty out of range.
int64_t EmoticonCount();
int64_t SlotAtPosition(int64_t position);
std::shared_ptr<MyPicture> EmoticonImage(int64_t position);
std::string EmoticonShortcode(int64_t position);

// ---- seasonal slots (codes in ":name:" form, 1 to 64 bytes, no blank or control byte)
bool IsSeasonalCode(const std::string& code);
int64_t SeasonalStartIndex();
int64_t SeasonalCount();
void RegisterSeasonal(const std::string& code, std::shared_ptr<MyPicture> picture, const std::string& unicode);
void ClearSeasonal();

// ---- Unicode
void RegisterUnicodeKey(const std::string& text, int64_t slot);
// Position and last are 1-based byte positions; -1 and length 0 when nothing matches.
int64_t MatchUnicodeEmojiAt(std::string_view text, int64_t start, int64_t last, int64_t& length);
bool HasUnicodeEmoji(std::string_view text);
std::string ReplaceWithUnicode(const std::string& text);

// ---- tokenizer
std::vector<EmoticonToken> TokenizeChat(const std::string& text);
void AppendTextToken(const std::string& text, std::vector<EmoticonToken>& tokens);
bool IsWholeEmoticon(const std::string& text);
bool HasEmoticons(const std::string& text);

// ---- layout (sizes are width, height)
int64_t EmoticonPixelSize(int64_t fontSize);
std::vector<float> LayoutEmoticons(MyGraphics* g, const std::string& text, float x, float y, float wrapWidth,
                                   float boxHeight, bool draw);
std::vector<float> MeasureChatWithEmoticons(MyGraphics* g, const std::string& text, float wrapWidth, float boxHeight);
void DrawChatWithEmoticons(MyGraphics* g, const std::string& text, float x, float y, float wrapWidth, float boxHeight);
std::vector<float> MeasureLineWithEmoticons(MyGraphics* g, const std::string& text, float emoticonSize);
void DrawLineWithEmoticons(MyGraphics* g, const std::string& text, float x, float y, float emoticonSize);

}  // namespace Emoticons
