/*
 * Makes GDK cursors from theme names, pictures or 68-byte records and puts them on windows. A
 * MouseCursor owns one reference to its native cursor and drops it when destroyed; named cursors
 * are cached and shared, while the other builders make a new one at each call. Apply sets a
 * control's cursor once its widget has a native window, which is why Control calls it both on a
 * change and on realization. ShowOver serves a whole window and reaches the display without
 * waiting for the loop.
 */
#include "platform/gui/Cursor.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <gdk/gdkx.h>

#include "platform/gui/Control.h"
#include "platform/gui/Window.h"
#include "platform/gui/CursorGlue.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/GuiGlue.h"
#include "platform/draw/Picture.h"
#include "platform/draw/PictureGlue.h"

namespace fw {

// The slot is a reference into the static map, so filling it fills the cache: later calls with the
// same name return the same object.
std::shared_ptr<MouseCursor> MouseCursor::named(const char* name) {
  glue::EnsureGui();
  static std::map<std::string, std::shared_ptr<MouseCursor>> cache;
  auto& slot = cache[name];
  if (!slot) {
    GdkCursor* c = gdk_cursor_new_from_name(gdk_display_get_default(), name);
    // A name the theme lacks gets the plain arrow, which is then cached under that name too.
    if (!c) c = gdk_cursor_new_for_display(gdk_display_get_default(), GDK_LEFT_PTR);
    slot.reset(new MouseCursor(c));
  }
  return slot;
}

// The names passed below are CSS cursor names, apart from "pencil"; the fallback in named() covers
// a theme without one.
std::shared_ptr<MouseCursor> MouseCursor::StandardArrow() { return named("default"); }
std::shared_ptr<MouseCursor> MouseCursor::FingerPointer() { return named("pointer"); }
std::shared_ptr<MouseCursor> MouseCursor::IBeam() { return named("text"); }
std::shared_ptr<MouseCursor> MouseCursor::ArrowAllDirections() { return named("move"); }
std::shared_ptr<MouseCursor> MouseCursor::Pencil() { return named("pencil"); }
// CSS has no eyedropper cursor, so the crosshair stands in.
std::shared_ptr<MouseCursor> MouseCursor::Eyedropper() { return named("crosshair"); }
std::shared_ptr<MouseCursor> MouseCursor::Wait() { return named("wait"); }
std::shared_ptr<MouseCursor> MouseCursor::HandOpen() { return named("grab"); }
std::shared_ptr<MouseCursor> MouseCursor::HandClosed() { return named("grabbing"); }
std::shared_ptr<MouseCursor> MouseCursor::ArrowEastWest() { return named("ew-resize"); }
std::shared_ptr<MouseCursor> MouseCursor::ArrowNortheastSouthwest() { return named("nesw-resize"); }
std::shared_ptr<MouseCursor> MouseCursor::ArrowNorthSouth() { return named("ns-resize"); }
std::shared_ptr<MouseCursor> MouseCursor::ArrowNorthwestSoutheast() { return named("nwse-resize"); }
std::shared_ptr<MouseCursor> MouseCursor::Copy() { return named("copy"); }
std::shared_ptr<MouseCursor> MouseCursor::MagnifyLarger() { return named("zoom-in"); }
std::shared_ptr<MouseCursor> MouseCursor::MagnifySmaller() { return named("zoom-out"); }
std::shared_ptr<MouseCursor> MouseCursor::SplitterEastWest() { return named("col-resize"); }
std::shared_ptr<MouseCursor> MouseCursor::SplitterNorthSouth() { return named("row-resize"); }

// Gives a borrowed pointer, or null when the widget is unrealized or draws into its parent's
// window, whose cursor is not this control's own.
void* MouseCursor::ShownBy(const Control& c) {
  auto* w = static_cast<GtkWidget*>(c.Handle());
  GdkWindow* win = w ? gtk_widget_get_window(w) : nullptr;
  return win && gtk_widget_get_has_window(w) ? gdk_window_get_cursor(win) : nullptr;
}

// Uses the picture at full size and passes the hot spot on unchanged, so the caller must keep it
// inside the picture; FromPictureFitting scales and clamps instead.
std::shared_ptr<MouseCursor> MouseCursor::FromPicture(const std::shared_ptr<Picture>& pic, int64_t hotX, int64_t hotY) {
  glue::EnsureGui();
  if (!pic) throw NilObjectException("no picture for the cursor");
  cairo_surface_t* s = picture_glue::Surface(*pic);
  GdkCursor* c = gdk_cursor_new_from_surface(gdk_display_get_default(), s, double(hotX), double(hotY));
  return std::shared_ptr<MouseCursor>(new MouseCursor(c, hotX, hotY));
}

std::shared_ptr<MouseCursor> MouseCursor::FromPictureFitting(const std::shared_ptr<Picture>& pic, int64_t hotX,
                                                             int64_t hotY) {
  glue::EnsureGui();
  if (!pic) throw NilObjectException("no picture for the cursor");
  GdkDisplay* display = gdk_display_get_default();
  guint maxW = 0, maxH = 0;
  gdk_display_get_maximal_cursor_size(display, &maxW, &maxH);
  const double w = double(pic->Width()), h = double(pic->Height());
  // Shrinks but never enlarges: a 64 by 32 picture with a limit of 48 by 48 gives min(1, 0.75,
  // 1.5) = 0.75, so 48 by 24, and a hot spot of 40, 8 moves to 30, 6. A display that reports no
  // limit leaves the scale at 1.
  const double scale = maxW && maxH ? std::min({1.0, double(maxW) / w, double(maxH) / h}) : 1.0;
  // Sizes are cut to whole pixels but kept at 1 or more: a height of 3 at scale 0.32 gives 0.96,
  // which would become 0.
  const int nw = std::max(1, int(w * scale)), nh = std::max(1, int(h * scale));
  cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, nw, nh);
  cairo_t* cr = cairo_create(dst);
  // Scaling by the rounded sizes makes the picture fill the surface exactly. It must come before
  // the source is set, because cairo fixes the source's position by the matrix in force at that
  // moment.
  cairo_scale(cr, double(nw) / w, double(nh) / h);
  cairo_set_source_surface(cr, picture_glue::Surface(*pic), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  const int64_t x = std::llround(double(hotX) * scale), y = std::llround(double(hotY) * scale);
  // The toolkit refuses a hot spot outside the picture.
  GdkCursor* c = gdk_cursor_new_from_surface(display, dst, double(std::clamp<int64_t>(x, 0, nw - 1)),
                                             double(std::clamp<int64_t>(y, 0, nh - 1)));
  cairo_surface_destroy(dst);
  // The object gets the scaled hot spot before clamping; only the native cursor gets the clamped
  // one.
  return std::shared_ptr<MouseCursor>(new MouseCursor(c, x, y));
}

// The record holds 16 rows of two ink bytes, then 16 rows of two mask bytes, then the hot spot as
// two big-endian 16-bit numbers, vertical first: 32 + 32 + 4 = 68. Further bytes are ignored.
std::shared_ptr<MouseCursor> MouseCursor::FromClassicRecord(const MemoryBlock& record) {
  glue::EnsureGui();
  if (record.Size() < 68) throw UnsupportedFormatException("a cursor record has 68 bytes");
  const uint8_t* b = record.Data();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  // Cairo gives the row length in bytes; the pixels are indexed as 32-bit words, hence the
  // division.
  const int stride = cairo_image_surface_get_stride(s) / 4;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The leftmost pixel is the highest bit: x = 10 reads byte 1 of the row, bit 7 - 2 = 5.
      const int bit = 7 - (x & 7);
      const bool ink = b[y * 2 + x / 8] >> bit & 1;
      const bool mask = b[32 + y * 2 + x / 8] >> bit & 1;
      // Ink without mask inverts on the old system; black is the nearest we can show.
      px[y * stride + x] = ink ? 0xFF000000u : mask ? 0xFFFFFFFFu : 0u;
    }
  // Cairo must be told that the pixels were written directly, or it may use stale contents.
  cairo_surface_mark_dirty(s);
  // The coordinates are signed: bytes FF FF read as -1, which the clamp below turns into 0 for the
  // native cursor.
  const int hotY = int16_t(b[64] << 8 | b[65]), hotX = int16_t(b[66] << 8 | b[67]);
  GdkCursor* c = gdk_cursor_new_from_surface(gdk_display_get_default(), s, CLAMP(hotX, 0, 15), CLAMP(hotY, 0, 15));
  cairo_surface_destroy(s);
  return std::shared_ptr<MouseCursor>(new MouseCursor(c, hotX, hotY));
}

