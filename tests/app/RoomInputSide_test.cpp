// The room input as the program installs it, in the real main window: the canvas's
// pointer events reach the shown room, the menu bar's items chosen change what they do,
// and the status line, chat field and cursor are the window's own.
#include <any>
#include <algorithm>
#include <functional>
#include <map>

#include "app/App.h"
#include "app/AppMenuHandlers.h"
#include "app/RoomInputSide.h"
#include "core/Declares.h"
#include "core/Strings.h"
#include "mainwindow/chatbar/ChatBarInstall.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "mainwindow/menus/MenuState.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Label.h"
#include "platform/gui/MenuItem.h"
#include "mainwindow/roomview/RoomViewHooks.h"
#include "room/input/RoomInputHooks.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "room/model/RoomViewState.h"
#include "room/session/SessionHooks.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/wire/WireMessages.h"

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
    InstallChatBar();  // the status line's hooks, as the program installs them
    // The double-click timer is the program's one: a press of an earlier test less than half a
    // second ago would make this test's first press on a spot the second of a double click.
    Declares::ResetDoubleClick();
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
    UninstallChatBar();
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

TEST_F(RoomInputSideTest, TheWindowsRecordsAndTheBarsCommandsAreReached) {
  auto& h = RoomInputHooks::Current();
  h.SetAuthoringSpot(3);
  EXPECT_EQ(RoomViewState::Shared().authoringSpot, 3);
  EXPECT_EQ(MenuState::TagNumber(w->OperatorAuthoring()), 3) << "the authoring item keeps the selection";
  h.SetPictureGrab(std::string(10, 'x'));
  EXPECT_EQ(RoomViewState::Shared().pictureGrab, std::string(10, 'x'));
  EXPECT_EQ(std::any_cast<std::string>(w->OperatorDragImages()->Tag()), std::string(10, 'x'));
  EXPECT_TRUE(h.MenuExists("WindowSmiley"));
  EXPECT_FALSE(h.MenuExists("NoSuchItem"));
  h.SetChatField("12 -40 PICLOC");
  EXPECT_EQ(w->TextField2()->Text(), "12 -40 PICLOC");
  h.SetBlegging(true);
  EXPECT_TRUE(w->blegging);
  h.SetBlegging(false);
  EXPECT_EQ(&h.paintpoints(), &w->paintpoints);
  EXPECT_EQ(h.Hold(*room), room);
}

