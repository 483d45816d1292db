#pragma once
// A value of one of the framework's kinds: nil, boolean, integer, double, text, colour or a
// shared object. Reading it as another kind converts the way scripts and settings expect:
// text reads as the number it begins with, numbers write as their shortest text.
#include <cstdint>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>

#include "platform/base/Color.h"

namespace fw {

class Variant {
public:
  enum class Type { Nil, Boolean, Integer, Double, String, Color, Object };

  Variant() = default;
  Variant(bool v) : value_(v) {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  Variant(T v) : value_(static_cast<int64_t>(v)) {}
  Variant(double v) : value_(v) {}
  Variant(float v) : value_(static_cast<double>(v)) {}
  Variant(const char* v) : value_(std::string(v)) {}
  Variant(std::string v) : value_(std::move(v)) {}
  Variant(std::string_view v) : value_(std::string(v)) {}
  Variant(Color v) : value_(v) {}

  template <class T>
  static Variant FromObject(std::shared_ptr<T> object) {
    Variant v;
    if (object) v.value_ = Object{std::move(object), std::type_index(typeid(T))};
    return v;
  }
  // The object when it was stored as exactly a T, else null.
  template <class T>
  std::shared_ptr<T> ObjectValue() const {
    auto* o = std::get_if<Object>(&value_);
    if (!o || o->type != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(o->pointer);
  }

  Type GetType() const { return static_cast<Type>(value_.index()); }
  bool IsNil() const { return GetType() == Type::Nil; }
  bool IsNumeric() const;  // integer, double, or text that is one number

  bool BooleanValue() const;       // numbers: not 0; text: "True" or a number not 0
  int64_t IntegerValue() const;    // doubles and text cut toward zero
  double DoubleValue() const;
  std::string StringValue() const;  // booleans "True"/"False", colours "&hTTRRGGBB"
  Color ColorValue() const;

  // Numbers equal by value whatever their kind; texts without regard to case; objects by
  // identity; other kinds never equal each other.
  bool operator==(const Variant& other) const;
  bool StrictlyEquals(const Variant& other) const;  // texts with regard to case

  // The text under which this value is a dictionary key: equal keys give equal texts.
  std::string KeyText(bool caseSensitive) const;
  // The stored text or integer itself, or null for another kind: keys read without a copy.
  const std::string* TextIf() const { return std::get_if<std::string>(&value_); }
  const int64_t* IntegerIf() const { return std::get_if<int64_t>(&value_); }

private:
  struct Object {
    std::shared_ptr<void> pointer;
    std::type_index type;
  };
  std::variant<std::monostate, bool, int64_t, double, std::string, Color, Object> value_;
};

}  // namespace fw
