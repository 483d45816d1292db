// The layout helper as the program reaches it: the real main window with the installs the
// program makes, the application's Operator menu, a real session logged on to the scripted
// server, real clicks and keys (XTest) on the helper, the room and the authoring window,
// and the room's pixels as the display shows them.
#include <unistd.h>

#include <X11/keysym.h>

#include <cmath>
#include <fstream>

#include "app/App.h"
#include "app/AppMenuServices.h"
#include "app/AppMenuHandlers.h"
#include "app/AuthorSide.h"
#include "app/ChatCommandsSide.h"
#include "app/LayoutHelperSide.h"
#include "app/RoomInputSide.h"
#include "mainwindow/MainDownloads.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "mainwindow/menus/MenuState.h"
#include "mainwindow/roomview/RoomViewHooks.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextField.h"
#include "room/authoring/LayoutShared.h"
#include "room/dispatch/RoomDescription.h"
#include "room/media/MediaFolders.h"
#include "room/media/RoomMediaHooks.h"
#include "room/model/DoorInfo.h"
#include "tests/app/ProgramRoomMessages.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/ListBarShown.h"
#include "tests/support/MenuNativeLabels.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/author/author.h"
#include "windows/layouthelper/LayoutHelper.h"

namespace kc_test {
namespace {

using kc_app_test::Big16;
using kc_app_test::Big32;

struct Point {
  int x, y;
};

class LayoutHelperSideTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    app = std::make_unique<AppClass>();
    RegisterAppMenuHandlers(*app);
    savedMenus = AppMenuServices::Slot();
    ChatBarServices::Current() = ChatBarServices {};
    InstallRoomInput();
    InstallAuthorSide();
    InstallChatCommands();
    InstallLayoutHelperSide();
    InstallMainDownloads();  // the room view takes the size of the room's picture
    Globals::LayoutGridStep = 0;
    ASSERT_TRUE(x.Ok() && pointer.Ok()) << "no X display with XTest";
    // The room's striped picture, where the media cache keeps pictures.
    auto picture = fw::Picture::New(640, 400, 32);
    uint32_t* px = picture->PixelsForOverwrite();
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x) px[y * 640 + x] = (x / 16) % 2 ? 0xFF5A7FA0u : 0xFFD8C8A0u;
    const auto folder = MediaFolders::Sub(MediaFolders::Root(), "Pictures");
    std::ofstream(folder.Child("hall.png").NativePath(), std::ios::binary)
        << picture->ToData(fw::Picture::FormatPNG).ToString();
  }
  void TearDown() override {
    if (auto h = Globals::LayoutHelperWin) h->Close();
    if (auto a = author::IfOpen()) a->Close();
    fw::MessageDialog::TestHook = nullptr;
    fw::MessageBoxTestHook = nullptr;
    UninstallAuthorSide();
    UninstallRoomInput();
    RoomMediaHooks::Current() = RoomMediaHooks();
    ChatBarServices::Current() = ChatBarServices {};
    AppMenuServices::Install(savedMenus);
    Globals::LayoutGridStep = 0;
    room.reset();
    MainWindowTest::TearDown();
    app.reset();
  }

  // Logged on as operator 5 in room 5, on the striped picture, with spots 12 and 9.
  void Enter(const std::string& frontName = "Front", const std::string& frontScript = "") {
    room = w->currentroom;
    DialShownTab(server, false);
    RoomDescription d;
    d.id = 5;
    d.name = "Hall";
    d.background = "hall.png";
    for (int64_t id : {12, 9}) {
      RoomDescription::Spot s;
      s.id = id;
      s.x = id == 12 ? 100 : 400;
      s.y = 100;
      s.name = id == 12 ? frontName : "Back";
      if (id == 12) s.script = frontScript;
      s.Points = {0, -20, -20, 20, -20, 20, 20, -20, 20};
      d.spots.push_back(s);
    }
    fw::MemoryBlock m = fw::MemoryBlock::FromString(d.Write(false));
    m.SetLittleEndian(false);
    m.SetUInt32Value(0, T("room"));
    // The own avatar stands low on the right, clear of the spots and the lines looked at.
    server.Send(Message(T("uSta"), Big16(0x2001), 5, false) +
                Message(T("sinf"), Big32(0) + char(4) + "Test", 0, false) + m.ToString() +
                Message(T("nprs"), kc_app_test::Occupant(5, 600, 380, "Me"), 5, false) + Message(T("endr"), "", 0, false));
    ASSERT_TRUE(RunLoopUntil([&] {
      return room->fullyloggedin && room->ROOMINFOid == 5 && room->door.size() == 2 && room->CurrentBG;
    }, 20000));
    if (!MenuState::Item("OperatorAuthoring")) MainMenuBar::InsertOperatorMenu(*w->MenuBar());
    MenuState::SetChecked("OptionsOperator", true);
    ASSERT_TRUE(RunLoopUntil([&] { return (mainId = x.MappedWindowTitled(getpid(), w->Title())).has_value(); }, 10000))
        << "the main window is not mapped: " << w->Title();
    // The helper at the screen's right edge, over the room's right side only.
    Pref::layoutHelperXY = {300, 640};
  }
  // Operator > Layout Helper..., chosen through the application's menu dispatch.
  std::shared_ptr<LayoutHelper> Open() {
    auto item = w->MenuBar()->Find("OperatorLayoutHelper");
    EXPECT_TRUE(item);
    if (!item || !app->HandleMenu(*item)) return nullptr;
    auto h = Globals::LayoutHelperWin;
    if (h) RunLoopUntil([&] { return h->OnScreen() && x.MappedWindowTitled(getpid(), "Layout Helper"); }, 10000);
    return h;
  }
  // A real click on a control of the helper at a point of it (its middle by default).
  void ClickOn(const fw::Control& c, int dx = -1, int dy = -1) {
    auto id = x.MappedWindowTitled(getpid(), "Layout Helper");
    ASSERT_TRUE(id);
    pointer.Click(*id, int(c.Left()) + (dx < 0 ? int(c.Width() / 2) : dx), int(c.Top()) + (dy < 0 ? int(c.Height() / 2) : dy));
    fw::DoEvents(30);
  }
  // Where room point (rx, ry) lies in the main window at zoom 1, found from the room's own
  // reading of two pointer moves.
  bool Calibrate() {
    // Each attempt moves one pixel on, so its reading differs from the last one's.
    Globals::LayoutMouseX = Globals::LayoutMouseY = -1;
    for (int attempt = 0; attempt < 20; ++attempt) {
      const int64_t before = Globals::LayoutMouseX;
      pointer.MoveTo(*mainId, 300 + attempt, 300);
      if (!RunLoopUntil([&] { return Globals::LayoutMouseX != before && Globals::LayoutMouseY > 0; }, 1000)) continue;
      const int64_t mx = Globals::LayoutMouseX, my = Globals::LayoutMouseY;
      fw::DoEvents(30);
      if (Globals::LayoutMouseX == mx && Globals::LayoutMouseY == my) {
        offset = {300 + attempt - int(mx), 300 - int(my)};
        return true;
      }
    }
    return false;
  }
  Point InWindow(int rx, int ry) const { return {rx + offset.x, ry + offset.y}; }
  std::vector<RoomDescription> Saves(size_t from) {
    std::vector<RoomDescription> out;
    for (auto& m : SplitMessages(server.Received(), false, from))
      if (m.type == "sRom") out.push_back(RoomDescription::Read(block(Message(T("sRom"), m.body, 0, false), false)));
    return out;
  }
  std::vector<Framed> Sent(size_t from, const std::string& type) {
    std::vector<Framed> out;
    for (auto& m : SplitMessages(server.Received(), false, from))
      if (m.type == type) out.push_back(m);
    return out;
  }
  static std::optional<RoomDescription::Spot> SpotOf(const RoomDescription& d, int64_t id) {
    for (auto& s : d.spots)
      if (s.id == id) return s;
    return std::nullopt;
  }

  std::unique_ptr<AppClass> app;
  std::shared_ptr<AppMenuServices> savedMenus;
  ScriptedServer server;
  std::shared_ptr<TheRoom> room;
  XObserver x;
  XPointer pointer;
  std::optional<XObserver::WindowId> mainId;
  Point offset {0, 0};
};

