#pragma once
// The desktop look around our own controls: GTK's dark preference, one style sheet for the
// whole screen, and the few questions about native widgets that theming asks (type name,
// parent, overlay scrolling). Widgets are the void* handles controls give out.
#include <string>

namespace fw::NativeLook {

// "gtk-application-prefer-dark-theme" of the default settings.
void SetPreferDarkTheme(bool dark);
bool PreferDarkTheme();

// Installs the CSS on the default screen, in place of the sheet this call installed
// before (the empty text removes it). A sheet that does not parse is still installed as
// far as GTK reads it.
void SetScreenStyleSheet(const std::string& css);
const std::string& ScreenStyleSheet();
// Adds one more sheet to the default screen for the rest of the run (the replaceable one
// above is a separate sheet); nothing without a screen.
void AddScreenStyleSheet(const std::string& css);
// The number of sheets the replaceable call has on the screen now: 0 or 1.
int ScreenStyleSheetsAttached();

// The GObject type name of the widget; empty for null.
std::string TypeName(void* widget);
// The widget's name, by which style sheets can pick it ("#name"); nothing for null.
void SetWidgetName(void* widget, const std::string& name);
// The widget's parent; null for none or for null.
void* Parent(void* widget);
// Overlay scroll bars of a GtkScrolledWindow; false answers and no change for other widgets.
void SetOverlayScrolling(void* scrolledWindow, bool on);
bool OverlayScrolling(void* scrolledWindow);

}  // namespace fw::NativeLook

namespace fw::NativeLook {
// One plain line to the platform's own debug channel (GLib's log, on stderr), outside the
// program's categorised debug log.
void SystemDebugLog(const std::string& line);
}  // namespace fw::NativeLook