// The Operator menu's items chosen as the menu bar chooses them (the window's handler,
// else the application's), and a press, drag and move on the canvas after each.
TEST_F(RoomInputSideTest, ChoosingAnOperatorItemChangesWhatThePointerDoes) {
  RegisterAppMenuHandlers(*app);
  MainWindowServices::Current().SetAuthorMode = [this] { w->SetAuthorMode(); };
  app->opmenuclose();  // as at start-up: the bar's placeholder goes
  ASSERT_FALSE(w->OperatorAuthoring());
  SessionHooks::Get<SessionHooks::Tabs>().OperatorStatusGained(*room);  // the server's grant
  ASSERT_TRUE(w->OperatorAuthoring()) << "the Operator menu came in";
  ASSERT_TRUE(RoomViewState::Shared().operatorOn);

  room->zoom = 1.0f;
  room->SetBackground(fw::Picture::New(640, 480, 32));
  auto spot = std::make_shared<DoorInfo>();
  spot->id = 9;
  spot->x = 200;
  spot->y = 100;
  spot->Points = {0, -40, -40, 40, -40, 40, 40, -40, 40};
  spot->parentroom = room.get();
  spot->doorPrep();
  spot->stateInfos.push_back(std::make_shared<DoorStateInfo>(3, 0, 0, false));
  room->door.push_back(spot);
  auto picture = std::make_shared<PictureInfo>();
  picture->id = 3;
  picture->image = fw::Picture::New(20, 20, 32);
  room->PICTURES.push_back(picture);

  auto putSpotBack = [&] {
    room->currentSpot = nullptr;
    room->currentUser->x = room->currentUser->y = 400;  // a press on the spot walks the avatar there
    spot->x = 200;
    spot->y = 100;
    spot->doorPrep();
    w->TextField2()->SetText("");
  };
  // From the main window's own bar: the authoring window it opens is in front of it then.
  auto choose = [&](const char* name) {
    auto item = w->MenuBar()->Find(name);
    ASSERT_TRUE(item) << name;
    if (!w->HandleMenu(*item)) item->Choose();
  };
  struct Case {
    const char* item;
    bool RoomViewState::*mode;
    bool spotPressed;       // the press went to the spot
    int64_t selected;       // the spot selected for authoring after the press
    const char* chatField;  // after a drag to 217, 60
    int64_t spotX, spotY;   // where the drag left the spot
  } cases[] = {
      {nullptr, nullptr, true, -1, "", 200, 100},
      {"OperatorDragImages", &RoomViewState::dragImages, false, -1, "12 -40 PICLOC", 200, 100},
      {"OperatorAuthoring", &RoomViewState::authoring, false, 0, "", 212, 60},
      {"OperatorRoomInfo", &RoomViewState::roomInfoOpen, false, -1, "", 200, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item ? c.item : "no mode");
    if (c.item) {
      choose(c.item);
      EXPECT_TRUE(w->MenuBar()->Find(c.item)->Checked());
      EXPECT_TRUE(RoomViewState::Shared().*(c.mode));
    }
    putSpotBack();
    view->bg_MouseDown(205, 100);
    view->bg_MouseDrag(217, 60);
    EXPECT_EQ(room->currentSpot == spot, c.spotPressed);
    EXPECT_EQ(RoomViewState::Shared().authoringSpot, c.selected);
    EXPECT_EQ(w->TextField2()->Text(), c.chatField);
    EXPECT_EQ(spot->x, c.spotX);
    EXPECT_EQ(spot->y, c.spotY);
    view->bg_MouseUp(217, 60);
    if (c.item) {
      choose(c.item);
      EXPECT_FALSE(w->MenuBar()->Find(c.item)->Checked());
      EXPECT_FALSE(RoomViewState::Shared().*(c.mode)) << "chosen again: off";
    }
  }

  // Show Coords: the Operator menu's title follows the pointer until chosen again.
  auto oper = w->MenuBar()->Find("oper");
  choose("OperatorShowCoords");
  view->bg_MouseMove(120, 45);
  EXPECT_EQ(oper->Caption(), "120,45");
  choose("OperatorShowCoords");
  view->bg_MouseMove(130, 50);
  EXPECT_EQ(oper->Caption(), Strings::operator_());

  // The Operator menu taken out (operator status lost) takes its modes with it.
  choose("OperatorDragImages");
  app->opmenuclose();
  EXPECT_FALSE(RoomViewState::Shared().dragImages);
  putSpotBack();
  view->bg_MouseDown(205, 100);
  view->bg_MouseDrag(217, 60);
  EXPECT_EQ(room->currentSpot, spot) << "the press went to the spot again";
  EXPECT_EQ(w->TextField2()->Text(), "");
  view->bg_MouseUp(217, 60);
  room->door.clear();
  room->PICTURES.clear();
}

// The paint tools window marks "Draw" while it is open; room input then draws.
TEST_F(RoomInputSideTest, TheDrawMarkTurnsAPressIntoAPenStroke) {
  room->zoom = 1.0f;
  room->serverflags = 4;
  for (bool drawing : {false, true, false}) {
    SCOPED_TRACE(drawing);
    w->OptionsDraw()->SetChecked(drawing);  // what the paint tools' opening and closing do
    EXPECT_EQ(RoomViewState::Shared().drawing, drawing);
    w->paintpoints.clear();
    room->currentUser->x = room->currentUser->y = 100;
    view->bg_MouseDown(40, 50);
    EXPECT_EQ(w->paintpoints.empty(), !drawing) << "a stroke begins";
    EXPECT_EQ(room->currentUser->x == 40, !drawing) << "else the avatar walks";
    w->paintpoints.clear();
  }
}

// The loose prop menu's wear entries and a drop on the own avatar wear the prop as a script's
// DONPROP does: on top of the worn ones, nine at most, the prop lock not holding it back.
TEST_F(RoomInputSideTest, CopyAndWearAndADropOnTheAvatarPutTheBagsPropOnTop) {
  const std::vector<std::function<void(int64_t)>> ways = {
      [&](int64_t id) { RoomInputHooks::Current().DONPROP(*room, id); },
      [&](int64_t id) { RoomViewHooks::Current().DONPROP(*room, id); },
  };
  for (size_t way = 0; way < ways.size(); ++way) {
    SCOPED_TRACE(way);
    room->Setprops({}, false);
    room->lockUserProps = true;
    ways[way](500);
    ways[way](500);
    EXPECT_EQ(room->currentUser->toPropIds(), (std::vector<int64_t> {500, 500}));
    for (int64_t id = 1; id <= 8; ++id) ways[way](id);
    EXPECT_EQ(room->currentUser->toPropIds().size(), 9u) << "nine worn at most";
    EXPECT_EQ(room->currentUser->toPropIds().back(), 7);
    room->lockUserProps = false;
  }
}