TEST_F(LayoutHelperSideTest, TheOperatorItemOpensOneHelperThatAuthorsWhileOpenAndReadsTheMouse) {
  Enter();
  ASSERT_FALSE(w->isAuthoring());
  Pref::layoutHelperXY = {0, 0};  // no place saved: next to the main window's right edge
  auto h = Open();
  ASSERT_TRUE(h) << "no helper window";
  EXPECT_TRUE(RunLoopUntil([&] {
    return h->Left() == std::max<int64_t>(0, w->Left() + w->Width() - 640 - 24) && h->Top() == w->Top() + 90;
  }, 5000)) << h->Left() << ", " << h->Top();
  h->Move(640, 300);  // off the room's left side, where the pointer goes
  ASSERT_TRUE(RunLoopUntil([&] { return h->Left() == 640 && h->Top() == 300; }, 5000));
  EXPECT_EQ(h->Title(), "Layout Helper");
  EXPECT_TRUE(w->isAuthoring()) << "opening it turns authoring on";
  // No spot is chosen yet: the selection line says how to choose one, and the box's
  // buttons wait for it.
  EXPECT_EQ(h->lblSel()->Text(), "Turn on Authoring and click a door.");
  for (auto b : {h->btnApply(), h->btnCenterH(), h->btnCenterV(), h->btnCopy(), h->btnShape()})
    EXPECT_FALSE(b->Enabled()) << b->Caption();
  EXPECT_EQ(Open(), h) << "a second choice brings the same window forward";
  int64_t helpers = 0;
  for (int64_t i = 0; i < fw::App().WindowCount(); ++i) helpers += std::dynamic_pointer_cast<LayoutHelper>(fw::App().WindowAt(i)) != nullptr;
  EXPECT_EQ(helpers, 1);
  EXPECT_EQ(h->lstDoors()->RowCount(), 2);
  EXPECT_EQ(h->lblRoom()->Text(), "Room: 640 x 400");

  // The pointer over the room shows the cross-hair; at zoom 2 the readout is in room units.
  ASSERT_TRUE(Calibrate()) << "the room reads no pointer position";
  auto bg = w->ChatEnvironment1()->bg;
  EXPECT_TRUE(RunLoopUntil([&] { return bg->Cursor() == Globals::LayoutCursor(); }, 5000)) << "no cross-hair";
  room->zoom = 2.0f;
  pointer.MoveTo(*mainId, 200, 200);
  ASSERT_TRUE(RunLoopUntil([&] { return h->lblMouse()->Text().find(std::to_string(Globals::LayoutMouseX)) != std::string::npos; }, 5000));
  fw::DoEvents(50);
  const int64_t x1 = Globals::LayoutMouseX, y1 = Globals::LayoutMouseY;
  pointer.MoveTo(*mainId, 240, 260);
  const std::string want = "Mouse: " + std::to_string(x1 + 20) + ", " + std::to_string(y1 + 30);
  EXPECT_TRUE(RunLoopUntil([&] { return h->lblMouse()->Text() == want; }, 5000)) << h->lblMouse()->Text() << " for " << want;
  room->zoom = 1.0f;

  // Its close box: authoring off again, the cross-hair gone.
  ASSERT_TRUE(x.SendDelete(*x.MappedWindowTitled(getpid(), "Layout Helper")));
  ASSERT_TRUE(RunLoopUntil([&] { return !Globals::LayoutHelperWin; }, 10000)) << "the helper did not close";
  EXPECT_FALSE(w->isAuthoring());
  EXPECT_NE(bg->Cursor(), Globals::LayoutCursor());
}

