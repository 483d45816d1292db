// Status texts from room scripts in the real main window, with the script host and its
// window side installed as the program installs them.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/App.h"
#include "app/ScriptHostWindow.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainAccessor.h"
#include "mainwindow/MainWindowInstall.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "platform/gui/Application.h"
#include "room/TheRoom.h"
#include "room/model/RoomViewState.h"
#include "tests/support/TestEnv.h"

namespace {

class ScriptHostWindowTest : public testing::Test {
protected:
  void SetUp() override {
    app = std::make_unique<AppClass>();
    fw::Application::StartForTests();
    Pref::ResetToInitialValues();
    Pref::Screens = [] { return std::vector<Pref::ScreenArea> {{0, 0, 1280, 1024, 0, 0, 1280, 1024}}; };
    Globals::MainClosed = false;
    data_ = kc_test::FreshFolder("scripthostwindow");
    Globals::App.UserSupport = fw::FolderItem(data_.string());
    Globals::SetDataFolder(Globals::App.UserSupport);
    RoomViewState::Shared() = RoomViewState {};
    MainWindowServices::Current() = MainWindowServices {};
    MainMenuBar::Menu() = MainMenuBar::Build();
    InstallMainWindowHooks();
    InstallScriptHost();
    InstallScriptHostWindow();
    w = Main();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
    room = w->currentroom;
    ASSERT_TRUE(room);
  }
  void TearDown() override {
    room.reset();
    w.reset();
    ForgetMainWindow();
    UninstallScriptHost();
    HostHooks::Install(nullptr);
    UninstallMainWindowHooks();
    MainWindowServices::Current() = MainWindowServices {};
    Globals::App.UserSupport = fw::FolderItem();
    Globals::SetDataFolder(fw::FolderItem());
    Pref::ResetToInitialValues();
    Pref::Screens = nullptr;
    RoomViewState::Shared() = RoomViewState {};
    fw::DoEvents(0);
    app.reset();
  }
  std::unique_ptr<AppClass> app;
  std::shared_ptr<class Main> w;
  std::shared_ptr<TheRoom> room;
  std::filesystem::path data_;
};

TEST_F(ScriptHostWindowTest, TheShownRoomsScriptWritesTheStatusLine) {
  KeldarController::Of(*room).executeScript("\"Fish & chips\" STATUSMSG", false);
  EXPECT_EQ(w->StatusMsg(), "Fish & chips");
  KeldarController::Of(*room).executeScript("\"Green\" \"#00FF00\" 5 STATUSMSGEX", false);
  EXPECT_EQ(w->StatusMsg(), "Green");
  EXPECT_TRUE(HostHooks::Get().IsCurrentRoom(*room));

  // A room in another tab shows nothing.
  TheRoom background;
  EXPECT_FALSE(HostHooks::Get().IsCurrentRoom(background));
  KeldarController::Of(background).executeScript("\"Elsewhere\" STATUSMSG \"Elsewhere\" \"red\" 5 STATUSMSGEX", false);
  EXPECT_EQ(w->StatusMsg(), "Green");
  background.Destroy();
}

}  // namespace
