#include "ui/tabs/TabStripInstall.h"

#include "core/GlobalsHelpers.h"
#include "platform/gui/Window.h"
#include "room/chat/ChatSwitches.h"
#include "ui/ThemeHooks.h"
#include "ui/tabs/CustomTabPanelTabs.h"
#include "ui/toolbar/MainToolbar.h"

namespace {
template <typename T>
std::shared_ptr<T> mainControl(const char* name) {
  auto w = Globals::MainWindow ? Globals::MainWindow() : nullptr;
  return w ? std::dynamic_pointer_cast<T>(w->ControlByName(name)) : nullptr;
}
}  // namespace

void InstallTabStripAndToolbar() {
  ThemeHooks::ApplyToolbarTheme = [] {
    if (auto bar = mainControl<MainToolbar>("MainToolbar1")) bar->ApplyTheme();
  };
  ThemeHooks::ApplyTabStripTheme = [] {
    if (auto strip = mainControl<CustomTabPanelTabs>("CustomTabPanelTabs1")) strip->ApplyTheme();
  };
  ChatSwitches::SimulateTabPaintFailure = [] { CustomTab::simulateOOMOnNext = true; };
}