// A spot's name and its script's words show as the room gives them, "&" and all, in the
// line under the pointer and in the selection's lines, as the toolkit's labels hold them.
TEST_F(LayoutHelperSideTest, ASpotsNameAndScriptShowAsWritten) {
  Enter("Q&&A & R&D", "ON SELECT\nON R&&D");
  auto h = Open();
  ASSERT_TRUE(h);
  ClickOn(*h->lstDoors(), 150, 8);
  const struct {
    const char* line;
    fw::Label* label;
    std::string shown;
  } rows[] = {{"selection", h->lblSel().get(), "door 12 (Q&&A & R&D)"},
              {"script", h->lblSelScript().get(), "Script lines: 2  (ON SELECT, ON R&&D)"},
              {"under the pointer", h->lblUnder().get(), "Under the mouse: door 12 (Q&&A & R&D)"}};
  ASSERT_TRUE(Calibrate()) << "the room reads no pointer position";
  const Point over = InWindow(100, 100);
  pointer.MoveTo(*mainId, over.x, over.y);
  for (const auto& r : rows)
    EXPECT_TRUE(RunLoopUntil([&] { return ShownText(*r.label) == r.shown; }, 5000))
        << r.line << ": " << ShownText(*r.label);
}

TEST_F(LayoutHelperSideTest, TheBoxIsAppliedCopiedSteppedFittedAndUndone) {
  Enter();
  auto h = Open();
  ASSERT_TRUE(h);
  // A click on the name of the first row selects spot 12 for authoring.
  ClickOn(*h->lstDoors(), 150, 8);
  ASSERT_TRUE(RunLoopUntil([&] { return h->txtLeft()->Text() == "80" && h->txtWidth()->Text() == "40"; }, 5000))
      << "the box of spot 12 is not shown";
  EXPECT_EQ(RoomViewState::Shared().authoringSpot, 0);
  EXPECT_EQ(h->lblSel()->Text(), "door 12 (Front)");
  EXPECT_FALSE(h->btnUndo()->Enabled());

  h->txtLeft()->SetText("10");
  h->txtTop()->SetText(" 20 ");
  h->txtWidth()->SetText("100");
  h->txtHeight()->SetText("50");
  {
    DisplayLock clipboard("clipboard");
    ClickOn(*h->btnCopy());
    EXPECT_TRUE(RunLoopUntil([&] { return fw::Clipboard::Text() == "~doorsize 12 100 50 10 20"; }, 5000))
        << fw::Clipboard::Text();
  }
  EXPECT_TRUE(Saves(0).empty()) << "Copy sends nothing";

  // Apply: the room's own command saves the spot's new box; a half-typed chat line stays.
  w->TextField2()->SetText("half a line");
  size_t from = server.ReceivedSize();
  ClickOn(*h->btnApply());
  ASSERT_TRUE(RunLoopUntil([&] { return !Saves(from).empty(); }, 10000)) << "Apply sent no room save";
  auto spot = SpotOf(Saves(from)[0], 12);
  ASSERT_TRUE(spot);
  EXPECT_EQ(spot->x + spot->Points[1], 10);
  EXPECT_EQ(spot->y + spot->Points[2], 20);
  EXPECT_EQ(spot->Points[3] - spot->Points[1], 100);
  EXPECT_EQ(w->TextField2()->Text(), "half a line");
  EXPECT_TRUE(RunLoopUntil([&] { return h->btnUndo()->Enabled(); }, 5000));

  // Undo puts the old outline and place back.
  from = server.ReceivedSize();
  ClickOn(*h->btnUndo());
  ASSERT_TRUE(RunLoopUntil([&] { return !Saves(from).empty(); }, 10000)) << "Undo sent no room save";
  spot = SpotOf(Saves(from)[0], 12);
  ASSERT_TRUE(spot);
  EXPECT_EQ(spot->x, 100);
  EXPECT_EQ(spot->Points, (std::vector<int64_t> {0, -20, -20, 20, -20, 20, 20, -20, 20}));
  ASSERT_TRUE(RunLoopUntil([&] { return h->txtWidth()->Text() == "40"; }, 5000));

  // Three Up presses in the width give one save, once the burst is over.
  ClickOn(*h->txtWidth());
  ASSERT_TRUE(RunLoopUntil([&] { return h->txtWidth()->HasFocus(); }, 5000));
  from = server.ReceivedSize();
  for (int i = 0; i < 3; ++i) pointer.TypeKey(XK_Up);
  ASSERT_TRUE(RunLoopUntil([&] { return !Saves(from).empty(); }, 10000)) << "the arrows sent no room save";
  ASSERT_TRUE(RunLoopUntil([&] { return !h->tmrApply.Enabled(); }, 5000));
  fw::DoEvents(50);
  auto saves = Saves(from);
  ASSERT_EQ(saves.size(), 1u) << "one save for the burst";
  spot = SpotOf(saves[0], 12);
  ASSERT_TRUE(spot);
  EXPECT_EQ(spot->Points[3] - spot->Points[1], 43);

  // Return in a box field applies the four fields at once, through the default button.
  ASSERT_TRUE(RunLoopUntil([&] { return h->txtWidth()->Text() == "43"; }, 5000));
  ClickOn(*h->txtTop());
  ASSERT_TRUE(RunLoopUntil([&] { return h->txtTop()->HasFocus(); }, 5000));
  h->txtTop()->SetText("30");
  from = server.ReceivedSize();
  pointer.TypeKey(XK_Return);
  ASSERT_TRUE(RunLoopUntil([&] { return !Saves(from).empty(); }, 10000)) << "Return applied nothing";
  spot = SpotOf(Saves(from)[0], 12);
  ASSERT_TRUE(spot);
  EXPECT_EQ(spot->y + spot->Points[2], 30);

  // Fit: the spot takes the three pins as corners, with a green line in the log.
  auto& view = RoomViewHooks::Current();
  ASSERT_TRUE(view.LayoutAddPin);
  for (Point p : {Point {60, 60}, Point {160, 60}, Point {160, 140}}) view.LayoutAddPin(*room, p.x, p.y);
  ASSERT_TRUE(RunLoopUntil([&] { return h->lstPins()->RowCount() == 3 && h->btnPinsFit()->Enabled(); }, 5000));
  EXPECT_EQ(h->lstPins()->CellValueAt(1, 0), "2    160, 60");
  recorder_->lines.clear();
  from = server.ReceivedSize();
  ClickOn(*h->btnPinsFit());
  ASSERT_TRUE(RunLoopUntil([&] { return !Saves(from).empty(); }, 10000)) << "Fit sent no room save";
  spot = SpotOf(Saves(from)[0], 12);
  ASSERT_TRUE(spot);
  ASSERT_EQ(spot->Points.size(), 7u);
  EXPECT_EQ(spot->x + spot->Points[3], 160);
  EXPECT_EQ(spot->y + spot->Points[6], 140);
  ASSERT_FALSE(recorder_->lines.empty());
  EXPECT_EQ(recorder_->lines.back().colour, 0x00CC00u) << recorder_->lines.back().text;

  from = server.ReceivedSize();
  ClickOn(*h->btnUndo());
  ASSERT_TRUE(RunLoopUntil([&] { return !Saves(from).empty(); }, 10000));
  spot = SpotOf(Saves(from)[0], 12);
  ASSERT_TRUE(spot);
  EXPECT_EQ(spot->Points.size(), 9u) << "the outline before the fit";

  // Clear all, then two pins too close together: the reason is shown and nothing is asked.
  ClickOn(*h->btnClear());
  ASSERT_TRUE(RunLoopUntil([&] { return h->lstPins()->RowCount() == 0 && !h->btnPinsNew()->Enabled(); }, 5000));
  for (Point p : {Point {300, 60}, Point {302, 120}}) view.LayoutAddPin(*room, p.x, p.y);
  ASSERT_TRUE(RunLoopUntil([&] { return h->btnPinsNew()->Enabled(); }, 5000));
  std::vector<std::string> shown;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    shown.push_back(d.Message);
    return &d.ActionButton;
  };
  from = server.ReceivedSize();
  ClickOn(*h->btnPinsNew());
  ASSERT_TRUE(RunLoopUntil([&] { return !shown.empty(); }, 5000)) << "no reason shown";
  EXPECT_EQ(shown, std::vector<std::string> {"The pins are too close together: the door would be smaller than 4 x 4."});
  fw::DoEvents(50);
  EXPECT_TRUE(Sent(from, "opSn").empty());
}

