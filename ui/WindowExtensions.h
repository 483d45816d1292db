#pragma once
// The program's CSS on the desktop's toolkit: scroll bars in the theme's colours, a menu
// bar with one fixed light look, the label of the program's own tooltip window in dark text
// on a clear background and the toolkit's tooltips in that window's look; and the toolkit's
// dark preference.
#include <cstdint>
#include <string>

#include "platform/base/Color.h"

namespace fw {
class Window;
}

namespace WindowExtensions {
inline constexpr const char* kMenubarCSS =
    "menubar { background-color: #ececec; color: #1a1a1a; }menubar > menuitem { color: #1a1a1a; padding: 3px 9px; }"
    "menubar > menuitem:hover { background-color: #d0e3ff; color: #0050a0; }menubar > menuitem:active, menubar > "
    "menuitem > menu { background-color: #ffffff; color: #1a1a1a; }menubar > menuitem:disabled { color: #8a8a8a; }";
inline constexpr const char* kTooltipCSS =
    "#kctooltiplabel, #kctooltiplabel * { color: #1a1a1a; background-color: transparent; }";
// The toolkit's own tooltips (those of plain controls) in the look of the program's tooltip
// window, so that every tip shows as the same pale yellow box with black text.
inline constexpr const char* kNativeTooltipCSS =
    "tooltip, tooltip.background { background-color: #ffffc4; background-image: none; border: none; "
    "border-radius: 0; box-shadow: none; padding: 6px 8px; }tooltip * { color: #000000; text-shadow: none; }";

// The scroll-bar sheet from the current theme, in place of the one applied before.
void ApplyLinuxScrollbarCSS();
// The fixed sheets, each added once per run however often asked.
void InjectLinuxMenubarCSS();
void InjectLinuxTooltipCSS();
void SetLinuxGtkDarkPreference(bool dark);

// Window styles of another desktop. The toolkit here decides these itself, so each does
// nothing; the setters still name the bits they stand for.
void ChangeWindowStyle(fw::Window& w, int64_t bits, bool on);
void ChangeWindowStyleEx(fw::Window& w, int64_t bits, bool on);
void IsToolbarWindow(fw::Window& w, bool on);  // extended style 128
void overlaywindow(fw::Window& w, bool on);    // style 64
void Resizable(fw::Window& w, bool on);        // style 0x70000
void FlashWindowEx(fw::Window& w, int64_t count);
void SetEraseColor(fw::Window& w, fw::Color colour);
void UnfreezeUpdate(fw::Window& w);
}  // namespace WindowExtensions
