/*
 * Reads and moves the pointer of GDK's default seat, and passes on what the GUI glue knows of the
 * last press.
 */
#include "platform/gui/Mouse.h"

#include "platform/gui/GuiGlue.h"

namespace fw::Mouse {

namespace {
// Null without a display: X and Y then answer 0, Down has only the glue's word, and MoveTo does
// nothing.
GdkDevice* pointer() {
  GdkDisplay* d = gdk_display_get_default();
  if (!d) return nullptr;
  return gdk_seat_get_pointer(gdk_display_get_default_seat(d));
}
}  // namespace

int64_t X() {
  int x = 0, y = 0;
  if (auto* p = pointer()) gdk_device_get_position(p, nullptr, &x, &y);
  return x;
}

int64_t Y() {
  int x = 0, y = 0;
  if (auto* p = pointer()) gdk_device_get_position(p, nullptr, &x, &y);
  return y;
}

bool Down() {
  if (glue::ButtonHeld()) return true;
  auto* p = pointer();
  if (!p) return false;
  GdkModifierType mask {};
  gdk_window_get_device_position(gdk_get_default_root_window(), p, nullptr, nullptr, &mask);
  return mask & (GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK);
}

void MoveTo(int64_t x, int64_t y) {
  auto* p = pointer();
  if (!p) return;
  gdk_device_warp(p, gdk_display_get_default_screen(gdk_display_get_default()), int(x), int(y));
  // The warp is only a request; this waits until the display has processed it, so callers do not
  // run ahead of it.
  gdk_display_sync(gdk_display_get_default());
}

bool IsContextualClick() { return glue::LastPressContextual(); }
bool IsSecondaryClick() { return glue::LastPressSecondary(); }

int64_t EventTime() { return int64_t(gtk_get_current_event_time()); }

}  // namespace fw::Mouse