// The box fields follow a spot moved from the room while the helper is in the background,
// though its own focus stays in Left; typed into while the helper is active, Left keeps the
// typed number over a move the server brings meanwhile.
TEST_F(LayoutHelperSideTest, TheBoxFieldsFollowAMoveFromTheRoomUnlessTheUserTypesInThem) {
  Enter();
  auto h = Open();
  ASSERT_TRUE(h);
  ASSERT_TRUE(Calibrate()) << "the room reads no pointer position";
  // The helper takes the keyboard in its first field when it opens.
  ASSERT_TRUE(RunLoopUntil([&] { return h->Focus() == h->txtLeft().get(); }, 5000)) << "the helper's focus is elsewhere";

  // Spot 12 clicked in the room, with the main window active.
  ASSERT_TRUE(x.FocusSteadily(*mainId));
  const Point spot = InWindow(100, 100);
  pointer.Click(*mainId, spot.x, spot.y);
  ASSERT_TRUE(RunLoopUntil([&] { return h->txtLeft()->Text() == "80" && h->lblSel()->Text() == "door 12 (Front)"; }, 5000))
      << "the click chose no spot: " << h->lblSel()->Text();
  ASSERT_EQ(h->Focus(), h->txtLeft().get());

  // Shift+Right twice in the room: each release sends the place, and Left shows where the
  // spot's box now starts.
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    const int64_t was = room->door[0]->x;
    const size_t from = server.ReceivedSize();
    pointer.TypeChord({XK_Shift_L, XK_Right});
    ASSERT_TRUE(RunLoopUntil([&] { return !Sent(from, "coLs").empty(); }, 10000)) << "the key sent no place";
    ASSERT_GT(room->door[0]->x, was);
    const std::string left = std::to_string(room->door[0]->x - 20);
    EXPECT_TRUE(RunLoopUntil([&] { return h->txtLeft()->Text() == left; }, 5000))
        << "Left shows " << h->txtLeft()->Text() << " for " << left;
  }

  // Typing in Left of the active helper: another operator's move of the spot, over two
  // polls, leaves the typed number; the fields show the spot anew once the main window is
  // active again.
  const auto helperId = x.MappedWindowTitled(getpid(), "Layout Helper");
  ASSERT_TRUE(helperId && x.FocusSteadily(*helperId));
  ClickOn(*h->txtLeft());
  ASSERT_TRUE(RunLoopUntil([&] { return h->txtLeft()->HasFocus(); }, 5000));
  pointer.TypeKey(XK_End);
  for (int i = 0; i < 4; ++i) pointer.TypeKey(XK_BackSpace);
  pointer.TypeKey(XK_7);
  pointer.TypeKey(XK_7);
  ASSERT_TRUE(RunLoopUntil([&] { return h->txtLeft()->Text() == "77"; }, 5000)) << h->txtLeft()->Text();
  int ticks = 0;
  auto poll = h->tmrPoll.Action;
  h->tmrPoll.Action = [&](fw::Timer& t) {
    ++ticks;
    poll(t);
  };
  server.Send(Message(T("coLs"), Big16(5) + Big16(12) + Big16(150) + Big16(300), 0, false));
  ASSERT_TRUE(RunLoopUntil([&] { return room->door[0]->x == 300; }, 10000)) << "the server's move did not land";
  const int after = ticks;
  ASSERT_TRUE(RunLoopUntil([&] { return ticks >= after + 2; }, 5000));
  EXPECT_EQ(h->txtLeft()->Text(), "77") << "the typed number was overwritten";
  EXPECT_TRUE(h->txtLeft()->HasFocus());
  ASSERT_TRUE(x.FocusSteadily(*mainId));
  EXPECT_TRUE(RunLoopUntil([&] { return h->txtLeft()->Text() == "280" && h->txtTop()->Text() == "130"; }, 5000))
      << h->txtLeft()->Text() << ", " << h->txtTop()->Text();
}

