// Room history moves and History menu entries, on the real main window and its tabs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/App.h"
#include "app/AppMenuHandlers.h"
#include "app/MainWindowSide.h"
#include "app/StartupServices.h"
#include "core/Strings.h"
#include "ui/toolbar/MainToolbar.h"
#include "ui/toolbar/tBarItem.h"
#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainAccessor.h"
#include "mainwindow/MainTabsHooks.h"
#include "mainwindow/MainWindowInstall.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "platform/gui/Application.h"
#include "platform/gui/MenuItem.h"
#include "room/TheRoom.h"
#include "room/model/RoomViewState.h"
#include "room/session/TheRoomConnection.h"
#include "tests/support/MenuNativeLabels.h"
#include "tests/support/TestEnv.h"

namespace kc_app_history_test {
namespace {

// The real main window with the hooks the program installs, in a fresh data folder.
class AppHistoryTest : public testing::Test {
protected:
  void SetUp() override {
    app = std::make_unique<AppClass>();  // the application object, not a stand-in, for the test
    fw::Application::StartForTests();
    Pref::ResetToInitialValues();
    Pref::Screens = [] { return std::vector<Pref::ScreenArea> {{0, 0, 1280, 1024, 0, 0, 1280, 1024}}; };
    Globals::MainClosed = false;
    savedCtrl_ = Globals::AsyncControlKey;
    Globals::AsyncControlKey = [this] { return ctrl; };
    data_ = kc_test::FreshFolder("historydata");
    Globals::App.UserSupport = fw::FolderItem(data_.string());
    Globals::SetDataFolder(Globals::App.UserSupport);
    RoomViewState::Shared() = RoomViewState {};
    MainWindowServices::Current() = MainWindowServices {};
    MainMenuBar::Menu() = MainMenuBar::Build();
    InstallMainWindowHooks();
    w = Main();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
    room = w->currentroom;
    ASSERT_TRUE(room);
    room->Kaddy = "moon.example";
    room->Kport = 9998;
  }
  // The rooms 1, 2, 3 visited on the tab's server, as the room descriptions record them.
  void visitThree() {
    room->RoomHistory = {"", "moon.example:9998/1", "moon.example:9998/2", "moon.example:9998/3"};
    room->RoomHistoryINDEX = 3;
  }
  void TearDown() override {
    room.reset();
    w.reset();
    ForgetMainWindow();
    UninstallMainWindowHooks();
    Globals::AppendConnectionTab = nullptr;
    Globals::CurrentConnection = nullptr;
    Globals::AsyncControlKey = savedCtrl_;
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
  bool ctrl = false;
  std::filesystem::path data_;
  std::function<bool()> savedCtrl_;
};

TEST_F(AppHistoryTest, BackAndForwardStepThroughTheTabsRooms) {
  EXPECT_FALSE(AppMenus::backaroom());  // a new tab: only the placeholder
  EXPECT_FALSE(AppMenus::forwardaroom());
  room->RoomHistory = {"", "moon.example:9998/1"};
  room->RoomHistoryINDEX = 1;
  EXPECT_FALSE(AppMenus::backaroom());
  visitThree();
  EXPECT_TRUE(AppMenus::backaroom());
  EXPECT_EQ(room->RoomHistoryINDEX, 2);
  EXPECT_TRUE(room->navInProgress);  // the room change went to the server
  EXPECT_FALSE(AppMenus::backaroom()) << "a second move before the room arrived";
  EXPECT_EQ(room->RoomHistoryINDEX, 2);
  room->DONTsaveroomID = false;  // room 2 arrived
  room->navInProgress = false;
  EXPECT_TRUE(AppMenus::backaroom());
  EXPECT_EQ(room->RoomHistoryINDEX, 1);
  room->DONTsaveroomID = false;
  EXPECT_TRUE(AppMenus::forwardaroom());
  EXPECT_EQ(room->RoomHistoryINDEX, 2);
}

TEST_F(AppHistoryTest, ShowingTheToolbarAgainRefreshesBackAndForwardFromTheHistory) {
  // As the program's start does.
  RegisterAppMenuHandlers(*app);
  StartupServices::Install(std::shared_ptr<StartupServices::MainWindow>(std::make_shared<MainWindowSide>()));
  auto bar = w->MainToolbar1();
  auto item = MainMenuBar::Menu()->Find("OptionsToolbar");
  ASSERT_TRUE(bar && item);
  item->SetChecked(true);
  struct Case {
    int64_t index;
    bool back, forward;
  } cases[] = {{1, false, true}, {2, true, true}, {3, true, false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(app->HandleMenu(*item));  // View > Toolbar: hidden
    ASSERT_FALSE(bar->Visible());
    // Rooms visited while it was hidden.
    visitThree();
    room->RoomHistoryINDEX = c.index;
    ASSERT_TRUE(app->HandleMenu(*item));  // shown again
    ASSERT_TRUE(bar->Visible());
    ASSERT_TRUE(bar->GetButtonByName(Strings::goback()) && bar->GetButtonByName(Strings::goforward()));
    EXPECT_EQ(bar->GetButtonByName(Strings::goback())->enabled, c.back) << c.index;
    EXPECT_EQ(bar->GetButtonByName(Strings::goforward())->enabled, c.forward) << c.index;
  }
  StartupServices::Install(std::shared_ptr<StartupServices::MainWindow>());
}

TEST_F(AppHistoryTest, AnEntryOfAnotherServerConnectsAndCtrlOpensATab) {
  // Tabs as the program wires them: a new tab of the window, the shown tab's session.
  Globals::AppendConnectionTab = [this] { w->ROOMappend(false); };
  Globals::CurrentConnection = [this]() -> std::shared_ptr<Globals::ConnectionTarget> {
    return std::make_shared<TheRoomConnection>(*w->currentroom);
  };
  room->RoomHistory = {"", "sun.invalid:9998/4", "MOON.example:9998/5"};
  room->RoomHistoryINDEX = 2;
  ctrl = true;
  const size_t tabs = w->roomarray.size();
  EXPECT_TRUE(AppMenus::backaroom());
  EXPECT_FALSE(room->navInProgress);  // no room change on this server
  EXPECT_EQ(w->roomarray.size(), tabs + 1);
  EXPECT_TRUE(room->DONTsaveroomID);  // the old tab keeps its moved position and its flag
  EXPECT_EQ(room->RoomHistoryINDEX, 1);
  EXPECT_EQ(w->currentroom->Kaddy, "sun.invalid");
  EXPECT_EQ(room->Kaddy, "moon.example");
  Globals::AppendConnectionTab = nullptr;
  Globals::CurrentConnection = nullptr;
}

TEST_F(AppHistoryTest, AHistoryEntryOfTheShownServerChangesRoom) {
  RegisterAppMenuHandlers(*app);
  w->HistoryAdd("Moon - Hall", "Moon.Example:9998/7");
  auto entry = w->HistoryItem(1);
  ASSERT_TRUE(entry);
  EXPECT_FALSE(app->HandleMenu(*entry));
  EXPECT_TRUE(room->navInProgress);
  EXPECT_EQ(w->roomarray.size(), 1u);
}

// A server's and a room's "&" show as they are in their History entry, as the toolkit's menu
// item draws it, and the entry still takes the user to its room.
TEST_F(AppHistoryTest, AnAmpersandInAServerOrRoomNameShowsAsItIs) {
  RegisterAppMenuHandlers(*app);
  w->HistoryAdd("R&D - Q&A Lounge", "moon.example:9998/7");
  w->SetMenuBar(MainMenuBar::Menu());
  auto entry = w->HistoryItem(1);
  ASSERT_TRUE(entry);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return entry->NativeItem() != nullptr; }, 10000));
  EXPECT_EQ(kc_test::ShownLabel(*entry), "R&D - Q&A Lounge");
  ASSERT_TRUE(kc_test::ActivateNative(*entry));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return room->navInProgress; }, 10000)) << "the entry asked for no room";
}

