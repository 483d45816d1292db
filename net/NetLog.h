#pragma once
// Where the network layer's debug lines and stall marks go: the debug log and the stall
// watch, unless a listener is set here (tests capture lines that way).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Color.h"

namespace NetLog {

inline constexpr int64_t kNetCategory = 3;
inline constexpr fw::Color kGreen = fw::Color::RGB(0, 255, 0);

extern std::function<void(int64_t category, const std::string& text, fw::Color colour)> sink;
extern std::function<void(const std::string& place)> stallMark;

// One NET line, green unless told otherwise.
void Line(const std::string& text, fw::Color colour = kGreen);
void StallMark(const std::string& place);
// An address as a log line may show it: its query (which can hold a key or a password)
// becomes "?...".
std::string Shown(const std::string& url);
// A message that may quote the address (a failure's text), with the address as Shown.
std::string ShownIn(const std::string& text, const std::string& url);

}  // namespace NetLog