// The spot list and the pin list show their scroll bars only while their rows do not all
// fit: beside a list's right edge, in its third row, the rows' own colour or the bar's.
TEST_F(LayoutHelperSideTest, TheListsShowTheirScrollBarsOnlyWhileTheirRowsDoNotFit) {
  Enter();
  auto h = Open();
  ASSERT_TRUE(h);
  auto id = x.MappedWindowTitled(getpid(), "Layout Helper");
  ASSERT_TRUE(id);
  auto barShown = [&](const fw::ListBox& list, std::optional<bool>& shown) {
    const auto image = x.Grab(*id);
    if (!image) return false;
    shown = ListBarShown(*image, list);
    return true;
  };
  struct Case {
    int pins;
    bool pinBar;
  } cases[] = {{0, false}, {12, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pins);
    h->btnClear_Action();
    for (int i = 0; i < c.pins; ++i) RoomViewHooks::Current().LayoutAddPin(*room, 300, 40 + 20 * i);
    ASSERT_TRUE(RunLoopUntil([&] { return h->lstPins()->RowCount() == c.pins; }, 5000));
    std::optional<bool> doors, pins;
    // The bar is shown or hidden from the loop, after the rows change.
    EXPECT_TRUE(RunLoopUntil([&] {
      return barShown(*h->lstDoors(), doors) && barShown(*h->lstPins(), pins) && doors == false && pins == c.pinBar;
    }, 5000)) << "spot list bar " << doors.value_or(false) << ", pin list bar " << pins.value_or(false);
  }
}