// Zoom reset on the real window: the shown room is back at 100 % with nothing pending, and
// the title no longer shows a zoom; embeds are moved to the new scale.
TEST_F(AppHistoryTest, ZoomResetPutsTheShownRoomBackAtOneAndRetitles) {
  struct EmbedLog : MainTabsHooks {
    std::vector<TheRoom*> zoomed;
    void ZoomWebEmbeds(TheRoom& r) override { zoomed.push_back(&r); }
  };
  room->zoom = 2.0f;
  room->hasPendingZoom = true;
  room->manualZoom = true;
  w->updatetitle();
  ASSERT_NE(w->Title().find("(200%)"), std::string::npos) << w->Title();
  auto embeds = std::make_shared<EmbedLog>();
  auto before = MainTabsHooks::Slot();
  MainTabsHooks::Install(embeds);
  AppMenus::zoomReset();
  EXPECT_EQ(room->zoom, 1.0f);
  EXPECT_FALSE(room->hasPendingZoom);
  EXPECT_FALSE(room->manualZoom);
  EXPECT_EQ(room->GraphicsToggle, room->GraphicsToggleWanted());
  EXPECT_EQ(w->Title().find('%'), std::string::npos) << w->Title();
  EXPECT_EQ(embeds->zoomed, std::vector<TheRoom*> {room.get()});
  MainTabsHooks::Install(before);
}

}  // namespace
}  // namespace kc_app_history_test
