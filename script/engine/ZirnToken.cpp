#include "script/engine/ZirnToken.h"

#include <cmath>

#include "platform/base/String.h"

ZirnRef<ZirnToken> ZirnToken::clone() const { return zirnMake<ZirnToken>(-1); }

ZirnRef<ZirnToken> StringToken::clone() const { return zirnMake<StringToken>(data, -1); }

bool StringToken::isNumerical() const { return fw::String::IsNumeric(data); }

int64_t StringToken::toInteger() const {
  // Through a double, as the framework reads numbers; out of range (either way) and NaN
  // give the smallest integer. The range test comes first: the cast would be undefined.
  double v = fw::String::Val(data);
  if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0)) return INT64_MIN;
  return static_cast<int64_t>(v);
}

ZirnRef<ZirnToken> IntegerToken::clone() const { return zirnMake<IntegerToken>(data, int64_t(-1)); }

std::string IntegerToken::toString() const { return std::to_string(data); }

ArrayToken::ArrayToken(ZirnRef<ZirnArray> elements, int64_t offset)
    : ZirnToken(offset, ZirnConstants::ArrayType, 0), data(elements ? std::move(elements) : zirnMake<ZirnArray>()) {}

ZirnRef<ZirnToken> ArrayToken::clone() const { return zirnMake<ArrayToken>(data, -1); }

std::string ArrayToken::toString() const {
  // One growing buffer: a long array costs one pass.
  std::string out;
  for (const auto& e : data->elements)
    if (e) out += e->toString();
  return out;
}
