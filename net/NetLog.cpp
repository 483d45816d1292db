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

std::string ShownIn(const std::string& text, const std::string& url) {
  if (url.empty() || url.find('?') == std::string::npos) return text;
  const std::string shown = Shown(url);
  std::string out;
  size_t from = 0;
  for (size_t at; (at = text.find(url, from)) != std::string::npos; from = at + url.size())
    out.append(text, from, at - from).append(shown);
  return out.append(text, from, std::string::npos);
}

}  // namespace NetLog
