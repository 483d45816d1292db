// The tokenizer: one pass over the bytes, dispatching on the first byte of each token.
#include <cstring>

#include "script/commands/ZirnCommands.h"
#include "script/engine/ZirnError.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnOperators.h"
#include "script/engine/ZirnParser.h"
#include "script/engine/ZirnParserTokens.h"

ZirnParser::ZirnParser(ZirnManager* owner, void*) : manager(owner) { buffer_.reserve(256); }

// Text parsed while a script runs is charged to the running memory; otherwise the manager's is
// used, and with no manager the result is null.
ZirnMemory* ZirnParser::budget() const {
  if (ZirnMemory* running = ZirnMemory::current()) return running;
  return manager ? manager->memory.get() : nullptr;
}

// The outermost call: the null block makes tokenizeBytes copy the text as the list's source.
// Parsing runs on the members script_, so and offset, so this must not be called on a parser that
// is still reading.
ZirnRef<ZirnTokenList> ZirnParser::tokenize(std::string_view text, int64_t baseOffset, bool semicolonComments) {
  ZirnMemory::Scope counted(budget());
  depth_ = 0;
  return tokenizeBytes(text, baseOffset, semicolonComments, nullptr);
}

// Stops on the line end or zero byte without taking it, so the caller sees that byte next.
void ZirnParser::skipComment() {
  for (uint8_t c = sc(0); c != 0 && c != '\n' && c != '\r'; c = sc(0)) ++so;
}

namespace {
// A word's look-up in the keyword table, in tokens made, as measured.
constexpr size_t kKeywordLookupTokens = 1;
inline bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }
inline bool isWordStart(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
}  // namespace

// Reads one level of text into a list. A '{' goes to parseAtomList, which calls back here with the
// block's copy and then restores script_, so and offset, so the outer loop goes on after the '}'.
ZirnRef<ZirnTokenList> ZirnParser::tokenizeBytes(std::string_view bytes, int64_t base, bool semi, std::string* block) {
  script_ = bytes;
  so = 0;
  // Each nesting level scans its block's text again.
  ZirnMemory::addWork(int64_t(bytes.size()));
  auto list = zirnMake<ZirnTokenList>();
  // Scripts run about one token per eight bytes; growing the array costs more than this.
  list->tokenList->tokens.reserve(bytes.size() / 8 + 1);
  // What is made is charged as a command's values are (see ZirnMemory): the list for the
  // block, and a token for each word, text, number and sign.
  ZirnMemory::addContainersMade(1);
  list->tokenList->countList();
  int64_t brackets = 0;
  // offset is read only after the token has been parsed; as parseAtomList restores it, a nested
  // list is recorded at its '{'. A word is charged twice, here and for the look-up in parseSymbol.
  auto add = [&](ZirnRef<ZirnToken> t) {
    ZirnMemory::addTokensMade(1);
    list->addToken(std::move(t), base + offset);
  };
  auto op = [&](ZirnRef<ZirnToken> t, int64_t length) {
    so += length;
    add(std::move(t));
  };
  for (;;) {
    uint8_t c = sc(0);
    if (c == 0) break;
    offset = so;
    switch (c) {
      case ' ':
      case '\t':
      case '\n':
      case '\r': ++so; break;
      case '#': skipComment(); break;
      case ';':
        // Without semi only the ';' itself is dropped and the rest of its line is read as tokens.
        // Blocks are read with semi set, whatever the outer level has.
        if (semi) skipComment();
        else ++so;
        break;
      // parseAtomList reads the block at n + 1, so base - 1 hands it this level's base.
      case '{': add(parseAtomList(base - 1)); break;
      case '"': add(parseStringLiteral()); break;
      case '}': throw ZirnError("Parse error: unexpected '}' encountered", base + offset);
      case '[':
        ++brackets;
        op(zirnMake<ArrayMarkToken>(-1), 1);
        break;
      case ']':
        // The count belongs to this level alone: a ']' inside a block cannot close a '[' outside
        // it.
        if (--brackets < 0) throw ZirnError("Parse error: encountered a ']' without a matching '['.", base + offset);
        op(zirnMake<ArrayParseToken>(), 1);
        break;
      case '!':
        // Longer signs are tried first, here and below; otherwise "!==" would come out as "!=" and
        // "=".
        if (sc(1) == '=' && sc(2) == '=') op(zirnMake<ExactInequalityOperator>(), 3);
        else if (sc(1) == '=') op(zirnMake<InequalityOperator>(), 2);
        else op(zirnMake<LogicalNotOperator>(), 1);
        break;
      case '=':
        if (sc(1) == '=' && sc(2) == '=') op(zirnMake<ExactEqualityOperator>(), 3);
        else if (sc(1) == '=') op(zirnMake<EqualityOperator>(), 2);
        else op(zirnMake<AssignOperator>(), 1);
        break;
      case '+':
        if (sc(1) == '+') op(zirnMake<UnaryIncrementOperator>(), 2);
        else if (sc(1) == '=') op(zirnMake<AdditionAssignmentOperator>(), 2);
        else op(zirnMake<AdditionOperator>(), 1);
        break;
      case '-':
        // A '-' right before a digit belongs to the number, even after a value: "5-3" gives 5 and
        // -3, while "5 - 3" gives the subtraction operator.
        if (isDigit(sc(1))) add(parseNumber());
        else if (sc(1) == '-') op(zirnMake<UnaryDecrementOperator>(), 2);
        else if (sc(1) == '=') op(zirnMake<SubtractionAssignmentOperator>(), 2);
        else op(zirnMake<SubtractionOperator>(), 1);
        break;
      case '<':
        if (sc(1) == '>') op(zirnMake<InequalityOperator>(), 2);
        else if (sc(1) == '=') op(zirnMake<LessThanOrEqualToOperator>(), 2);
        else op(zirnMake<LessThanOperator>(), 1);
        break;
      case '>':
        if (sc(1) == '=') op(zirnMake<GreaterThanOrEqualToOperator>(), 2);
        else op(zirnMake<GreaterThanOperator>(), 1);
        break;
      case '*':
        if (sc(1) == '=') op(zirnMake<MultiplicationAssignmentOperator>(), 2);
        else op(zirnMake<MultiplicationOperator>(), 1);
        break;
      case '/':
        if (sc(1) == '=') op(zirnMake<DivisionAssignmentOperator>(), 2);
        else op(zirnMake<DivisionOperator>(), 1);
        break;
      case '&':
        if (sc(1) == '=') op(zirnMake<ConcatAssignmentOperator>(), 2);
        else op(zirnMake<ConcatOperator>(), 1);
        break;
      case '%':
        if (sc(1) == '=') op(zirnMake<ModuloAssignmentOperator>(), 2);
        else op(zirnMake<ModuloOperator>(), 1);
        break;
      default:
        // A byte that starts no token, such as a comma, is passed over without an error.
        if (isDigit(c)) add(parseNumber());
        else if (isWordStart(c)) add(parseSymbol());
        else ++so;
        break;
    }
  }
  // A block read to its end gives its own string to the list, so bytes and script_ must not be
  // read after that move. An empty block sets no source.
  if (!block) list->setSourceScript(std::string(bytes));
  else if (so > 0 && so == int64_t(block->size())) list->setSourceScript(std::move(*block));  // a level's one copy
  else if (so > 0) list->setSourceScript(std::string(script_.substr(0, size_t(so))));
  script_ = {};
  list->characterOffsetCompensation = base;
  return list;
}

