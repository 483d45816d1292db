#pragma once
// Reading one entry of the directory answer, as the classic rows and the page both do.
#include <cstdint>
#include <string>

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

// The leading number of a text, cut toward zero; none reads as 0.
inline int64_t WholeNumber(const std::string& text) {
  try {
    size_t used = 0;
    const double v = std::stod(text, &used);
    return used ? int64_t(v) : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace DirectoryEntry
