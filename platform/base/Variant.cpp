/*
 * Reads, compares and keys a value by switching on its stored kind. Each std::get stands under the
 * case naming its alternative, so the order of Type must stay that of value_. Conversions lean on
 * one another: DoubleValue and ColorValue fall back on IntegerValue, and operator== on
 * StrictlyEquals. Kinds without a reading give false, zero or an empty text instead of raising.
 */
#include "platform/base/Variant.h"

#include <cmath>
#include <cstdio>

#include "platform/base/String.h"

namespace fw {

bool Variant::IsNumeric() const {
  // Booleans and colours are not numeric here, although IntegerValue reads both as numbers.
  switch (GetType()) {
    case Type::Integer:
    case Type::Double: return true;
    case Type::String: return String::IsNumeric(std::get<std::string>(value_));
    default: return false;
  }
}

bool Variant::BooleanValue() const {
  switch (GetType()) {
    case Type::Boolean: return std::get<bool>(value_);
    case Type::Integer: return std::get<int64_t>(value_) != 0;
    case Type::Double: return std::get<double>(value_) != 0;
    case Type::String: {
      const std::string& s = std::get<std::string>(value_);
      return String::Equals(String::Trim(s), "True") || String::Val(s) != 0;
    }
    default: return false;
  }
}

int64_t Variant::IntegerValue() const {
  switch (GetType()) {
    case Type::Boolean: return std::get<bool>(value_) ? 1 : 0;
    case Type::Integer: return std::get<int64_t>(value_);
    case Type::Double: return String::ToInteger(std::get<double>(value_));
    case Type::String: return String::ToInteger(std::get<std::string>(value_));
    case Type::Color: return std::get<Color>(value_).ToInteger();
    default: return 0;
  }
}

double Variant::DoubleValue() const {
  switch (GetType()) {
    case Type::Double: return std::get<double>(value_);
    case Type::String: return String::Val(std::get<std::string>(value_));
    // Booleans give 1 or 0 and colours their integer; nil and objects end as 0.
    default: return static_cast<double>(IntegerValue());
  }
}

std::string Variant::StringValue() const {
  switch (GetType()) {
    case Type::Boolean: return String::Str(std::get<bool>(value_));
    case Type::Integer: return String::Str(std::get<int64_t>(value_));
    case Type::Double: return String::Str(std::get<double>(value_));
    case Type::String: return std::get<std::string>(value_);
    case Type::Color: {
      char buf[16];
      std::snprintf(buf, sizeof buf, "&h%08X", static_cast<unsigned>(std::get<Color>(value_).ToInteger()));
      return buf;
    }
    default: return {};
  }
}

Color Variant::ColorValue() const {
  if (GetType() == Type::Color) return std::get<Color>(value_);
  // The cast keeps the low 32 bits, so -1 becomes 0xFFFFFFFF and 4294967551 becomes 255.
  return Color::FromInteger(static_cast<uint32_t>(IntegerValue()));
}

namespace {
bool isNumber(Variant::Type t) { return t == Variant::Type::Integer || t == Variant::Type::Double; }
}  // namespace

bool Variant::operator==(const Variant& other) const {
  Type a = GetType(), b = other.GetType();
  if (a == Type::String && b == Type::String)
    return String::Equals(std::get<std::string>(value_), std::get<std::string>(other.value_));
  // A text is never converted to match a number: "1" and the integer 1 differ.
  return StrictlyEquals(other);
}

bool Variant::StrictlyEquals(const Variant& other) const {
  Type a = GetType(), b = other.GetType();
  if (isNumber(a) && isNumber(b)) {
    // Compared as integers, because beyond 2^53 two different ones can become the same double.
    if (a == Type::Integer && b == Type::Integer) return std::get<int64_t>(value_) == std::get<int64_t>(other.value_);
    return DoubleValue() == other.DoubleValue();
  }
  if (a != b) return false;
  switch (a) {
    case Type::Nil: return true;
    case Type::Boolean: return std::get<bool>(value_) == std::get<bool>(other.value_);
    case Type::String: return std::get<std::string>(value_) == std::get<std::string>(other.value_);
    case Type::Color: return std::get<Color>(value_) == std::get<Color>(other.value_);
    case Type::Object: return std::get<Object>(value_).pointer == std::get<Object>(other.value_).pointer;
    default: return false;
  }
}

std::string Variant::KeyText(bool caseSensitive) const {
  switch (GetType()) {
    // The leading letter keeps kinds apart: true gives "b1", the integer 1 "i1" and the text "1"
    // "s1".
    case Type::Nil: return "n";
    case Type::Boolean: return std::get<bool>(value_) ? "b1" : "b0";
    case Type::Integer: return "i" + String::Str(std::get<int64_t>(value_));
    case Type::Double: {
      // A whole double is the same key as the integer of that value.
      double d = std::get<double>(value_);
      // The bound lies below 2^63, about 9.22e18, so the cast cannot overflow. 3.0 gives "i3" and
      // -0.0 gives "i0"; 2.5, infinities and NaN, which equals nothing, take the "d" form.
      if (d == std::trunc(d) && std::fabs(d) < 9e18) return "i" + String::Str(static_cast<int64_t>(d));
      return "d" + String::Str(d);
    }
    case Type::String: {
      const std::string& s = std::get<std::string>(value_);
      return "s" + (caseSensitive ? s : String::CaseFold(s));
    }
    case Type::Color: return "c" + String::Str(static_cast<int64_t>(std::get<Color>(value_).ToInteger()));
    case Type::Object: {
      char buf[32];
      // The key is the bare address and holds no reference, so it identifies the object only while
      // something else keeps that object alive.
      std::snprintf(buf, sizeof buf, "o%p", std::get<Object>(value_).pointer.get());
      return buf;
    }
  }
  return {};
}

}  // namespace fw