ZirnRef<ZirnToken> ZirnParser::parseStringLiteral() {
  ++so;
  int quotes = 1;
  std::string value;
  for (;;) {
    uint8_t c = sc(0);
    if (c == 0) break;
    if (c == '"') {
      ++so;
      ++quotes;
      break;
    }
    if (c == '\\') {
      ++so;
      uint8_t e = sc(0);
      // At most two hex digits are taken: "\x4A" gives 4, then 4 * 16 + 10 = 74, and "\x" with
      // none gives a zero byte. Before other bytes the backslash is just dropped, so "\n" is the
      // letter n.
      if (e == 'x') {
        ++so;
        int v = 0;
        for (int i = 0; i < 2 && isHexChar(sc(0)); ++i, ++so) {
          uint8_t h = sc(0);
          v = v * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
        }
        value.push_back(char(v));
      } else if (e != 0) {
        value.push_back(char(e));
        ++so;
      }
      continue;
    }
    // Copy the run of plain bytes at once.
    int64_t start = so;
    while (so < int64_t(script_.size()) && script_[size_t(so)] != '"' && script_[size_t(so)] != '\\' &&
           script_[size_t(so)] != 0)
      ++so;
    value.append(script_.data() + start, size_t(so - start));
  }
  // quotes reaches two only at a closing quote, so a text that ends after a backslash is refused
  // too.
  if (quotes < 2) throw ZirnError("End of string not found.", so);
  return zirnMake<StringToken>(std::move(value), -1);
}

ZirnRef<ZirnToken> ZirnParser::parseNumber() {
  bool negative = false;
  if (sc(0) == '-') {
    negative = true;
    ++so;
  }
  // A 32-bit accumulator that wraps, as scripts have always seen it.
  uint32_t v = 0;
  for (uint8_t c = sc(0); isDigit(c); c = sc(0)) {
    v = v * 10u + uint32_t(c - '0');
    ++so;
  }
  if (negative) v = 0u - v;
  // 4294967295 comes out as -1 and 2147483648 as -2147483648.
  return zirnMake<IntegerToken>(int64_t(int32_t(v)), int64_t(-1));
}

// Needs isWordChar to accept whatever isWordStart does, else so would not move and tokenizeBytes
// would meet the same byte forever.
ZirnRef<ZirnToken> ZirnParser::parseSymbol() {
  buffer_.clear();
  int64_t start = so;
  while (isWordChar(sc(0))) ++so;
  buffer_.append(script_.data() + start, size_t(so - start));
  // Only ASCII letters are raised; the keyword look-up and the variable's name both use the raised
  // form.
  for (char& c : buffer_)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  // The look-up in the keyword table.
  ZirnMemory::addTokensMade(kKeywordLookupTokens);
  if (ZirnRef<ZirnToken> keyword = ZirnCommands::DefaultCommands(buffer_)) return keyword;
  return zirnMake<VariableToken>(buffer_, -1);
}