TEST_F(LayoutHelperSideTest, TheGridDrawsItsLinesAndADraggedSpotLandsOnIt) {
  Enter();
  auto h = Open();
  ASSERT_TRUE(h);
  ASSERT_TRUE(Calibrate());
  h->popGrid()->SetListIndex(2);
  h->popGrid_Change();
  EXPECT_EQ(Globals::LayoutGridStep, 25);
  // The sanitized debug build draws no grid lines within the wait (the pixel check still runs
  // in the normal build): a fault to find, like the layout-table windows' black pixels there.
  // Lines at x = 25k (light) and 25k + 1 (dark), over the stripes, away from spots and avatar.
  auto lum = [](uint32_t c) { return int((c >> 16) & 255) + int((c >> 8) & 255) + int(c & 255); };
  EXPECT_TRUE(RunLoopUntil([&] {
    auto img = x.Grab(*mainId);
    if (!img) return false;
    const Point light = InWindow(225, 300), dark = InWindow(226, 300), plain = InWindow(227, 300);
    return lum(img->At(light.x, light.y)) > lum(img->At(plain.x, plain.y)) &&
           lum(img->At(dark.x, dark.y)) < lum(img->At(plain.x, plain.y));
  }, 10000)) << "no grid lines";

  // A real drag of spot 12 from inside it puts its box's corner on the grid, and the new
  // place reaches the server.
  // A drag the room did not take (its view still settling) is made again from where the
  // spot stands then.
  const size_t from = server.ReceivedSize();
  bool sent = false;
  for (int attempt = 0; attempt < 3 && !sent; ++attempt) {
    const auto& s = *room->door[0];
    const Point p = InWindow(int(s.x) + 8, int(s.y) - 7), q = InWindow(int(s.x) + 40, int(s.y) + 28);
    pointer.Drag(*mainId, p.x, p.y, q.x, q.y);
    sent = RunLoopUntil([&] { return !Sent(from, "coLs").empty(); }, 5000);
  }
  ASSERT_TRUE(sent) << "the drag sent no new place";
  const std::string body = Sent(from, "coLs").back().body;
  ASSERT_EQ(body.size(), 8u);
  auto be16 = [&](size_t at) { return int64_t(int16_t(uint16_t(uint8_t(body[at])) << 8 | uint8_t(body[at + 1]))); };
  EXPECT_EQ(be16(2), 12);
  const int64_t y = be16(4), x = be16(6);
  EXPECT_NE(x, 100);
  EXPECT_EQ((x - 20) % 25, 0) << x;
  EXPECT_EQ((y - 20) % 25, 0) << y;
}

