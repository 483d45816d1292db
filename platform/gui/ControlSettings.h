#pragma once
// Internal: reading the texts of layout-table settings.
#include <cstdint>
#include <string>

#include "platform/base/Color.h"
#include "platform/base/Exceptions.h"

namespace fw::settings {
inline bool Flag(const std::string& v) { return v == "true" || v == "True" || v == "1"; }
inline int64_t Integer(const std::string& v) {
  try {
    return std::stoll(v, nullptr, 0);
  } catch (...) {
    throw InvalidArgumentException("not a number: " + v);
  }
}
inline double Number(const std::string& v) {
  try {
    return std::stod(v);
  } catch (...) {
    throw InvalidArgumentException("not a number: " + v);
  }
}
// "&cRRGGBB" or "#RRGGBB", with an optional leading transparency byte.
inline Color ColorValue(const std::string& v) {
  std::string hex = v.rfind("&c", 0) == 0 || v.rfind("&h", 0) == 0 ? v.substr(2) : v[0] == '#' ? v.substr(1) : v;
  return Color::FromInteger(uint32_t(std::stoul(hex, nullptr, 16)));
}
}  // namespace fw::settings