// The Operator menu's spot items act on the shown room through the room's own operations;
// authoring mode and "Door Info" are the bar's marks, and the edit pause follows the
// authoring window's pages.
TEST_F(RoomInputSideTest, TheOperatorMenusSpotItemsAuthorTheShownRoom) {
  MainMenuBar::InsertOperatorMenu(*w->MenuBar());
  for (int64_t id : {1, 2, 3}) {
    auto d = std::make_shared<DoorInfo>();
    d->id = id;
    d->x = 100 * id;
    d->y = 100;
    d->Points = {0, -10, -10, 10, -10, 10, 10, -10, 10};
    d->parentroom = room.get();
    d->doorPrep();
    room->door.push_back(d);
  }
  // From the main window's own bar: the authoring window it opens is in front of it then.
  auto choose = [&](const char* name) {
    auto item = w->MenuBar()->Find(name);
    ASSERT_TRUE(item) << name;
    if (!w->HandleMenu(*item)) item->Choose();
  };
  MenuState::SetAuthoringSpot(0);
  choose("DoorLayersMovetoTop");
  EXPECT_EQ(room->door.back()->id, 1);
  EXPECT_EQ(RoomViewState::Shared().authoringSpot, 2) << "the bar's tag follows the spot";
  const auto before = room->door[2]->Points;
  choose("RotateDoorRight");
  EXPECT_NE(room->door[2]->Points, before);

  choose("OperatorDoorInfo");
  EXPECT_TRUE(w->MenuBar()->Find("OperatorDoorInfo")->Checked());
  EXPECT_TRUE(room->editModePaused);
  choose("OperatorDoorInfo");
  EXPECT_FALSE(w->MenuBar()->Find("OperatorDoorInfo")->Checked()) << "a second choice closes it";
  EXPECT_FALSE(room->editModePaused) << "and the room plays on";

  choose("OperatorRoomInfo");
  EXPECT_TRUE(room->editModePaused) << "the room page pauses the room too";
  choose("OperatorRoomInfo");
  EXPECT_FALSE(room->editModePaused);

  // "New Door" ticks authoring mode; with the Operator menu out it does nothing.
  MenuState::SetChecked("OperatorAuthoring", false);
  choose("OperatorNewDoor");
  EXPECT_TRUE(w->MenuBar()->Find("OperatorAuthoring")->Checked());
  EXPECT_TRUE(room->newdooradded && room->pendingCenterArmed);
  room->newdooradded = room->pendingCenterArmed = false;
  MainMenuBar::RemoveOperatorMenu(*w->MenuBar());
  room->AuthorNewSpot();
  EXPECT_FALSE(room->newdooradded);
  room->door.clear();
}

// A Control-press on the own avatar: its menu shows the main menu's commands with their
// ticks as the menu bar has them, and choosing one runs the bar's command.
TEST_F(RoomInputSideTest, TheOwnAvatarMenuShowsTheMainMenusItemsWithTheirTicks) {
  const char* names[] = {"ViewShowNames", "WindowSmiley", "WindowAvatarMacros", "OptionsPropWindow"};
  Globals::AsyncKeyDown = [](int64_t code) { return code == fw::Keyboard::kControl; };
  std::vector<std::string> chosen;
  for (const char* n : names)
    if (MenuState::Item(n))
      w->AddMenuHandler(n, [&chosen, n](fw::MenuItem&) {
        chosen.push_back(n);
        return true;
      });
  for (bool ticked : {true, false}) {
    std::map<std::string, bool> shown;
    for (const char* n : names)
      if (auto it = MenuState::Item(n)) it->SetChecked(ticked);
    fw::MenuItem::PopUpTestHook = [&](fw::MenuItem& menu) -> std::shared_ptr<fw::MenuItem> {
      std::shared_ptr<fw::MenuItem> pick;
      for (int64_t i = 0; i < menu.Count(); ++i) {
        auto it = menu.ItemAt(i);
        if (!it->Name().empty()) shown[it->Name()] = it->Checked();
        if (it->Name() == "ViewShowNames") pick = it;
      }
      return pick;
    };
    chosen.clear();
    view->bg_MouseDown(100, 100);  // the menu is taken; no user drag follows
    fw::MenuItem::PopUpTestHook = nullptr;
    for (const char* n : names) {
      if (!MenuState::Item(n)) continue;
      ASSERT_TRUE(shown.count(n)) << n;
      EXPECT_EQ(shown[n], ticked) << n;
    }
    EXPECT_EQ(chosen, std::vector<std::string> {"ViewShowNames"});
  }
  EXPECT_GE(std::count_if(std::begin(names), std::end(names), [](const char* n) { return MenuState::Item(n) != nullptr; }),
            3);
}

