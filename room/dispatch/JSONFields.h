#pragma once
// Fields of the server's JSON bodies as the protocol reads them: a missing key, a null, an
// object or an array reads as 0 or as the empty text.
#include <cstdint>
#include <string>

#include "platform/data/JSONItem.h"

namespace JSONFields {

inline bool Scalar(const fw::JSONItem& body, const char* key) {
  if (!body.HasName(key)) return false;
  const auto t = body.TypeOf(key);
  return t != fw::JSONItem::Type::Null && t != fw::JSONItem::Type::Object && t != fw::JSONItem::Type::Array;
}
inline int64_t Integer(const fw::JSONItem& body, const char* key) {
  return Scalar(body, key) ? body.Value(key).IntegerValue() : 0;
}
inline std::string Text(const fw::JSONItem& body, const char* key) {
  return Scalar(body, key) ? body.Value(key).StringValue() : std::string();
}

}  // namespace JSONFields
