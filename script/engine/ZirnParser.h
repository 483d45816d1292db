#pragma once
// The tokenizer and the event-handler parser. Script text is read as bytes: only ASCII
// bytes mean anything to the grammar, and a byte 0 ends the text. Token offsets are byte
// positions: the base offset handed in plus the index of the token's first byte.
//
// Each braced block is copied (comments removed) and tokenized by a nested call; blocks
// nested deeper than 256 are refused with a parse error at the brace, so a hostile script
// cannot exhaust the native stack.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "script/engine/ZirnEventHandlers.h"
#include "script/engine/ZirnTokenList.h"

class ZirnManager;

class ZirnParser {
public:
  static constexpr int kMaxNesting = 256;

  explicit ZirnParser(ZirnManager* owner, void* ignored = nullptr);

  // A new list of the text's tokens; `semicolonComments` lets ";" start a comment at this
  // level ("#" always does; nested blocks always strip both). Raises ZirnError on a parse
  // error; no partial list is returned.
  ZirnRef<ZirnTokenList> tokenize(std::string_view text, int64_t baseOffset, bool semicolonComments);
  // The handlers of an ON-handler script (possibly none). Raises the ZirnError of a body
  // that cannot be tokenized.
  std::shared_ptr<ZirnEventHandlers> parseEventHandlers(std::string_view text);

  static bool isWhiteSpc(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static bool isWordChar(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= ':') || c == '_' || c == '.';
  }
  static bool isHexChar(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

  ZirnManager* manager;
  int64_t offset { 0 };  // where the token being read began
  int64_t so { 0 };      // read position

private:
  uint8_t sc(int64_t i) const {
    int64_t p = so + i;
    return p >= 0 && p < int64_t(script_.size()) ? uint8_t(script_[size_t(p)]) : 0;
  }
  // `block`: the copy of a block's text that `bytes` views, handed on to the list as its
  // source once read (none for a whole text, which the list copies).
  ZirnRef<ZirnTokenList> tokenizeBytes(std::string_view bytes, int64_t baseOffset, bool semicolonComments,
                                       std::string* block);
  ZirnRef<ZirnTokenList> parseAtomList(int64_t n);
  ZirnRef<ZirnToken> parseStringLiteral();
  ZirnRef<ZirnToken> parseNumber();
  ZirnRef<ZirnToken> parseSymbol();
  void skipComment();
  // The budget a reading counts against: the one of the run in hand, else the owner's.
  ZirnMemory* budget() const;

  std::string_view script_;
  std::string buffer_;
  int depth_ { 0 };
};
