// Small measures of the window that the tab, fit and scroll code share: the shown
// room's display size, the chat bar's style and the toolbar's height.
#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "mainwindow/toolbar/MainToolbar.h"
#include "room/TheRoom.h"

int64_t Main::roomDisplayWidth() const {
  return currentroom ? int64_t(double(currentroom->CurrentBGWidth) * currentroom->zoom) : 0;
}
int64_t Main::roomDisplayHeight() const {
  return currentroom ? int64_t(double(currentroom->CurrentBGHeight) * currentroom->zoom) : 0;
}

bool Main::ChatBarCompact() const { return Pref::chatBarCompact; }

int64_t Main::ToolbarHeight() const {
  auto bar = MainToolbar1();
  return bar && bar->Visible() ? bar->Height() : 0;
}
