// The chat tokenizer: whole words that are emoticon keys, Unicode emoji inside the plain
// runs, and one token per tab.
#include "ui/emoticons/Emoticons.h"

namespace Emoticons {

namespace {
bool Ready() { return emoticonReady && emoticonMap.has_value(); }
// A slot of -1 (no match), a slot past the table and a slot without a picture all come back as
// null, so callers test only the picture.
std::shared_ptr<MyPicture> ImageOfSlot(int64_t slot) {
  return slot >= 0 && slot < int64_t(emoticonImages.size()) ? emoticonImages[size_t(slot)] : nullptr;
}
}  // namespace

// Cuts one plain run into text pieces and emoji pieces, in order. Positions are 1-based, as
// MatchUnicodeEmojiAt expects, which is why each access to text subtracts one.
void AppendTextToken(const std::string& text, std::vector<EmoticonToken>& tokens) {
  if (text.empty()) return;
  if (!unicodeToIndex || unicodeToIndex->empty() || AllSingleBytes(text)) {
    tokens.push_back({ false, text, nullptr, {} });
    return;
  }
  const int64_t n = int64_t(text.size());
  int64_t pieceStart = 1, scan = 1;
  while (scan <= n) {
    const int64_t len = Utf8SequenceLength(uint8_t(text[size_t(scan - 1)]));
    int64_t matched = 0, slot = -1;
    if (len > 1) slot = MatchUnicodeEmojiAt(text, scan, n, matched);
    auto image = ImageOfSlot(slot);
    // A matched emoji without a picture stays in the text. The step is one whole UTF-8 character,
    // so a search never begins in the middle of one.
    if (!image) {
      scan += len;
      continue;
    }
    if (pieceStart < scan) tokens.push_back({ false, text.substr(size_t(pieceStart - 1), size_t(scan - pieceStart)), nullptr, {} });
    tokens.push_back({ true, {}, image, ShortcodeForSlot(slot) });
    // The matched length includes trailing variation selectors and skin tones, so they do not show
    // up at the head of the next text piece.
    scan += matched;
    pieceStart = scan;
  }
  if (pieceStart <= n) tokens.push_back({ false, text.substr(size_t(pieceStart - 1)), nullptr, {} });
}

std::vector<EmoticonToken> TokenizeChat(const std::string& text) {
  std::vector<EmoticonToken> tokens;
  if (!Ready()) {
    tokens.push_back({ false, text, nullptr, {} });
    return tokens;
  }
  std::string pending;
  size_t segStart = 0;
  bool firstSegment = true;
  while (true) {
    const size_t tab = text.find('\t', segStart);
    const size_t segEnd = tab == std::string::npos ? text.size() : tab;
    // The tab token is pushed on entering the next segment, after the run before it has been
    // flushed: "a\tb" gives "a", the tab, then "b".
    if (!firstSegment) {
      if (!pending.empty()) AppendTextToken(pending, tokens), pending.clear();
      tokens.push_back({ false, "\t", nullptr, {} });
    }
    bool firstWord = true;
    for (size_t w = segStart;;) {
      size_t sp = text.find(' ', w);
      // A space beyond the tab belongs to a later segment, so the word ends at this segment's end.
      if (sp == std::string::npos || sp > segEnd) sp = segEnd;
      const std::string_view word(text.data() + w, sp - w);
      const bool lastWord = sp == segEnd;
      const int64_t* slot = word.empty() ? nullptr : emoticonMap->Find(word);
      if (slot) {
        if (!pending.empty()) AppendTextToken(pending, tokens), pending.clear();
        tokens.push_back({ true, {}, ImageOfSlot(*slot), std::string(word) });
        // The space after an emoticon opens the next text run.
        if (!lastWord) pending = " ";
      } else if (pending.empty() && firstWord) {
        pending = word;
      } else {
        // A space is added only where the run does not already end in one: after an emoticon,
        // pending is " " and the word "a" makes it " a", not two spaces and "a".
        if (pending.empty() || pending.back() != ' ') pending += ' ';
        pending += word;
      }
      firstWord = false;
      if (lastWord) break;
      w = sp + 1;
    }
    firstSegment = false;
    if (tab == std::string::npos) break;
    segStart = tab + 1;
  }
  if (!pending.empty()) AppendTextToken(pending, tokens);
  return tokens;
}

bool IsWholeEmoticon(const std::string& text) {
  if (!emoticonMap) return false;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t a = 0, b = text.size();
  while (a < b && blank(text[a])) ++a;
  while (b > a && blank(text[b - 1])) --b;
  // Text made of blanks only leaves a equal to b and is no emoticon.
  return a < b && emoticonMap->Has(std::string_view(text).substr(a, b - a));
}

bool HasEmoticons(const std::string& text) {
  if (!Ready()) return false;
  size_t w = 0;
  // The loop runs one step past the last byte so that the end of the text closes the last word
  // just as a space or tab does.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ' && text[i] != '\t') continue;
    if (i > w && emoticonMap->Has(std::string_view(text).substr(w, i - w))) return true;
    w = i + 1;
  }
  return HasUnicodeEmoji(text);
}

}  // namespace Emoticons
