#include "platform/gui/Cursor.h"

#include <map>

#include "platform/gui/Control.h"
#include "platform/gui/CursorGlue.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/GuiGlue.h"
#include "platform/draw/PictureGlue.h"

namespace fw {

std::shared_ptr<MouseCursor> MouseCursor::named(const char* name) {
  glue::EnsureGui();
  static std::map<std::string, std::shared_ptr<MouseCursor>> cache;
  auto& slot = cache[name];
  if (!slot) {
    GdkCursor* c = gdk_cursor_new_from_name(gdk_display_get_default(), name);
    if (!c) c = gdk_cursor_new_for_display(gdk_display_get_default(), GDK_LEFT_PTR);
    slot.reset(new MouseCursor(c));
  }
  return slot;
}

std::shared_ptr<MouseCursor> MouseCursor::StandardArrow() { return named("default"); }
std::shared_ptr<MouseCursor> MouseCursor::FingerPointer() { return named("pointer"); }
std::shared_ptr<MouseCursor> MouseCursor::IBeam() { return named("text"); }
std::shared_ptr<MouseCursor> MouseCursor::ArrowAllDirections() { return named("move"); }
std::shared_ptr<MouseCursor> MouseCursor::Pencil() { return named("pencil"); }
std::shared_ptr<MouseCursor> MouseCursor::Eyedropper() { return named("crosshair"); }
std::shared_ptr<MouseCursor> MouseCursor::Wait() { return named("wait"); }
std::shared_ptr<MouseCursor> MouseCursor::HandOpen() { return named("grab"); }
std::shared_ptr<MouseCursor> MouseCursor::ZoomIn() { return named("zoom-in"); }
std::shared_ptr<MouseCursor> MouseCursor::ZoomOut() { return named("zoom-out"); }

std::shared_ptr<MouseCursor> MouseCursor::FromPicture(const std::shared_ptr<Picture>& pic, int64_t hotX, int64_t hotY) {
  glue::EnsureGui();
  if (!pic) throw NilObjectException("no picture for the cursor");
  cairo_surface_t* s = picture_glue::Surface(*pic);
  GdkCursor* c = gdk_cursor_new_from_surface(gdk_display_get_default(), s, double(hotX), double(hotY));
  return std::shared_ptr<MouseCursor>(new MouseCursor(c, hotX, hotY));
}

std::shared_ptr<MouseCursor> MouseCursor::FromClassicRecord(const MemoryBlock& record) {
  glue::EnsureGui();
  if (record.Size() < 68) throw UnsupportedFormatException("a cursor record has 68 bytes");
  const uint8_t* b = record.Data();
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  const int stride = cairo_image_surface_get_stride(s) / 4;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int bit = 7 - (x & 7);
      const bool ink = b[y * 2 + x / 8] >> bit & 1;
      const bool mask = b[32 + y * 2 + x / 8] >> bit & 1;
      // Ink without mask inverts on the old system; black is the nearest we can show.
      px[y * stride + x] = ink ? 0xFF000000u : mask ? 0xFFFFFFFFu : 0u;
    }
  cairo_surface_mark_dirty(s);
  const int hotY = int16_t(b[64] << 8 | b[65]), hotX = int16_t(b[66] << 8 | b[67]);
  GdkCursor* c = gdk_cursor_new_from_surface(gdk_display_get_default(), s, CLAMP(hotX, 0, 15), CLAMP(hotY, 0, 15));
  cairo_surface_destroy(s);
  return std::shared_ptr<MouseCursor>(new MouseCursor(c, hotX, hotY));
}

MouseCursor::~MouseCursor() {
  if (native_) g_object_unref(native_);
}

namespace cursor_glue {
void Apply(Control& c) {
  auto* w = static_cast<GtkWidget*>(c.Handle());
  GdkWindow* win = gtk_widget_get_window(w);
  if (!win || !gtk_widget_get_has_window(w)) return;
  gdk_window_set_cursor(win, c.Cursor() ? static_cast<GdkCursor*>(c.Cursor()->NativeCursor()) : nullptr);
}
}  // namespace cursor_glue

}  // namespace fw
