#include "net/NetLog.h"

#include "core/Globals.h"

namespace NetLog {

std::function<void(int64_t, const std::string&, fw::Color)> sink;
std::function<void(const std::string&)> stallMark;

void Line(const std::string& text, fw::Color colour) {
  if (sink) sink(kNetCategory, text, colour);
  else Globals::DebugLogCat(kNetCategory, text, colour);
}

void StallMark(const std::string& place) {
  if (stallMark) stallMark(place);
  else Globals::StallMark(place);
}

std::string Shown(const std::string& url) {
  const size_t q = url.find('?');
  return q == std::string::npos ? url : url.substr(0, q) + "?...";
}

}  // namespace NetLog
