#pragma once
// Script values. Everything a running script handles is a token: a value (integer, string,
// array, hash, file, sound), the array mark, a variable, a token list or a command.
//
// Hot-path shape: a token carries its kind (the script-visible type number) and a few flag
// bits in two bytes, so `tokenType` and the class tests of the step loop are byte reads, not
// virtual calls or dynamic casts; `className` is the one virtual that names the class.
// Strings and integers never change after construction and are shared freely; arrays and
// hashes are containers that change in place for every holder.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "script/engine/ZirnMemory.h"
#include "script/engine/ZirnRef.h"

namespace ZirnConstants {
enum TokenTypes : int64_t {
  TokenType = 0,
  IntegerType = 1,
  VariableType = 2,
  TokenListType = 3,
  StringType = 4,
  ArrayMarkType = 5,
  ArrayType = 6,
  HashType = 7,
  FileType = 8,
  SoundType = 9,
};
enum ExecutionContextTypes : int64_t { PlainContext = 0, KeldarContext = 1 };
}  // namespace ZirnConstants

// What `dataValue` answers: empty, a text, an integer, or a held container or host object
// (compared by identity).
struct ZirnValue {
  enum class Kind { Empty, Text, Integer, Array, Hash, File, Sound };
  Kind kind { Kind::Empty };
  std::string text;
  int64_t integer { 0 };
  const void* object { nullptr };

  static ZirnValue Text(std::string t) {
    ZirnValue v;
    v.kind = Kind::Text;
    v.text = std::move(t);
    return v;
  }
  static ZirnValue Integer(int64_t i) {
    ZirnValue v;
    v.kind = Kind::Integer;
    v.integer = i;
    return v;
  }
  static ZirnValue Object(Kind k, const void* o) {
    ZirnValue v;
    v.kind = k;
    v.object = o;
    return v;
  }
  bool operator==(const ZirnValue& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
      case Kind::Empty: return true;
      case Kind::Text: return text == o.text;
      case Kind::Integer: return integer == o.integer;
      default: return object == o.object;
    }
  }
};

class ZirnToken : public ZirnRefCounted {
public:
  // Flag bits beside the kind.
  static constexpr uint8_t kVariant = 1;   // one host value: string, integer, file, sound
  static constexpr uint8_t kCommand = 2;   // a ZirnCommand (keywords, operators, names, "]")
  static constexpr uint8_t kShared = 4;    // an immutable token of the shared cache
  static constexpr uint8_t kName = 8;      // a VariableToken, which the step loop runs without a virtual call

  explicit ZirnToken(int64_t offset = -1) : scriptCharacterOffset(offset) {}

  virtual ZirnRef<ZirnToken> clone() const;
  virtual ZirnValue dataValue() const { return {}; }
  // The token itself; a variable answers its value.
  virtual ZirnRef<ZirnToken> dereference() { return ZirnRef<ZirnToken>(this); }
  // A release hook the variable store calls on values it tears down.
  virtual void Destroy() {}
  virtual bool isNumerical() const { return false; }
  virtual bool toBoolean() const { return true; }
  virtual int64_t toInteger() const { return 0; }
  virtual std::string toString() const { return className(); }
  virtual const char* className() const { return "ZirnToken"; }

  int64_t tokenType() const { return kind_; }
  bool isVariant() const { return flags_ & kVariant; }
  bool isCommand() const { return flags_ & kCommand; }
  bool isSharedConstant() const { return flags_ & kShared; }
  bool isName() const { return flags_ & kName; }

  int64_t scriptCharacterOffset;

protected:
  ZirnToken(int64_t offset, uint8_t kind, uint8_t flags) : scriptCharacterOffset(offset), kind_(kind), flags_(flags) {}
  void markShared() { flags_ |= kShared; }
  void markName() { flags_ |= kName; }
  friend struct ZirnUtil_internal;

private:
  uint8_t kind_ { ZirnConstants::TokenType };
  uint8_t flags_ { 0 };
};

// Marks the tokens that stand for one host value; the operand stack converts them to a
// string or an integer on demand. Never made by itself.
class VariantToken : public ZirnToken {
protected:
  VariantToken(int64_t offset, uint8_t kind) : ZirnToken(offset, kind, kVariant) {}
};

class StringToken : public VariantToken {
public:
  // Texts from this length on count against the running scripts' memory and work.
  static constexpr size_t kCountedLength = 16;

  explicit StringToken(std::string text, int64_t offset = -1)
      : VariantToken(offset, ZirnConstants::StringType), data(std::move(text)) {
    if (data.size() >= kCountedLength) count();
  }
  ~StringToken() override {
    if (budget_) budget_->credit(charged_);
  }
  // Appends to the text itself, growing it geometrically. Only for a token that nothing
  // else holds: everywhere else a text never changes once made.
  void appendInPlace(const std::string& more);

