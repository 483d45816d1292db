#pragma once
// Small helpers the room chat's files share.
#include <optional>
#include <string>

#include "platform/base/Color.h"
#include "platform/base/Exceptions.h"
#include "platform/base/TextEncoding.h"

namespace TheRoomChatText {

// The server's encoding by its name; none for an empty or unknown name.
inline std::optional<fw::TextEncoding> Encoding(const std::string& name) {
  if (name.empty()) return std::nullopt;
  try {
    return fw::TextEncoding::FromInternetName(name);
  } catch (const fw::RuntimeException&) {
    return std::nullopt;
  }
}

constexpr fw::Color RGB(uint32_t rgb) { return fw::Color::FromInteger(rgb & 0xFFFFFF); }
constexpr bool SameRGB(fw::Color a, uint32_t rgb) { return (a.ToInteger() & 0xFFFFFF) == (rgb & 0xFFFFFF); }

}  // namespace TheRoomChatText
