// Every resizable window, opened from its menu item as the program opens it, lays its
// controls out cleanly at the size it opens at and held at its minimum: none lies on
// another, none stands outside its space, no caption is cut.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/AvatarSide.h"
#include "app/DecorationsSide.h"
#include "app/ScriptEditorSide.h"
#include "app/UsersPanelSide.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "tests/app/ControlsLaidOut.h"
#include "tests/app/SmallWindowsInstalled.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "windows/avatar/macros.h"
#include "windows/cyborg/CyborgEditor.h"
#include "windows/decorations/DecorationWindow.h"
#include "windows/small/about.h"
#include "windows/small/sounds.h"
#include "windows/users/Users.h"

namespace kc_test {
namespace {

class WindowsAtTheirSizes : public MainWindowTest {
protected:
  void SetUp() override {
    app = std::make_unique<AppClass>();
    MainWindowTest::SetUp();
    RegisterAppMenuHandlers(*app);
    small.emplace();
    InstallScriptEditorSide();
    InstallDecorations();
    InstallUsersPanel();
    InstallAvatarMacros();
    savedResources = Globals::App.ResourceFiles;
    Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
  }
  void TearDown() override {
    Globals::App.ResourceFiles = savedResources;
    Pref::classicUsersRooms = false;
    small.reset();
    AppMenuServices::Install(nullptr);
    ChatBarServices::Current() = ChatBarServices {};
    MainWindowTest::TearDown();
    app.reset();
  }
  // The main menu's item chosen as a click on it does: the front window's handler, else the
  // application's (some of which open their window and let the choice go on).
  bool choose(const std::string& name) {
    auto item = w->MenuBar()->Find(name);
    if (!item) return false;
    if (!w->HandleMenu(*item)) app->HandleMenu(*item);
    return true;
  }
  // The window held at that content size, once its layout there has no fault; what was
  // found last when it keeps one.
  std::vector<std::string> faultsAt(fw::Window& win, int64_t width, int64_t height) {
    win.Resize(width, height);
    std::vector<std::string> faults {"never came to " + std::to_string(width) + " x " + std::to_string(height)};
    RunLoopUntil([&] {
      if (win.Width() != width || win.Height() != height) return false;
      faults = LayoutFaults(win);
      return faults.empty();
    }, 5000);
    return faults;
  }
  std::unique_ptr<AppClass> app;
  std::optional<kc_app_test::SmallWindowsInstalled> small;
  fw::FolderItem savedResources;
};

std::string Lines(const std::vector<std::string>& faults) {
  std::string out;
  for (const auto& f : faults) out += "\n  " + f;
  return out;
}

struct Opened {
  const char* what;
  const char* menuItem;
  std::function<std::shared_ptr<fw::Window>()> window;
  std::function<void()> before;
};

template <class W>
std::function<std::shared_ptr<fw::Window>()> IfOpen() {
  return [] { return std::shared_ptr<fw::Window>(W::IfOpen()); };
}

TEST_F(WindowsAtTheirSizes, NoControlLiesOnAnotherOrOutsideOrCutAtTheOpenAndTheMinimumSize) {
  const Opened windows[] = {
      {"the script editor", "FileEditCyborg", IfOpen<CyborgEditor>(), nullptr},
      {"the decoration picker", "WindowDecorationBag", IfOpen<DecorationWindow>(), nullptr},
      {"About", "AppleAboutKeldarChat", IfOpen<about>(), nullptr},
      {"Sounds", "OptionsSoundsWindow", IfOpen<sounds>(), nullptr},
      {"Avatar Macros", "WindowAvatarMacros", IfOpen<macros>(), nullptr},
      {"the classic users window", "OptionsFindUsers", IfOpen<::Users>(), [] { Pref::classicUsersRooms = true; }},
      {"the classic rooms window", "OptionsGotoRoom", IfOpen<::Users>(), [] { Pref::classicUsersRooms = true; }},
  };
  for (const Opened& o : windows) {
    SCOPED_TRACE(o.what);
    if (o.before) o.before();
    ASSERT_TRUE(choose(o.menuItem));
    std::shared_ptr<fw::Window> win;
    ASSERT_TRUE(RunLoopUntil([&] { return (win = o.window()) && win->OnScreen(); }, 30000));
    const int64_t openW = win->Width(), openH = win->Height();
    const auto atOpen = faultsAt(*win, openW, openH);
    EXPECT_TRUE(atOpen.empty()) << "at " << openW << " x " << openH << Lines(atOpen);
    const int64_t minW = win->MinimumWidth(), minH = win->MinimumHeight();
    const auto atMinimum = faultsAt(*win, minW, minH);
    EXPECT_TRUE(atMinimum.empty()) << "at its minimum " << minW << " x " << minH << Lines(atMinimum);
    win->Close();
    RunLoopUntil([&] { return !o.window(); }, 10000);
  }
}

}  // namespace
}  // namespace kc_test