  ZirnRef<ZirnToken> clone() const override;
  ZirnValue dataValue() const override {
    ZirnMemory::addWork(int64_t(data.size()));
    return ZirnValue::Text(data);
  }
  bool isNumerical() const override;
  int64_t toInteger() const override;
  std::string toString() const override {
    ZirnMemory::addWork(int64_t(data.size()));
    return data;
  }
  const char* className() const override { return "StringToken"; }

  std::string data;  // changed only by appendInPlace (and ConcatOperator's in-place join)

  // Whether the text is known to be plain ASCII (then it has as many characters as bytes):
  // a length asked again and again of a growing text need not walk it each time.
  bool knownAscii() const { return ascii_ == 1; }
  void noteAscii(bool ascii) const { ascii_ = ascii ? 1 : 0; }
  // The hash a hash's index gives the text as a key, kept once worked out (0: not known):
  // a loop looks up the same key tokens pass after pass. Forgotten when the text changes.
  uint32_t keptKeyHash() const { return keyHash_; }
  void keepKeyHash(uint32_t hash) const { keyHash_ = hash; }

private:
  friend class ZirnMemory;  // moves the count between budgets
  mutable int8_t ascii_ { -1 };  // -1 unknown
  mutable uint32_t keyHash_ { 0 };
  void count();
  void chargeCapacity(size_t capacity);
  ZirnRef<ZirnMemory> budget_;
  int64_t charged_ { 0 };
};

class IntegerToken : public VariantToken {
public:
  explicit IntegerToken(int64_t value, int64_t offset = -1) : VariantToken(offset, ZirnConstants::IntegerType), data(value) {}
  IntegerToken(bool flag, int64_t offset) : VariantToken(offset, ZirnConstants::IntegerType), data(flag ? 1 : 0) {}

  ZirnRef<ZirnToken> clone() const override;
  ZirnValue dataValue() const override { return ZirnValue::Integer(data); }
  bool isNumerical() const override { return true; }
  bool toBoolean() const override { return data != 0; }
  int64_t toInteger() const override { return data; }
  std::string toString() const override;
  const char* className() const override { return "IntegerToken"; }
  // The truth of a condition: an integer's read without a call.
  static bool truthOf(const ZirnToken& t) {
    return t.tokenType() == ZirnConstants::IntegerType ? static_cast<const IntegerToken&>(t).data != 0 : t.toBoolean();
  }

  // Read only, but for the in-place update of a counter (ZirnOperatorWork::setInteger).
  int64_t data;

private:
  friend struct ZirnUtil_internal;
};

// The integer reading of a token, without a virtual call for the common integer token.
inline int64_t zirnIntegerOf(const ZirnToken& t) {
  return t.tokenType() == ZirnConstants::IntegerType ? static_cast<const IntegerToken&>(t).data : t.toInteger();
}

// The element array of an array token; copies made with `clone` share it. An element may
// be empty (a JSON null slot).
class ZirnArray : public ZirnContainer {
public:
  std::vector<ZirnRef<ZirnToken>> elements;

  // Counts the element slots against the scripts' memory: called before the array grows
  // (with the slots it will have) and after (with none, to count what it took).
  void accountSlots(size_t slots = 0) { account(int64_t(std::max(slots, elements.capacity()) * sizeof(elements[0]))); }
  int64_t storeBytes() const override { return int64_t(elements.capacity() * sizeof(ZirnRef<ZirnToken>)); }
  void forEachElement(const std::function<void(ZirnToken*)>& fn) const override {
    for (const auto& e : elements) fn(e.get());
  }
  void takeElements(std::vector<ZirnRef<ZirnToken>>& into) override;
};

class ArrayToken : public ZirnToken {
public:
  explicit ArrayToken(ZirnRef<ZirnArray> elements = {}, int64_t offset = -1);

  ZirnRef<ZirnToken> clone() const override;
  // The element array itself, so exact equality compares arrays by identity.
  ZirnValue dataValue() const override { return ZirnValue::Object(ZirnValue::Kind::Array, data.get()); }
  std::string toString() const override;
  const char* className() const override { return "ArrayToken"; }

  ZirnRef<ZirnArray> data;  // never empty
};

// "[" of an array literal: a plain value that marks where the elements begin.
class ArrayMarkToken : public ZirnToken {
public:
  explicit ArrayMarkToken(int64_t offset = -1) : ZirnToken(offset, ZirnConstants::ArrayMarkType, 0) {}
  std::string toString() const override { return {}; }
  const char* className() const override { return "ArrayMarkToken"; }
};
