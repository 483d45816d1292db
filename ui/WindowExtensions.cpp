#include "ui/WindowExtensions.h"

#include <utility>

#include "platform/gui/NativeLook.h"
#include "ui/Theme.h"

namespace WindowExtensions {

void ApplyLinuxScrollbarCSS() { fw::NativeLook::SetScreenStyleSheet(Theme::ScrollbarStyleSheet()); }
// Each fixed sheet is added once per run: a main window opened again must not stack copies.
void InjectLinuxMenubarCSS() {
  static bool added = false;
  if (!std::exchange(added, true)) fw::NativeLook::AddScreenStyleSheet(kMenubarCSS);
}
void InjectLinuxTooltipCSS() {
  static bool added = false;
  if (!std::exchange(added, true)) fw::NativeLook::AddScreenStyleSheet(kTooltipCSS);
}
void SetLinuxGtkDarkPreference(bool dark) { fw::NativeLook::SetPreferDarkTheme(dark); }

}  // namespace WindowExtensions
