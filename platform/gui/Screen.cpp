#include "platform/gui/Screen.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include <gtk/gtk.h>

#include "platform/gui/GuiGlue.h"

namespace fw {

// All or nothing: one malformed entry empties the whole result. "0,0,800" fails for want of a
// fourth number, while a closing semicolon is accepted.
std::vector<Screen> ScreensListed(const std::string& text) {
  std::vector<Screen> out;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    int64_t v[4] {};
    for (int i = 0; i < 4; ++i) {
      auto [next, ec] = std::from_chars(p, end, v[i]);
      if (ec != std::errc()) return {};
      p = next;
      if (i < 3 && (p >= end || *p++ != ',')) return {};
    }
    if (v[2] < 1 || v[3] < 1) return {};
    out.push_back(Screen {v[0], v[1], v[2], v[3], v[0], v[1], v[2], v[3]});
    if (p < end && *p++ != ';') return {};
  }
  return out;
}

namespace {

// KC_SCREENS="left,top,width,height;..." stands in for the display's monitors from the
// start, as SetScreens does later.
std::optional<std::vector<Screen>>& listedScreens() {
  // The environment is read once, at the first use; later changes come through SetScreens alone.
  static std::optional<std::vector<Screen>> listed = []() -> std::optional<std::vector<Screen>> {
    const char* text = std::getenv("KC_SCREENS");
    auto screens = ScreensListed(text ? text : "");
    if (screens.empty()) return std::nullopt;
    return screens;
  }();
  return listed;
}
}  // namespace

void SetScreens(std::vector<Screen> screens) {
  // An empty list is never stored, which is what lets ScreenAt call front() on it.
  if (screens.empty()) listedScreens().reset();
  else listedScreens() = std::move(screens);
}

int64_t ScreenCount() {
  if (const auto& listed = listedScreens()) return int64_t(listed->size());
  glue::EnsureGui();
  return gdk_display_get_n_monitors(gdk_display_get_default());
}

int64_t DisplayMonitorOf(int64_t index, int64_t count, int64_t primary) {
  if (primary < 0 || primary >= count) primary = 0;
  if (index <= 0 || index >= count) return primary;
  // Monitors before the primary shift up by one to make room for it at 0. With 3 monitors and
  // primary 1, screens 0, 1, 2 are monitors 1, 0, 2.
  return index <= primary ? index - 1 : index;
}

Screen ScreenAt(int64_t index) {
  if (const auto& listed = listedScreens())
    return index >= 0 && index < int64_t(listed->size()) ? (*listed)[size_t(index)] : listed->front();
  glue::EnsureGui();
  GdkDisplay* d = gdk_display_get_default();
  const int count = gdk_display_get_n_monitors(d);
  int primary = -1;
  if (GdkMonitor* p = gdk_display_get_primary_monitor(d))
    for (int i = 0; i < count && primary < 0; ++i)
      if (gdk_display_get_monitor(d, i) == p) primary = i;
  GdkMonitor* m = gdk_display_get_monitor(d, int(DisplayMonitorOf(index, count, primary)));
  if (!m) m = gdk_display_get_monitor(d, 0);
  Screen s;
  // Without any monitor the result is a screen of all zeros.
  if (!m) return s;
  GdkRectangle full, work;
  gdk_monitor_get_geometry(m, &full);
  gdk_monitor_get_workarea(m, &work);
  s = Screen {full.x, full.y, full.width, full.height, work.x, work.y, work.width, work.height};
  return s;
}

Screen ScreenHolding(int64_t x, int64_t y) {
  for (int64_t i = 0, n = ScreenCount(); i < n; ++i) {
    const Screen s = ScreenAt(i);
    // Right and bottom edges are excluded, so x = 800 belongs to the screen starting there, not to
    // one 800 wide from 0.
    if (x >= s.Left && x < s.Left + s.Width && y >= s.Top && y < s.Top + s.Height) return s;
  }
  return ScreenAt(0);
}

bool ShowURL(const std::string& url) {
  GError* err = nullptr;
  // Only addresses with a scheme go out; anything else is not ours to guess at.
  gchar* scheme = g_uri_parse_scheme(url.c_str());
  // Text such as a plain file path has no scheme and gives false.
  if (!scheme) return false;
  g_free(scheme);
  const bool ok = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &err);
  if (err) g_error_free(err);
  return ok;
}

namespace {
int64_t beeps = 0;
}

void Beep() {
  // Counted before the display is looked up, so a run without one still counts.
  ++beeps;
  if (GdkDisplay* d = gdk_display_get_default()) gdk_display_beep(d);
}

int64_t BeepCount() { return beeps; }

}  // namespace fw
