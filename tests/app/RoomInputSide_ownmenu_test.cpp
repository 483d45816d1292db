// The own avatar's menu in the real main window, pressed on the display: its main-menu
// commands reach the main window's handlers however the window list stands.
#include "app/App.h"
#include "app/RoomInputSide.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/MenuItem.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"

namespace kc_test {
namespace {

class OwnAvatarMenuTest : public MainWindowTest {
protected:
  void SetUp() override {
    app = std::make_unique<AppClass>();
    MainWindowTest::SetUp();
    InstallRoomInput();
    room = w->currentroom;
    ASSERT_TRUE(room);
    room->error = false;
    auto self = std::make_shared<UserInfo>();
    self->userid = 12;
    self->name = "U12";
    self->x = self->y = 100;
    self->parentroom = room.get();
    room->user.push_back(self);
    room->currentUserId = 12;
    room->currentUser = self;
  }
  void TearDown() override {
    fw::MenuItem::PopUpTestHook = nullptr;
    if (other) other->Close();
    room->user.clear();
    room->currentUser.reset();
    room.reset();
    UninstallRoomInput();
    MainWindowTest::TearDown();
    app.reset();
  }
  std::unique_ptr<AppClass> app;
  std::shared_ptr<TheRoom> room;
  std::shared_ptr<fw::Window> other;
};

// Another window of the program has the focus, so it leads the window list, when the
// Control-press on the own avatar comes: the chosen command is still the main window's.
TEST_F(OwnAvatarMenuTest, ACommandChosenFromTheOwnAvatarMenuReachesTheMainWindowWhateverHasTheFocus) {
  XPointer pointer;
  if (!pointer.Ok()) GTEST_SKIP() << "the display has no XTest";
  ASSERT_TRUE(MenuState::Item("ViewShowNames"));
  std::vector<std::string> chosen;
  w->AddMenuHandler("ViewShowNames", [&chosen](fw::MenuItem&) {
    chosen.push_back("main window");
    return true;
  });
  XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<XObserver::WindowId> id;
  ASSERT_TRUE(RunLoopUntil([&] { return (id = x.MappedWindowTitleStarting(getpid(), "KeldarChat")).has_value(); }, 10000));
  int sx = 0, sy = 0, sw = 0, sh = 0;
  ASSERT_TRUE(x.ScreenRect(*id, sx, sy, sw, sh));
  // A point well inside the room; a plain press there walks the own avatar onto it.
  const int px = int(w->Width() / 3), py = sh - int(w->Height()) + int(w->Height() / 3);
  const int64_t wasX = room->currentUser->x;
  ASSERT_TRUE(pointer.Click(*id, px, py));
  ASSERT_TRUE(RunLoopUntil([&] { return room->currentUser->x != wasX; }, 20000)) << "the press reached no room";

  other = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 120);
  other->Move(1000, 800);
  other->Show();
  ASSERT_TRUE(RunLoopUntil([&] { return other->OnScreen(); }, 10000));
  other->Show();  // brought forward: it takes the focus and leads the window list
  ASSERT_TRUE(RunLoopUntil([&] { return fw::App().WindowAt(0) == other; }, 10000)) << "the other window took no focus";

  Globals::AsyncKeyDown = [](int64_t code) { return code == fw::Keyboard::kControl; };
  bool shown = false;
  fw::MenuItem::PopUpTestHook = [&](fw::MenuItem& menu) -> std::shared_ptr<fw::MenuItem> {
    shown = true;
    for (int64_t i = 0; i < menu.Count(); ++i)
      if (menu.ItemAt(i)->Name() == "ViewShowNames") return menu.ItemAt(i);
    return nullptr;
  };
  ASSERT_TRUE(pointer.Click(*id, px, py));
  ASSERT_TRUE(RunLoopUntil([&] { return shown; }, 20000)) << "the press raised no menu";
  EXPECT_TRUE(RunLoopUntil([&] { return !chosen.empty(); }, 20000));
  EXPECT_EQ(chosen, std::vector<std::string> {"main window"});
}

}  // namespace
}  // namespace kc_test
