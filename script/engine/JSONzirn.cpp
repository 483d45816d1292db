#include "script/engine/JSONzirn.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "core/StringUtils.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "script/engine/ZirnError.h"
#include "script/engine/ZirnMemory.h"
#include "script/engine/ZirnUtil.h"

namespace JSONzirn {

std::string mText;
int64_t pointer = 0;
std::string resultString;

namespace {

int depth = 0;
// Values read or written by the call in hand: each is charged to the run as an element
// made, so a loop over a text of many elements meets the step limit by the work it does.
size_t values = 0;
struct ChargeValues {
  explicit ChargeValues(size_t textBytes) : textBytes(textBytes) { values = 0; }
  ~ChargeValues() {
    ZirnMemory::addElementsRead(values);
    ZirnMemory::addReading(textBytes, ZirnMemory::kCharacterWalk);
  }
  size_t textBytes;
};
const char* const kBad = "Could not parse content as json.";

// What the value read last made, in bytes its container holds for it (see `holdMade`): a
// token for a text, a token and its store for an array or a hash, nothing for a null or a
// short text read before (whose token is shared, as texts never change).
int64_t lastMade = 0;
// The short texts read so far by the call in hand, so that a text of many equal numbers or
// names makes one token of each; the first few thousand kinds are kept.
constexpr size_t kSharedTexts = 4096;
std::unordered_map<std::string, ZirnRef<ZirnToken>> sharedTexts;

ZirnRef<ZirnToken> textToken(std::string text) {
  const bool small = text.size() < StringToken::kCountedLength;
  if (small) {
    const auto found = sharedTexts.find(text);
    if (found != sharedTexts.end()) {
      lastMade = 0;
      return found->second;
    }
  }
  ZirnMemory::addTokensMade(1);
  lastMade = ZirnMemory::kMadeTokenBytes;
  if (!small || sharedTexts.size() >= kSharedTexts) return zirnMake<StringToken>(std::move(text), -1);
  ZirnRef<ZirnToken> token = zirnMake<StringToken>(text, -1);
  sharedTexts.emplace(std::move(text), token);
  return token;
}
// A container made for an array or an object.
void containerMade() {
  ZirnMemory::addContainersMade(1);
  lastMade = ZirnMemory::kMadeContainerBytes;
}

struct Nest {
  Nest() {
    if (++depth > kMaxNesting) {
      --depth;
      throw ZirnError(std::string(kBad) + " Nested deeper than " + std::to_string(kMaxNesting) + " levels.", -1);
    }
  }
  ~Nest() { --depth; }
};

// Set when the last read met the end of the text (and gave a zero byte): a step back after
// it stays at the end, so a text cut short ends in the error of what was due there rather
// than reading its last byte again, which took an object missing its last brace as whole.
// A zero byte inside the text is a byte like any other.
bool readAtEnd = false;

uint8_t getChar() {
  readAtEnd = !(pointer >= 0 && pointer < int64_t(mText.size()));
  if (!readAtEnd) return uint8_t(mText[size_t(pointer++)]);
  return 0;
}
void stepBack() {
  if (!readAtEnd) --pointer;
}
uint8_t peek() { return pointer >= 0 && pointer < int64_t(mText.size()) ? uint8_t(mText[size_t(pointer)]) : 0; }
void skipWhiteSpace() {
  for (;;) {
    uint8_t c = getChar();
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      stepBack();
      return;
    }
  }
}
// The four bytes from `at`; fewer than four left are not the word, so a literal cut short by
// the end of the text is a value that begins with no byte a value begins with, and fails
// with the reader's own message, as every other text cut short does.
bool fourBytesAre(int64_t at, const char* word) {
  if (at < 0 || at + 4 > int64_t(mText.size())) return false;
  return mText.compare(size_t(at), 4, word) == 0;
}

void appendUtf8(std::string& out, uint32_t cp) {
  // Lone surrogate halves have no UTF-8 form: the replacement character stands in.
  if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string parseString() {
  resultString.clear();
  if (getChar() != '"') throw ZirnError(std::string(kBad) + " Missing \"\" character.", -1);
  for (;;) {
    uint8_t c = getChar();
    if (c == '"' || (c == 0 && readAtEnd)) return resultString;
    if (c != '\\') {
      resultString += char(c);
      continue;
    }
    uint8_t e = getChar();
    switch (e) {
      case '"':
      case '\\':
      case '/': resultString += char(e); break;
      case 'b': resultString += '\b'; break;
      case 'f': resultString += '\f'; break;
      case 'n': resultString += '\n'; break;
      case 'r': resultString += '\r'; break;
      case 't': resultString += '\t'; break;
      case 'u': {
        if (pointer + 4 > int64_t(mText.size()))
          throw ZirnError(std::string(kBad) + "  Invalid unicode hex string.", -1);
        // Leading hex digits count, as the framework reads hexadecimal text.
        uint32_t cp = 0;
        for (int i = 0; i < 4; ++i) {
          char h = mText[size_t(pointer + i)];
          int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
          if (d < 0) break;
          cp = cp * 16 + uint32_t(d);
        }
        pointer += 4;
        appendUtf8(resultString, cp);
        break;
      }
      default: throw ZirnError(kBad, -1);
    }
  }
}

// The byte a message names; a zero byte (what the end of the text reads as) is named by
// nothing, since no window or log shows one.
std::string named(uint8_t c) { return c ? std::string(1, char(c)) : std::string(); }

bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

std::string parseNumber() {
  resultString.clear();
  bool integer = true;
  uint8_t c = getChar();
  if (c == '-') {
    resultString += '-';
    c = getChar();
  }
  enum { Done, Fraction, Exponent } next = Done;
  auto afterDigits = [&](uint8_t d) {
    if (d == '.') {
      resultString += '.';
      next = Fraction;
    } else if (d == 'e' || d == 'E') {
      resultString += char(d);
      next = Exponent;
    } else {
      stepBack();
      next = Done;
    }
  };
  if (c == '0') {
    resultString += '0';
    afterDigits(getChar());
  } else if (c >= '1' && c <= '9') {
    resultString += char(c);
    uint8_t d = getChar();
    while (isDigit(d)) {
      resultString += char(d);
      d = getChar();
    }
    afterDigits(d);
  } else {
    throw fw::UnsupportedFormatException();
  }
  if (next == Fraction) {
    integer = false;
    uint8_t d = getChar();
    if (!isDigit(d)) throw fw::UnsupportedFormatException();
    while (isDigit(d)) {
      resultString += char(d);
      d = getChar();
    }
    if (d == 'e' || d == 'E') {
      resultString += char(d);
      next = Exponent;
    } else {
      stepBack();
      next = Done;
    }
  }
  if (next == Exponent) {
    integer = false;
    uint8_t d = getChar();
    if (d == '+' || d == '-') resultString += char(d);
    else stepBack();
    d = getChar();
    while (isDigit(d)) {
      resultString += char(d);
      d = getChar();
    }
    stepBack();
  }
  // An exponent without digits reads as none.
  std::string digits = resultString;
  if (!digits.empty() && (digits.back() == 'e' || digits.back() == 'E' || digits.back() == '+' || digits.back() == '-'))
    while (!digits.empty() && !isDigit(uint8_t(digits.back()))) digits.pop_back();
  double v = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (integer && v > -9223372036854775808.0 && v < 9223372036854775808.0) {
    int64_t i = (v > 2147483647.0 || v < -2147483648.0) ? int64_t(v) : int64_t(int32_t(v));
    return std::to_string(i);
  }
  return fw::String::Str(v);
}

ZirnRef<ZirnToken> parseValueZirn();

ZirnRef<HashToken> parseObjectZirn() {
  Nest nest;
  ZirnHash empty;
  auto hash = zirnMake<HashToken>(&empty, false, -1);
  uint8_t c = getChar();
  skipWhiteSpace();
  if (c != '{') return {};
  skipWhiteSpace();
  if (peek() == '}') {
    ++pointer;
    return hash;
  }
  for (;;) {
    skipWhiteSpace();
    std::string key = parseString();
    skipWhiteSpace();
    if (getChar() != ':') throw ZirnError(std::string(kBad) + " Missing : character for the key:value pair.", -1);
    skipWhiteSpace();
    ZirnRef<ZirnToken> value = parseValueZirn();
    const int64_t made = lastMade;
    hash->data->SetValue(fw::Variant(key), std::move(value));  // null leaves an empty slot
    hash->data->holdMade(made);
    skipWhiteSpace();
    c = getChar();
    if (c == ',') continue;
    if (c == '}') return hash;
    throw ZirnError(std::string(kBad) + " Unexpected character: " + named(c), -1);
  }
}

ZirnRef<ArrayToken> parseArrayZirn() {
  Nest nest;
  auto array = zirnMake<ArrayToken>(nullptr, -1);
  uint8_t c = getChar();
  if (c != '[') throw ZirnError(std::string(kBad) + " Unexpected character: " + named(c), -1);
  skipWhiteSpace();
  if (peek() == ']') {
    ++pointer;
    return array;
  }
  for (;;) {
    skipWhiteSpace();
    ZirnRef<ZirnToken> value = parseValueZirn();
    const int64_t made = lastMade;
    array->data->elements.push_back(std::move(value));
    array->data->accountSlots();
    array->data->holdMade(made);
    skipWhiteSpace();
    c = getChar();
    if (c == ',') continue;
    if (c == ']') return array;
    throw ZirnError(std::string(kBad) + " Expected , or ] but got " + named(c) + " instead.", -1);
  }
}

ZirnRef<ZirnToken> parseValueZirn() {
  ++values;
  lastMade = 0;
  uint8_t c = getChar();
  if (c == 't' || c == 'f' || c == 'n') {
    int64_t at = pointer - 1;
    if (fourBytesAre(at, "true")) {
      pointer += 3;
      return textToken("true");
    }
    // "alse" after any of the three letters reads as false.
    if (fourBytesAre(at + 1, "alse")) {
      pointer += 4;
      return textToken("false");
    }
    if (fourBytesAre(at, "null")) {
      pointer += 3;
      return {};
    }
  }
  stepBack();
  if (c == '-' || isDigit(c)) return textToken(parseNumber());
  if (c == '"') return textToken(parseString());
  if (c == '{') {
    ZirnRef<ZirnToken> hash = parseObjectZirn();
    containerMade();
    return hash;
  }
  if (c == '[') {
    ZirnRef<ZirnToken> array = parseArrayZirn();
    containerMade();
    return array;
  }
  if (c == 0 && readAtEnd) {
    ZirnMemory::addTokensMade(1);
    lastMade = ZirnMemory::kMadeTokenBytes;
    return zirnMake<IntegerToken>(int64_t(0), int64_t(-1));
  }
  throw ZirnError(kBad, -1);
}

void escape(const std::string& text, std::string& out) { out += StringUtils::escapeJsonString(text); }

void serialise(const ZirnToken* token, std::string& out, int level) {
  if (level > kMaxNesting) throw ZirnError("Cannot write JSON nested deeper than " + std::to_string(kMaxNesting) + " levels.", -1);
  // Arrays and hashes shared many times over multiply what is written: bounded as every
  // text result is.
  if (out.size() > ZirnUtil::kMaxTextResult) throw ZirnError("Text too long", -1);
  ++values;
  if (!token) {
    out += "null";
    return;
  }
  switch (token->tokenType()) {
    case ZirnConstants::IntegerType: out += token->toString(); return;
    case ZirnConstants::StringType:
      out += '"';
      escape(token->toString(), out);
      out += '"';
      return;
    case ZirnConstants::HashType: {
      const auto* hash = static_cast<const HashToken*>(token);
      out += '{';
      int64_t n = hash->data ? hash->data->Count() : 0;
      for (int64_t i = 0; i < n; ++i) {
        out += '"';
        escape(hash->data->Key(i).StringValue(), out);
        out += "\":";
        serialise(hash->data->ValueAt(i).get(), out, level + 1);
        if (i + 1 < n) out += ',';
      }
      out += '}';
      return;
    }
    case ZirnConstants::ArrayType: {
      const auto& elements = static_cast<const ArrayToken*>(token)->data->elements;
      out += '[';
      for (size_t i = 0; i < elements.size(); ++i) {
        if (i) out += ',';
        serialise(elements[i].get(), out, level + 1);
      }
      out += ']';
      return;
    }
    default: throw ZirnError("Cannot pa", -1);
  }
}

}  // namespace

ZirnRef<HashToken> parseZirn(const std::string& text) {
  if (text.empty()) return {};
  const ChargeValues charge(text.size());
  pointer = 0;
  readAtEnd = false;
  mText = text;
  depth = 0;
  skipWhiteSpace();
  resultString.clear();
  resultString.reserve(512);
  struct Shared {
    ~Shared() { sharedTexts.clear(); }
  } shared;
  sharedTexts.clear();
  ZirnRef<HashToken> result = parseObjectZirn();
  if (result) {
    containerMade();
    result->data->holdMade(lastMade);
  }
  resultString.clear();
  mText.clear();
  return result;
}

std::string serialise(const ZirnToken* token) {
  if (!token) return {};
  std::string out;
  out.reserve(255);
  ChargeValues charge(0);
  serialise(token, out, 0);
  charge.textBytes = out.size();
  return out;
}

}  // namespace JSONzirn
