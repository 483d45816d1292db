#include "platform/gui/Clipboard.h"

#include <gtk/gtk.h>

#include "platform/base/Exceptions.h"
#include "platform/gui/GuiGlue.h"
#include "platform/draw/PictureGlue.h"

namespace fw::Clipboard {

namespace {
GtkClipboard* board() {
  glue::EnsureGui();
  return gtk_clipboard_get_for_display(gdk_display_get_default(), GDK_SELECTION_CLIPBOARD);
}
bool gPictureFlag = false;
bool gWatching = false;

void requestTargets(GtkClipboard* clipboard) {
  gtk_clipboard_request_targets(clipboard, +[](GtkClipboard*, GdkAtom* atoms, gint count, gpointer) {
    gPictureFlag = atoms && count > 0 && gtk_targets_include_image(atoms, count, TRUE);
  }, nullptr);
}
}  // namespace

bool PictureFlag() {
  if (!gWatching) {
    gWatching = true;
    GtkClipboard* clipboard = board();
    g_signal_connect(clipboard, "owner-change", G_CALLBACK(+[](GtkClipboard* c, GdkEvent*, gpointer) {
      requestTargets(c);
    }), nullptr);
    requestTargets(clipboard);
  }
  return gPictureFlag;
}

bool TextAvailable() { return gtk_clipboard_wait_is_text_available(board()); }

std::string Text() {
  gchar* t = gtk_clipboard_wait_for_text(board());
  if (!t) return {};
  std::string r(t);
  g_free(t);
  return r;
}

void SetText(const std::string& text) {
  gtk_clipboard_set_text(board(), text.c_str(), int(text.size()));
  gtk_clipboard_store(board());
}

bool PictureAvailable() { return gtk_clipboard_wait_is_image_available(board()); }

std::shared_ptr<Picture> GetPicture() {
  GdkPixbuf* pb = gtk_clipboard_wait_for_image(board());
  if (!pb) return nullptr;
  auto pic = picture_glue::FromPixbuf(pb);
  g_object_unref(pb);
  return pic;
}

void SetPicture(const std::shared_ptr<Picture>& pic) {
  if (!pic) throw NilObjectException("no picture for the clipboard");
  cairo_surface_t* s = picture_glue::Surface(*pic);
  GdkPixbuf* pb = gdk_pixbuf_get_from_surface(s, 0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
  gtk_clipboard_set_image(board(), pb);
  g_object_unref(pb);
  gtk_clipboard_store(board());
}

}  // namespace fw::Clipboard
