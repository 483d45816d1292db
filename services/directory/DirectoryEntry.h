#pragma once
// Reading one entry of the directory answer, as the classic rows and the page both do.
#include <cstdint>
#include <limits>
#include <string>

#include "platform/base/String.h"
#include "platform/data/JSONItem.h"

namespace DirectoryEntry {

// The entry's value under key as text; a missing, null or object value reads as empty.
inline std::string Text(const fw::JSONItem& server, const char* key) {
  if (!server.HasName(key)) return {};
  const fw::Variant v = server.Value(key);
  if (v.IsNil()) return {};
  if (v.GetType() == fw::Variant::Type::Object) return {};
  return v.StringValue();
}

// The leading number of a text, cut toward zero and held within the 64-bit range ("1e30"
// reads as the largest); none reads as 0. The directory is outside input.
inline int64_t WholeNumber(const std::string& text) { return fw::String::ToInteger(text); }

// A running total of such numbers, held at the ends rather than wrapped.
inline int64_t AddedUp(int64_t total, int64_t n) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(total, n, &sum)) return sum;
  return n > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace DirectoryEntry
