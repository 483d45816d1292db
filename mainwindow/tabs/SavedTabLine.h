#pragma once
// One line of the saved tab list: caption, "keldar://host:port/room", nickname, zoom,
// scroll x and scroll y, joined with tabs. Control characters are dropped from every
// field both ways, so a server name holding a tab or a line break can never shift the
// fields (and with them the host the next launch dials). A zoom is taken back only when
// it is a finite number above 0, held within the zoom limits.
#include <cstdint>
#include <optional>
#include <string>

namespace SavedTabLine {

struct Fields {
  std::string caption, host;
  int64_t port { 9998 }, room { 0 };
  std::string nick;
  std::optional<float> zoom;  // written only when set
  int64_t scrollX { 0 }, scrollY { 0 };
};

std::string Write(const Fields& f);
// None for a blank line or one without a host.
std::optional<Fields> Read(const std::string& line);
// The text with every control character (below 32, and 127) taken out.
std::string DropControls(const std::string& text);

// How a dial of the tab auto-connect has ended, or none while it goes on.
std::optional<std::string> DialOutcome(bool closed, bool loggedIn, bool failed, int64_t now, int64_t deadline);

}  // namespace SavedTabLine
