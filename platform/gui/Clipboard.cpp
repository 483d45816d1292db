/*
 * Reads, writes and watches the desktop clipboard through GTK. The gtk_clipboard_wait_ calls run
 * the event loop until the owner answers, so other handlers of the program can run in the middle
 * of them. PictureFlag avoids that by returning a cached flag, which asynchronous requests
 * refresh. Text and pictures are given to GTK outright, while SetRawData leaves an Offer on the
 * heap from which giveOffer serves each request until dropOffer deletes it.
 */
#include "platform/gui/Clipboard.h"

#include <gtk/gtk.h>

#include "platform/base/Exceptions.h"
#include "platform/gui/GuiGlue.h"
#include "platform/draw/PictureGlue.h"

namespace fw::Clipboard {

namespace {
GtkClipboard* board() {
  // Must come first: there is no default display before the toolkit is initialised.
  glue::EnsureGui();
  return gtk_clipboard_get_for_display(gdk_display_get_default(), GDK_SELECTION_CLIPBOARD);
}
bool gPictureFlag = false;
bool gWatching = false;

void requestTargets(GtkClipboard* clipboard) {
  gtk_clipboard_request_targets(clipboard, +[](GtkClipboard*, GdkAtom* atoms, gint count, gpointer) {
    // Runs later, from the event loop. A failed request brings no atoms and clears the flag. TRUE
    // counts only image formats that GTK can write as well as read.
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
    // owner-change tells only of later changes, so what the clipboard holds now has to be asked
    // for once.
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
  // The pixbuf came with a reference owned by this function, so it is dropped once the picture is
  // made.
  g_object_unref(pb);
  return pic;
}

void SetPicture(const std::shared_ptr<Picture>& pic) {
  if (!pic) throw NilObjectException("no picture for the clipboard");
  cairo_surface_t* s = picture_glue::Surface(*pic);
  GdkPixbuf* pb = gdk_pixbuf_get_from_surface(s, 0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
  gtk_clipboard_set_image(board(), pb);
  // The clipboard holds its own reference by now, so ours can go.
  g_object_unref(pb);
  gtk_clipboard_store(board());
}

bool RawDataAvailable(const std::string& mimeType) {
  return gtk_clipboard_wait_is_target_available(board(), gdk_atom_intern(mimeType.c_str(), FALSE));
}

std::string RawData(const std::string& mimeType) {
  GtkSelectionData* data = gtk_clipboard_wait_for_contents(board(), gdk_atom_intern(mimeType.c_str(), FALSE));
  if (!data) return {};
  std::string bytes;
  int length = gtk_selection_data_get_length(data);
  // A failed transfer has length -1 and leaves the string empty. Copying by length keeps zero
  // bytes inside the data.
  if (length > 0) bytes.assign(reinterpret_cast<const char*>(gtk_selection_data_get_data(data)), size_t(length));
  gtk_selection_data_free(data);
  return bytes;
}

namespace {
// The types and bytes on offer, owned by the clipboard once it has been accepted.
struct Offer {
  std::vector<std::pair<std::string, std::string>> items;
};

// Called when a program asks for one of the types. info is the index that SetRawData gave the
// target, so a request for the second type has info 1 and gets items[1]. The 8 says the data is
// made of 8-bit units.
void giveOffer(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer owner) {
  auto* offer = static_cast<Offer*>(owner);
  if (info >= offer->items.size()) return;
  const std::string& bytes = offer->items[info].second;
  gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                         reinterpret_cast<const guchar*>(bytes.data()), int(bytes.size()));
}

// GTK calls this when other contents replace the offer or the clipboard is cleared.
void dropOffer(GtkClipboard*, gpointer owner) { delete static_cast<Offer*>(owner); }
}  // namespace

void SetRawData(const std::vector<std::pair<std::string, std::string>>& typesAndBytes) {
  auto offer = std::make_unique<Offer>();
  offer->items = typesAndBytes;
  std::vector<GtkTargetEntry> targets;
  for (size_t i = 0; i < offer->items.size(); ++i) {
    // The name points into the offer's own strings, so items must not change until the clipboard
    // has taken the targets.
    targets.push_back(GtkTargetEntry{const_cast<gchar*>(offer->items[i].first.c_str()), 0, guint(i)});
  }
  Offer* owner = offer.get();
  // On failure GTK ignores both callbacks, so the unique_ptr keeps the offer and frees it here.
  if (gtk_clipboard_set_with_data(board(), targets.data(), guint(targets.size()), giveOffer, dropOffer, owner)) {
    offer.release();  // the clipboard frees it through dropOffer
  }
}

bool NativeImageAvailable() { return gtk_clipboard_wait_is_image_available(board()); }

void* WaitForNativeImage() { return gtk_clipboard_wait_for_image(board()); }

int64_t NativeImageWidth(void* image) { return image ? gdk_pixbuf_get_width(static_cast<GdkPixbuf*>(image)) : 0; }

int64_t NativeImageHeight(void* image) { return image ? gdk_pixbuf_get_height(static_cast<GdkPixbuf*>(image)) : 0; }

void ReleaseNativeImage(void* image) {
  if (image) g_object_unref(image);
}

}  // namespace fw::Clipboard
