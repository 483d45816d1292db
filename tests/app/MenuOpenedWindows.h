#pragma once
// The program's main menu with its handlers, the small windows and the script editor
// installed as the program installs them, for tests that open windows from the menu items;
// the windows they open are closed again afterwards.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/ScriptEditorSide.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "platform/gui/MenuItem.h"
#include "tests/app/AppFixture.h"
#include "tests/app/SmallWindowsInstalled.h"
#include "windows/ScriptErrors.h"
#include "windows/cyborg/CyborgEditor.h"
#include "windows/prefs/PrefsAccessor.h"
#include "windows/prefs/prefs.h"
#include "windows/small/about.h"
#include "wire/KeldarSocketHooks.h"

namespace kc_app_test {

class MenuOpenedWindows : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    MainMenuBar::Menu() = MainMenuBar::Build();
    RegisterAppMenuHandlers(*app);
    small.emplace();
    InstallScriptEditorSide();
  }
  void TearDown() override {
    if (auto w = about::IfOpen()) w->Close();
    if (auto w = ScriptErrors::IfOpen()) w->Close();
    if (auto w = CyborgEditor::IfOpen()) w->Close();
    if (auto w = prefsIfOpen()) w->Close();
    KeldarSocketHooks::PacketLog = nullptr;
    small.reset();
    AppMenuServices::Install(nullptr);
    MainMenuBar::Menu() = MainMenuBar::Build();
    AppTest::TearDown();
  }

public:
  // The main menu's item of that name chosen, as a click on it does.
  bool choose(const std::string& name) {
    auto item = MainMenuBar::Menu()->Find(name);
    EXPECT_TRUE(item) << name;
    return item && app->HandleMenu(*item);
  }

protected:
  std::optional<SmallWindowsInstalled> small;
};

}  // namespace kc_app_test
