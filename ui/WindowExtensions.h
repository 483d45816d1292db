#pragma once
// The program's CSS on the desktop's toolkit: scroll bars in the theme's colours, a menu
// bar with one fixed light look, and the label of the program's own tooltip window in
// dark text on a clear background; and the toolkit's dark preference.
#include <string>

namespace WindowExtensions {
inline constexpr const char* kMenubarCSS =
    "menubar { background-color: #ececec; color: #1a1a1a; }menubar > menuitem { color: #1a1a1a; padding: 3px 9px; }"
    "menubar > menuitem:hover { background-color: #d0e3ff; color: #0050a0; }menubar > menuitem:active, menubar > "
    "menuitem > menu { background-color: #ffffff; color: #1a1a1a; }menubar > menuitem:disabled { color: #8a8a8a; }";
inline constexpr const char* kTooltipCSS =
    "#kctooltiplabel, #kctooltiplabel * { color: #1a1a1a; background-color: transparent; }";

// The scroll-bar sheet from the current theme, in place of the one applied before.
void ApplyLinuxScrollbarCSS();
// The fixed sheets, each added once per run however often asked.
void InjectLinuxMenubarCSS();
void InjectLinuxTooltipCSS();
void SetLinuxGtkDarkPreference(bool dark);
}  // namespace WindowExtensions