// A loose prop pressed in a room shown at twice its size: its drag goes out from the main
// window brought to the front, with the closed hand, an outline at the room's zoom and the
// picture at its own size.
TEST_F(RoomInputSideTest, ALoosePropDragShowsTheClosedHandAnOutlineAtTheRoomsZoomAndThePictureAtItsOwnSize) {
  auto prop = std::make_shared<PropInfo>();
  prop->ID = 640;
  prop->CRC = 9;
  prop->PROP = fw::Picture::New(40, 30, 32);
  uint32_t* px = prop->PROP->PixelsForOverwrite();
  for (int64_t i = 0; i < 40 * 30; ++i) px[i] = 0xFF30A050u;
  PropM::prop.insert(PropM::prop.begin(), prop);
  room->loosepropsid = {0, 640};
  room->loosepropscrc = {0, 9};
  room->loosepropsx = {0, 200};
  room->loosepropsy = {0, 150};
  room->zoom = 2.0f;
  w->Hide();
  struct Seen {
    int64_t width = 0, height = 0, pictureWidth = 0, pictureHeight = 0;
    std::shared_ptr<fw::MouseCursor> cursor, canvasCursor;
    bool shown = false;
    uint32_t middle = 0;
  } seen;
  int drags = 0;
  fw::DragItem::DragTestHook = [&](fw::DragItem& d) -> int64_t {
    ++drags;
    if (!d.Rects().empty()) seen.width = d.Rects()[0].Width, seen.height = d.Rects()[0].Height;
    if (d.DragPicture) {
      seen.pictureWidth = d.DragPicture->Width();
      seen.pictureHeight = d.DragPicture->Height();
      seen.middle = d.DragPicture->Pixels()[size_t(seen.pictureHeight / 2 * seen.pictureWidth + seen.pictureWidth / 2)];
    }
    seen.cursor = d.Cursor;
    seen.canvasCursor = view->bg->Cursor();
    seen.shown = w->Visible();
    return fw::DragItem::ActionDefault;
  };
  view->bg_MouseDown(2 * 210, 2 * 160);
  fw::DragItem::DragTestHook = nullptr;
  PropM::prop.erase(PropM::prop.begin());
  room->loosepropsid.clear();
  room->loosepropscrc.clear();
  room->loosepropsx.clear();
  room->loosepropsy.clear();
  ASSERT_EQ(drags, 1) << "the press on the prop starts its drag";
  EXPECT_EQ(seen.width, 80);
  EXPECT_EQ(seen.height, 60);
  EXPECT_EQ(seen.pictureWidth, 40) << "the picture keeps its own size";
  EXPECT_EQ(seen.pictureHeight, 30);
  EXPECT_EQ(seen.middle & 0xFFFFFFu, 0x30A050u);
  EXPECT_EQ(seen.cursor, fw::MouseCursor::HandClosed());
  EXPECT_EQ(seen.canvasCursor, fw::MouseCursor::HandClosed());
  EXPECT_TRUE(seen.shown) << "the main window was brought forward";
}

// A door hovered before the server's room list has come says only "Click to enter"; the list
// arriving names the room under the pointer that has not moved since.
TEST_F(RoomInputSideTest, TheRoomListNamesTheHoveredDoorsRoomWhenItArrives) {
  auto d = std::make_shared<DoorInfo>();
  d->id = 7;
  d->type = DoorInfo::kPassage;
  d->dest = 2;
  d->x = 200;
  d->y = 300;
  d->Points = {0, -20, -20, 20, -20, 20, 20, -20, 20};
  d->parentroom = room.get();
  d->doorPrep();
  room->door.push_back(d);
  room->RoomlistDATA.reset();
  view->bg_MouseMove(200, 300);
  EXPECT_EQ(w->StatusMsg(), "Click to enter");
  const bool little = room->netLittleEndian();
  auto record = [&](int32_t id, const std::string& name) {
    fw::MemoryBlock r(static_cast<int64_t>(name.size() - (name.size() & 3) + 12));
    r.SetLittleEndian(little);
    r.SetInt32Value(0, id);
    r.SetUInt8Value(8, static_cast<uint8_t>(name.size()));
    r.SetStringValue(9, name);
    return r.ToString();
  };
  const fw::MemoryBlock list = block(Message(T("rLst"), record(1, "Hall") + record(2, "Garden Court"), 2, little), little);
  room->PacketReceivedImpl(list.UInt32Value(0), list);
  EXPECT_EQ(w->StatusMsg(), "Click to enter Garden Court");
  room->door.clear();
  room->RoomlistDATA.reset();
}

}  // namespace
}  // namespace kc_test
