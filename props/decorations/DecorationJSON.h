#pragma once
// Reading the decoration service's JSON answers: members by kind, a missing, null or
// other-typed member giving the default, never an exception.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/base/Exceptions.h"
#include "platform/data/JSONItem.h"

namespace DecorationJSON {

inline std::string Text(const fw::JSONItem& o, const char* name) {
  if (o.IsArray() || !o.HasName(name)) return {};
  switch (o.TypeOf(name)) {
    case fw::JSONItem::Type::String: return o.Value(name).StringValue();
    case fw::JSONItem::Type::Integer: return std::to_string(o.Value(name).IntegerValue());
    case fw::JSONItem::Type::Double: {
      const double d = o.Value(name).DoubleValue();
      return std::isfinite(d) && std::fabs(d) < 9.2e18 ? std::to_string(int64_t(std::trunc(d))) : std::string();
    }
    default: return {};
  }
}

inline bool Bool(const fw::JSONItem& o, const char* name) {
  if (o.IsArray() || !o.HasName(name) || o.TypeOf(name) != fw::JSONItem::Type::Boolean) return false;
  return o.Value(name).BooleanValue();
}

// The leading decimal number of the text, its fraction dropped; 0 for none.
inline int64_t LeadingNumber(const std::string& text) {
  const char* b = text.c_str();
  char* e = nullptr;
  const double v = std::strtod(b, &e);
  if (e == b || !std::isfinite(v) || std::fabs(v) >= 9.2e18) return 0;
  return int64_t(std::trunc(v));
}

// The answer's top-level object; nothing when it is no JSON object.
inline std::optional<fw::JSONItem> Object(const std::string& content) {
  try {
    fw::JSONItem top = fw::JSONItem::Parse(content);
    if (top.IsArray()) return std::nullopt;
    return top;
  } catch (const fw::RuntimeException&) {
    return std::nullopt;
  }
}

}  // namespace DecorationJSON
