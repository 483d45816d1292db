/*
 * Adjusts the look of the whole screen through GTK's settings and CSS providers, and answers small
 * questions about widgets passed as untyped handles. One replaceable style sheet is tracked in
 * gSheet and gSheetText, which change together; added sheets are not tracked and so cannot be
 * taken back here. The widget helpers check the GObject type before they cast.
 */
#include "platform/gui/NativeLook.h"

#include <gtk/gtk.h>

#include "platform/gui/GuiGlue.h"

namespace fw::NativeLook {

namespace {
GtkCssProvider* gSheet = nullptr;
std::string gSheetText;
}  // namespace

void SetPreferDarkTheme(bool dark) {
  // Setting the flag restyles every widget on the screen even when it does not change, and
  // each swatch edit sets it again.
  if (GtkSettings* s = gtk_settings_get_default(); s && PreferDarkTheme() != dark)
    g_object_set(s, "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
}

bool PreferDarkTheme() {
  gboolean dark = FALSE;
  if (GtkSettings* s = gtk_settings_get_default()) g_object_get(s, "gtk-application-prefer-dark-theme", &dark, nullptr);
  return dark;
}

void SetScreenStyleSheet(const std::string& css) {
  glue::EnsureGui();  // a sheet set before the first window must still reach the screen
  GdkScreen* screen = gdk_screen_get_default();
  if (!screen) return;
  // The text alone does not settle it; whether a provider is attached must agree too. With no
  // sheet and an empty css both sides are false, so there is nothing to do.
  if (css == gSheetText && (gSheet != nullptr) == !css.empty()) return;  // the same sheet: no restyle
  if (gSheet) {
    // The provider leaves the screen before our own reference is dropped; without this the old
    // rules would go on applying beside the new ones.
    gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(gSheet));
    g_object_unref(gSheet);
    gSheet = nullptr;
  }
  // Stored before the return for empty text, so ScreenStyleSheet also reports a removal.
  gSheetText = css;
  if (css.empty()) return;
  gSheet = gtk_css_provider_new();
  // No GError is asked for, so a caller is not told of CSS that fails to parse.
  gtk_css_provider_load_from_data(gSheet, css.c_str(), gssize(css.size()), nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(gSheet), GTK_STYLE_PROVIDER_PRIORITY_USER);
}

const std::string& ScreenStyleSheet() { return gSheetText; }

void AddScreenStyleSheet(const std::string& css) {
  glue::EnsureGui();
  GdkScreen* screen = gdk_screen_get_default();
  if (!screen || css.empty()) return;
  GtkCssProvider* sheet = gtk_css_provider_new();
  if (!sheet) return;
  gtk_css_provider_load_from_data(sheet, css.c_str(), gssize(css.size()), nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(sheet), GTK_STYLE_PROVIDER_PRIORITY_USER);
  g_object_unref(sheet);  // the screen keeps it
}

int ScreenStyleSheetsAttached() { return gSheet ? 1 : 0; }

std::string TypeName(void* widget) {
  if (!widget || !G_IS_OBJECT(widget)) return {};
  const char* n = G_OBJECT_TYPE_NAME(widget);
  return n ? n : "";
}

void* Parent(void* widget) {
  if (!widget || !GTK_IS_WIDGET(widget)) return nullptr;
  return gtk_widget_get_parent(GTK_WIDGET(widget));
}

void SetOverlayScrolling(void* scrolledWindow, bool on) {
  if (scrolledWindow && GTK_IS_SCROLLED_WINDOW(scrolledWindow))
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolledWindow), on);
}

bool OverlayScrolling(void* scrolledWindow) {
  return scrolledWindow && GTK_IS_SCROLLED_WINDOW(scrolledWindow) &&
         gtk_scrolled_window_get_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolledWindow));
}

}  // namespace fw::NativeLook

namespace fw::NativeLook {
// The line goes in as an argument to "%s", so a percent sign in it is not read as a format.
void SystemDebugLog(const std::string& line) { g_log("KeldarChat", G_LOG_LEVEL_MESSAGE, "%s", line.c_str()); }
}  // namespace fw::NativeLook