void MouseCursor::ShowOver(Window& w, const std::shared_ptr<MouseCursor>& cursor) {
  auto* widget = static_cast<GtkWidget*>(w.Handle());
  GdkWindow* win = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!win) return;
  // A null cursor clears the window's own, so its parent's shows through.
  auto* native = cursor ? static_cast<GdkCursor*>(cursor->NativeCursor()) : nullptr;
  gdk_window_set_cursor(win, native);
  // The toolkit puts a window's cursor on screen only at the pointer's next move, which
  // work that holds the loop never lets it see: the display is told at once.
  GdkDisplay* display = gdk_window_get_display(win);
  // GDK's record was set above, and this gives the X server the same cursor. Other displays get
  // only the flush.
  if (GDK_IS_X11_DISPLAY(display)) {
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    if (native) XDefineCursor(x, GDK_WINDOW_XID(win), gdk_x11_cursor_get_xcursor(native));
    else XUndefineCursor(x, GDK_WINDOW_XID(win));
  }
  gdk_display_flush(display);
}

MouseCursor::~MouseCursor() {
  // g_object_unref does not accept null. A window showing the cursor holds its own reference, so
  // it keeps it.
  if (native_) g_object_unref(native_);
}

namespace cursor_glue {
void Apply(Control& c) {
  auto* w = static_cast<GtkWidget*>(c.Handle());
  GdkWindow* win = gtk_widget_get_window(w);
  // Without a window of its own the widget would yield its parent's, and setting the cursor there
  // would change it over the neighbouring controls as well.
  if (!win || !gtk_widget_get_has_window(w)) return;
  gdk_window_set_cursor(win, c.Cursor() ? static_cast<GdkCursor*>(c.Cursor()->NativeCursor()) : nullptr);
}
}  // namespace cursor_glue

}  // namespace fw
