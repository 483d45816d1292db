#include "ui/WindowExtensions.h"

#include "platform/gui/NativeLook.h"
#include "ui/Theme.h"

namespace WindowExtensions {

void ApplyLinuxScrollbarCSS() { fw::NativeLook::SetScreenStyleSheet(Theme::ScrollbarStyleSheet()); }
void InjectLinuxMenubarCSS() { fw::NativeLook::AddScreenStyleSheet(kMenubarCSS); }
void InjectLinuxTooltipCSS() { fw::NativeLook::AddScreenStyleSheet(kTooltipCSS); }
void SetLinuxGtkDarkPreference(bool dark) { fw::NativeLook::SetPreferDarkTheme(dark); }

void ApplyMainWindowCSS() {
  static bool added = false;
  if (!added) {
    added = true;
    InjectLinuxMenubarCSS();
    InjectLinuxTooltipCSS();
  }
  ApplyLinuxScrollbarCSS();
}

}  // namespace WindowExtensions
