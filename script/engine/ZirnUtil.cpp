/*
 * Turns values into tokens and tokens into names or text for the commands. Integer results between
 * the two small limits share one table of tokens, built on first need and then published through
 * smallIntegers for the inline lookup in the header. Text results pass a size limit before a token
 * or a joined string is made.
 */
#include "script/engine/ZirnUtil.h"

#include <array>

#include "platform/base/Exceptions.h"
#include "script/engine/ZirnError.h"

// Builds the shared small integers; a friend of the token so it may mark them.
struct ZirnUtil_internal {
  static constexpr int64_t kLow = ZirnUtil::kSmallIntegerLow, kHigh = ZirnUtil::kSmallIntegerHigh;
  static ZirnToken* make(int64_t v) {
    auto* t = new IntegerToken(v, int64_t(-1));
    t->markShared();
    // This extra count is never given back, so releasing every other reference cannot free a token
    // the table still points to.
    t->retain();  // held for the program's life
    return t;
  }
  static const std::array<ZirnToken*, kHigh - kLow + 1>& table() {
    static const auto t = [] {
      std::array<ZirnToken*, kHigh - kLow + 1> a {};
      // Slot 0 holds -256 and slot 1279 holds 1023, so a value's index is the value plus 256.
      for (int64_t v = kLow; v <= kHigh; ++v) a[size_t(v - kLow)] = make(v);
      return a;
    }();
    return t;
  }
};

namespace ZirnUtil {

std::string bool2zirnString(bool flag) { return flag ? "1" : "0"; }

std::string className(const ZirnToken* token) {
  if (!token) throw fw::NilObjectException("className of nothing");
  return token->className();
}

std::string tokenName(int64_t type) {
  static const char* const names[] = {"ZirnToken",      "IntegerToken", "ZirnVariable", "ZirnTokenList", "StringToken",
                                      "ArrayMarkToken", "ArrayToken",   "HashToken",    "FileToken",     "SoundToken"};
  return type >= 0 && type <= 9 ? names[type] : "";
}

ZirnRef<ZirnToken> varToZirnToken(const fw::Variant& value) {
  if (value.GetType() == fw::Variant::Type::String) return zirnMake<StringToken>(value.StringValue(), -1);
  return zirnMake<IntegerToken>(value.IntegerValue(), int64_t(-1));
}

ZirnToken* const* smallIntegers = nullptr;

ZirnRef<ZirnToken> newIntegerResult(int64_t value) {
  if (value >= ZirnUtil_internal::kLow && value <= ZirnUtil_internal::kHigh) {
    // Publishing the table here lets the next smallInteger call answer without coming back to this
    // function.
    smallIntegers = ZirnUtil_internal::table().data();
    return ZirnRef<ZirnToken>(smallIntegers[size_t(value - ZirnUtil_internal::kLow)]);
  }
  return zirnMake<IntegerToken>(value, int64_t(-1));
}

std::string joinedText(const ZirnToken& left, const ZirnToken& right) {
  // Declared outside the lambda because the references it returns may point into them; a string
  // token's own text is used in place, without a copy.
  std::string leftCopy, rightCopy;
  auto textOf = [](const ZirnToken& t, std::string& copy) -> const std::string& {
    if (t.tokenType() == ZirnConstants::StringType) return static_cast<const StringToken&>(t).data;
    copy = t.toString();
    return copy;
  };
  const std::string& l = textOf(left, leftCopy);
  const std::string& r = textOf(right, rightCopy);
  // The left size is tested first so that the subtraction cannot wrap, and no sum is formed that
  // could overflow.
  if (l.size() > kMaxTextResult || r.size() > kMaxTextResult - l.size()) throw ZirnError("Text too long", -1);
  std::string out;
  out.reserve(l.size() + r.size());
  out.append(l).append(r);
  return out;
}

std::string arraySizeError(int64_t count) {
  return "Array size " + std::to_string(count) + " is above the limit of " + std::to_string(kMaxArrayElements) + ".";
}

ZirnRef<ZirnToken> stringResult(std::string text) {
  if (text.size() > kMaxTextResult) throw ZirnError("Text too long", -1);
  return zirnMake<StringToken>(std::move(text), -1);
}

}  // namespace ZirnUtil
