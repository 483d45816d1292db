/*
 * Switches the first button with a matching caption on or off, and applies the theme through a
 * replaceable hook.
 */
#include "mainwindow/toolbar/MainToolbar.h"

#include "mainwindow/MainWindowServices.h"

void MainToolbar::ButtonEnabled(const std::string& name, bool enabled) {
  for (Button& b : buttons) {
    if (b.caption != name) continue;
    b.enabled = enabled;
    reDraw();
    return;
  }
}

void MainToolbar::ApplyTheme() {
  if (auto& theme = MainWindowServices::Current().ApplyToolbarTheme) theme(*this);
  reDraw();
}
