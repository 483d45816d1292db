/*
 * Passes the program's style sheets and the dark preference to NativeLook for the whole screen,
 * not for one window. The scroll-bar sheet is set, so it can follow a theme change, while the
 * fixed sheets are added behind a static flag each. The window-style calls end in empty bodies.
 */
#include "ui/WindowExtensions.h"

#include <utility>

#include "platform/gui/NativeLook.h"
#include "ui/Theme.h"

namespace WindowExtensions {

void ApplyLinuxScrollbarCSS() { fw::NativeLook::SetScreenStyleSheet(Theme::ScrollbarStyleSheet()); }
// Each fixed sheet is added once per run: a main window opened again must not stack copies.
void InjectLinuxMenubarCSS() {
  static bool added = false;
  // exchange returns the old flag while raising it, so the first call sees false and adds the
  // sheet.
  if (!std::exchange(added, true)) fw::NativeLook::AddScreenStyleSheet(kMenubarCSS);
}
void InjectLinuxTooltipCSS() {
  static bool added = false;
  if (std::exchange(added, true)) return;
  fw::NativeLook::AddScreenStyleSheet(kTooltipCSS);
  fw::NativeLook::AddScreenStyleSheet(kNativeTooltipCSS);
}
void SetLinuxGtkDarkPreference(bool dark) { fw::NativeLook::SetPreferDarkTheme(dark); }

}  // namespace WindowExtensions

namespace WindowExtensions {

void ChangeWindowStyle(fw::Window&, int64_t, bool) {}
void ChangeWindowStyleEx(fw::Window&, int64_t, bool) {}
void IsToolbarWindow(fw::Window& w, bool on) { ChangeWindowStyleEx(w, 128, on); }
void overlaywindow(fw::Window& w, bool on) { ChangeWindowStyle(w, 64, on); }
void Resizable(fw::Window& w, bool on) { ChangeWindowStyle(w, 0x70000, on); }
void FlashWindowEx(fw::Window&, int64_t) {}
void SetEraseColor(fw::Window&, fw::Color) {}
void UnfreezeUpdate(fw::Window&) {}

}  // namespace WindowExtensions
