/*
 * Turns one saved tab into a line of text and back, and words the result of an auto-connect dial.
 * Write and Read both pass text through DropControls, and Read fills gaps with defaults or gives
 * nothing when no host is left.
 */
#include "mainwindow/tabs/SavedTabLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/base/String.h"

namespace SavedTabLine {

std::string DropControls(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Read as unsigned, bytes of 128 and up pass the test, so UTF-8 text survives.
  for (unsigned char c : text)
    if (c >= 32 && c != 127) out += char(c);
  return out;
}

std::string Write(const Fields& f) {
  std::string zoom;
  if (f.zoom) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, *f.zoom);  // reads back as the same single
    zoom.assign(buf, r.ptr);
  }
  const std::string address =
      "keldar://" + DropControls(f.host) + ":" + std::to_string(f.port) + "/" + std::to_string(f.room);
  return DropControls(f.caption) + "\t" + address + "\t" + DropControls(f.nick) + "\t" + zoom + "\t" +
         std::to_string(f.scrollX) + "\t" + std::to_string(f.scrollY);
}

std::optional<Fields> Read(const std::string& line) {
  if (fw::String::Trim(line).empty()) return std::nullopt;
  std::vector<std::string> parts = fw::String::Split(line, "\t");
  // A short line gets empty fields at its end, so the indexes up to 5 below are valid.
  parts.resize(std::max<size_t>(parts.size(), 6));
  for (auto& p : parts) p = DropControls(p);
  Fields f;
  f.caption = parts[0];
  std::string address = parts[1];
  if (address.size() >= 9 && fw::String::Equals(address.substr(0, 9), "keldar://")) address = address.substr(9);
  const auto slash = address.find('/');
  // The room is cut off before the port is read: "h:5000/7" gives room 7, then host "h" and port
  // 5000.
  if (slash != std::string::npos) {
    f.room = fw::String::ToInteger(address.substr(slash + 1));
    address = address.substr(0, slash);
  }
  const auto colon = address.find(':');
  f.host = address.substr(0, colon);
  f.port = colon == std::string::npos ? 0 : fw::String::ToInteger(address.substr(colon + 1));
  if (f.port < 1) f.port = 9998;
  if (f.host.empty()) return std::nullopt;
  f.nick = parts[2];
  if (!parts[3].empty()) {
    const float z = float(fw::String::Val(parts[3]));
    // A saved 5 comes back as 3 and 0.1 as 0.4, while 0 leaves the zoom unset.
    if (std::isfinite(z) && z > 0) f.zoom = std::clamp(z, 0.4f, 3.0f);
  }
  f.scrollX = fw::String::ToInteger(parts[4]);
  f.scrollY = fw::String::ToInteger(parts[5]);
  return f;
}

// The order decides: a closed tab wins over a login, and a login over a passed deadline. At
// exactly the deadline the dial still goes on.
std::optional<std::string> DialOutcome(bool closed, bool loggedIn, bool failed, int64_t now, int64_t deadline) {
  if (closed) return std::string("tab closed");
  if (loggedIn) return std::string("in");
  if (failed) return std::string("failed");
  if (now > deadline) return std::string("gave up after 30 s");
  return std::nullopt;
}

}  // namespace SavedTabLine
