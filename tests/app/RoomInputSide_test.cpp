// The room input as the program installs it, in the real main window: the canvas's
// pointer events reach the shown room, the modes and records come from the menu bar, and
// the status line, chat field and cursor are the window's own.
#include "app/App.h"
#include "app/RoomInputSide.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Label.h"
#include "room/input/RoomInputHooks.h"
#include "tests/mainwindow/MainWindowFixture.h"

namespace kc_test {
namespace {

class RoomInputSideTest : public MainWindowTest {
protected:
  void SetUp() override {
    // The program's own application object, made first so that it is the current one and
    // goes with the test (later tests make theirs).
    app = std::make_unique<AppClass>();
    MainWindowTest::SetUp();
    InstallRoomInput();
    room = w->currentroom;
    ASSERT_TRUE(room);
    room->error = false;
    auto add = [&](int64_t id, int64_t x, int64_t y) {
      auto u = std::make_shared<UserInfo>();
      u->userid = id;
      u->name = "U" + std::to_string(id);
      u->x = x;
      u->y = y;
      u->parentroom = room.get();
      room->user.push_back(u);
      return u;
    };
    room->currentUserId = 12;
    room->currentUser = add(12, 100, 100);
    visitor = add(31, 300, 200);
    view = w->ChatEnvironment1();
  }
  void TearDown() override {
    room->user.clear();
    room->currentUser.reset();
    room.reset();
    UninstallRoomInput();
    MainWindowTest::TearDown();
    app.reset();
  }
  std::unique_ptr<AppClass> app;
  std::shared_ptr<TheRoom> room;
  std::shared_ptr<UserInfo> visitor;
  std::shared_ptr<ChatEnvironment> view;
};

TEST_F(RoomInputSideTest, TheCanvasEventsReachTheShownRoom) {
  view->bg_MouseMove(300, 200);
  EXPECT_EQ(view->bg->Cursor(), fw::MouseCursor::FingerPointer()) << "over another user";
  EXPECT_NE(w->StatusMsg().find("U31"), std::string::npos) << "the whisper hint names the user";
  view->bg_MouseMove(30, 300);
  EXPECT_EQ(view->bg->Cursor(), fw::MouseCursor::StandardArrow());
  // A press on the floor walks the own avatar, in room pixels at the room's zoom.
  room->zoom = 2.0f;
  EXPECT_FALSE(view->bg_MouseDown(300, 240));
  EXPECT_EQ(room->currentUser->x, 150);
  EXPECT_EQ(room->currentUser->y, 120);
  // The face keys are the room's.
  ASSERT_TRUE(MainWindowServices::Current().FaceKeys);
  EXPECT_FALSE(MainWindowServices::Current().FaceKeys(*room, true));
}

TEST_F(RoomInputSideTest, ModesAndRecordsComeFromTheMenuBar) {
  auto& h = RoomInputHooks::Current();
  MenuState::SetChecked("OperatorAuthoring", true);
  EXPECT_TRUE(h.MenuChecked("OperatorAuthoring"));
  MenuState::SetChecked("OperatorAuthoring", false);
  EXPECT_FALSE(h.MenuChecked("OperatorAuthoring"));
  EXPECT_FALSE(h.MenuChecked("NoSuchItem"));
  h.SetAuthoringSpot(3);
  EXPECT_EQ(h.AuthoringSpot(), 3);
  EXPECT_EQ(RoomViewState::Shared().authoringSpot, 3) << "the painter shows the selection";
  h.SetPictureGrab(std::string(10, 'x'));
  EXPECT_EQ(h.PictureGrab(), std::string(10, 'x'));
  h.SetChatField("12 -40 PICLOC");
  EXPECT_EQ(w->TextField2()->Text(), "12 -40 PICLOC");
  h.SetBlegging(true);
  EXPECT_TRUE(w->blegging);
  h.SetBlegging(false);
  EXPECT_EQ(&h.paintpoints(), &w->paintpoints);
  EXPECT_EQ(h.Hold(*room), room);
}

TEST_F(RoomInputSideTest, CopyAndWearPutsTheBagsPropOnTheOwnAvatar) {
  auto& h = RoomInputHooks::Current();
  h.DONPROP(*room, 500);
  EXPECT_TRUE(room->currentUser->HasProp(500));
  h.DONPROP(*room, 500);
  EXPECT_EQ(room->currentUser->toPropIds().size(), 1u) << "a prop worn already is not added twice";
}

}  // namespace
}  // namespace kc_test