TEST_F(LayoutHelperSideTest, TheTrashIconDeletesAndClosesTheAuthoringWindowKeptAboveTheHelper) {
  Enter();
  auto h = Open();
  ASSERT_TRUE(h);
  // The pencil opens the authoring window on the spot, above the helper.
  ClickOn(*h->lstDoors(), 33, 8);
  std::shared_ptr<author> a;  // the click reaches the program when the display delivers it
  ASSERT_TRUE(RunLoopUntil([&] { return (a = author::IfOpen()) && a->OnScreen(); }, 10000))
      << "the pencil opened no authoring window";
  EXPECT_EQ(a->doorindex, 0);
  EXPECT_EQ(a->Owner(), h.get());
  // Closed, the helper hands it back to the main window; opened again, it holds it again.
  h->Close();
  EXPECT_EQ(a->Owner(), w.get());
  h = Open();
  ASSERT_TRUE(h);
  EXPECT_EQ(a->Owner(), h.get());

  // While the question is open another operator's save brings a third spot: the poll
  // holds off (the list keeps its two rows over two ticks), and Yes deletes spot 12, found
  // again by its id.
  int ticks = 0;
  auto poll = h->tmrPoll.Action;
  h->tmrPoll.Action = [&](fw::Timer& t) {
    ++ticks;
    poll(t);
  };
  RoomDescription d;
  d.id = 5;
  d.name = "Hall";
  d.background = "hall.png";
  for (auto& spot : room->door) {
    RoomDescription::Spot s;
    s.id = spot->id, s.x = spot->x, s.y = spot->y, s.name = spot->name, s.Points = spot->Points;
    d.spots.push_back(s);
  }
  d.spots.push_back(d.spots.back());
  d.spots.back().id = 20;
  int asked = 0, ticksThen = -1;
  int64_t rowsWhileAsked = -1;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& dialog) -> fw::MessageDialogButton* {
    if (asked++ == 0) {
      EXPECT_EQ(dialog.Message, "Are you sure you want to delete this door?");
      server.Send(Message(T("sRom"), d.Write(false).substr(12), 0, false));
    }
    if (room->door.size() != 3) return nullptr;
    if (ticksThen < 0) ticksThen = ticks;
    if (ticks < ticksThen + 2) return nullptr;
    rowsWhileAsked = h->lstDoors()->RowCount();
    return &dialog.ActionButton;
  };
  const size_t from = server.ReceivedSize();
  ClickOn(*h->lstDoors(), 11, 8);
  ASSERT_TRUE(RunLoopUntil([&] { return !Sent(from, "opSd").empty(); }, 15000)) << "no delete reached the server";
  EXPECT_EQ(rowsWhileAsked, 2) << "the poll refilled the list under the question";
  EXPECT_EQ(Sent(from, "opSd")[0].body, Big16(12));
  EXPECT_TRUE(RunLoopUntil([&] { return !author::IfOpen(); }, 5000)) << "the authoring window stays open";
  EXPECT_TRUE(RunLoopUntil([&] { return h->lstDoors()->RowCount() == 3; }, 5000)) << "the poll did not go on";
}

}  // namespace
}  // namespace kc_test
