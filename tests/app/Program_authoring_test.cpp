// The real program authoring a room as an operator would, with the keyboard and mouse on
// its window (XTest): the server grants operator status, Ctrl+Shift+A turns authoring on,
// "New Door" from the floor's menu asks the server for a spot, the server's room save
// brings it and the program saves it centred, "Clone Door" from the spot's menu saves the
// room with the clone 10 pixels right and down, which the window then draws, a copied
// spot pasted on the floor is saved under a free id, and a deletion asked and confirmed
// reaches the server, as does a shape from the spot's shape submenu.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <thread>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramRoomPlace.h"
#include "tests/support/XPointer.h"

namespace {

using namespace kc_app_test;

using Point = RoomPoint;

// The room saves the server received from offset on, read back as descriptions.
std::vector<RoomDescription> Saves(const std::string& bytes, size_t from) {
  std::vector<RoomDescription> out;
  for (auto& m : kc_test::SplitMessages(bytes, false, from))
    if (m.type == "sRom") out.push_back(RoomDescription::Read(kc_test::block(Message(T("sRom"), m.body, m.reference, false), false)));
  return out;
}
bool Sent(const std::string& bytes, size_t from, const std::string& type) {
  for (auto& m : kc_test::SplitMessages(bytes, false, from))
    if (m.type == type) return true;
  return false;
}

class ProgramAuthoring : public ::testing::Test {
protected:
  void SetUp() override {
    if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
    ASSERT_TRUE(x.Ok()) << "no X display";
    ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
    const std::string port = std::to_string(server.Port());
    kc_app_test::WriteTestbedNames(run.ConfigFolder(), port);
    WriteLobbyPicture(run.profile / "data");
    x.ParkPointer();
    server.Send(kc_test::Opening(false));
    server.WaitForReceived(140);
    // Status 0x2001: an operator; server flag 64: operators may author here.
    server.Send(Message(T("uSta"), Big16(0x2001), kOwnId, false) +
                Message(T("sinf"), Big32(64) + static_cast<char>(7) + "Testbed", 0, false) + LobbyMessage() +
                Message(T("nprs"), Occupant(kOwnId, 600, 380, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
    ASSERT_TRUE(run.Start({"keldar://testbed.invalid:" + port + "/1"}));
    ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run.pid, "Testbed - Lobby")).has_value(); },
                        20000))
        << "the room's window did not show\n" << ReadText(run.SessionLog());
    run.WaitForStartUpEnd(20000);
    WaitFor([&] { return x.MappedWindowTitled(run.pid, "Chat Log").has_value(); }, 20000);
    ASSERT_TRUE(WaitFor([&] {
      const auto image = x.Grab(*window);
      return image && image->height > 300 && !image->Uniform(0, 100, image->width, 200);
    }, 20000)) << "the room's picture is not drawn";
    // Two clicks on the floor, before authoring, show where the room lies in the window.
    ASSERT_TRUE(place.Locate(pointer, *window, server)) << "a click on the room floor sent no position to the server";
  }
  void TearDown() override {
    if (window) x.SendDelete(*window);
    run.WaitForExit(5000);
  }

  size_t MappedWindows() {
    size_t n = 0;
    for (auto w : x.WindowsOf(run.pid)) n += x.IsMapped(w);
    return n;
  }
  // A window of the program other than the main window and the chat log is up.
  bool Asking() {
    for (auto w : x.WindowsOf(run.pid))
      if (x.IsMapped(w) && w != *window && x.Title(w) != "Chat Log") return true;
    return false;
  }
  // A right click at the room point and the pop-up's item that many rows down (and then
  // those keys, into a submenu).
  bool PickFromMenu(Point room, int rowsDown, std::initializer_list<unsigned long> thenKeys = {}) {
    // The last menu or question gone first, so the keys reach the new menu.
    WaitFor([&] { return !Asking(); }, 10000);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Point at = place.OnScreen(room.x, room.y);
    const size_t before = MappedWindows();
    pointer.Click(*window, at.x, at.y, 3);
    if (!WaitFor([&] { return MappedWindows() > before; }, 15000)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the menu takes the keyboard
    for (int i = 0; i < rowsDown; ++i) pointer.TypeKey(0xff54);
    for (unsigned long k : thenKeys) pointer.TypeKey(k);
    pointer.TypeKey(0xff0d);
    return true;
  }

  kc_test::XObserver x;
  kc_test::XPointer pointer;
  kc_test::ScriptedServer server;
  ProgramRun run { "authoring" };
  std::optional<kc_test::XObserver::WindowId> window;
  RoomPlace place;
};

TEST_F(ProgramAuthoring, ANewDoorIsCentredClonedCopiedPastedAndDeleted) {
  ASSERT_TRUE(x.FocusSteadily(*window));
  pointer.TypeChord({0xffe3, 0xffe1, 0x61});  // Ctrl+Shift+A: authoring on
  size_t from = server.ReceivedSize();
  // The floor's short menu: New Door first.
  ASSERT_TRUE(PickFromMenu({80, 80}, 1)) << "no menu came up on the floor (is authoring on?)";
  ASSERT_TRUE(WaitFor([&] { return Sent(server.Received(), from, "opSn"); }, 15000)) << "no new spot was asked for";

  // The server's save brings spot 1 as its last spot, away from the centre.
  RoomDescription lobby = RoomDescription::Read(kc_test::block(LobbyMessage(), false));
  RoomDescription::Spot spot;
  spot.id = 1;
  spot.x = spot.y = 100;
  spot.Points = {0, -30, -30, 30, -30, 30, 30, -30, 30};
  lobby.spots = {spot};
  from = server.ReceivedSize();
  server.Send(Message(T("sRom"), lobby.Write(false).substr(12), 0, false));
  std::vector<RoomDescription> saves;
  ASSERT_TRUE(WaitFor([&] { return !(saves = Saves(server.Received(), from)).empty(); }, 15000))
      << "the new spot was not saved";
  ASSERT_EQ(saves[0].spots.size(), 1u);
  EXPECT_EQ(saves[0].spots[0].x, 320) << "centred in the 640 x 400 room";
  EXPECT_EQ(saves[0].spots[0].y, 200);
  EXPECT_EQ(saves[0].spots[0].Points, spot.Points);

  // The window before the clone, around where the clone's right edge will stand.
  const Point edge = place.OnScreen(361, 236);
  const Box around {edge.x - 4, edge.y - 4, edge.x + 4, edge.y + 4};
  const auto before = SteadyImage(x, *window, around);
  ASSERT_TRUE(before);

  // The spot's menu (off its anchor, which a press takes hold of): Clone Door is the
  // seventh item.
  from = server.ReceivedSize();
  ASSERT_TRUE(PickFromMenu({335, 215}, 7)) << "no menu came up on the spot";
  ASSERT_TRUE(WaitFor([&] { return !(saves = Saves(server.Received(), from)).empty(); }, 15000))
      << "the clone was not saved";
  ASSERT_EQ(saves[0].spots.size(), 2u);
  EXPECT_EQ(saves[0].spots[1].id, 2);
  EXPECT_EQ(saves[0].spots[1].x, 330);
  EXPECT_EQ(saves[0].spots[1].y, 210);
  EXPECT_EQ(Saves(server.Received(), 0).size(), 2u) << "one save for the new spot, one for the clone";
  EXPECT_TRUE(WaitFor([&] {
    const auto now = x.Grab(*window);
    return now && now->width == before->width &&
           now->Differences(*before, around.left, around.top, around.right - around.left, around.bottom - around.top) > 0;
  }, 15000)) << "the clone's outline is not drawn in the window";

  // Copy Door (the eighth item) on the first spot, where the clone does not reach, sends
  // nothing; Paste Door (the floor menu's fourth) saves the copy under a free id.
  from = server.ReceivedSize();
  ASSERT_TRUE(PickFromMenu({295, 175}, 8)) << "no menu came up on the first spot";
  ASSERT_TRUE(PickFromMenu({80, 80}, 4)) << "no menu came up on the floor";
  ASSERT_TRUE(WaitFor([&] { return !(saves = Saves(server.Received(), from)).empty(); }, 15000))
      << "the pasted spot was not saved";
  EXPECT_EQ(saves.size(), 1u) << "the copy itself sends nothing";
  ASSERT_EQ(saves[0].spots.size(), 3u);
  EXPECT_EQ(saves[0].spots[2].id, 3);
  EXPECT_EQ(saves[0].spots[2].x, 320) << "where the copied spot stood";

  // Door Shape (the thirteenth item) opened to the right, its fifth item Diamond: the clone,
  // where no other spot reaches and away from the selected spot's corners, takes a diamond
  // in its 60 x 60 box.
  from = server.ReceivedSize();
  ASSERT_TRUE(PickFromMenu({356, 205}, 13, {0xff53, 0xff54, 0xff54, 0xff54, 0xff54})) << "no menu on the clone";
  ASSERT_TRUE(WaitFor([&] { return !(saves = Saves(server.Received(), from)).empty(); }, 15000))
      << "the new shape was not saved";
  ASSERT_GE(saves[0].spots.size(), 2u);
  EXPECT_EQ(saves[0].spots[1].Points, (std::vector<int64_t> {0, 0, -30, 30, 0, 0, 30, -30, 0}));

  // Delete Door (the tenth item) on the pasted spot, on top, away from the selected spot's
  // corners and from the own avatar (where the floor clicks left it), asks first; Yes sends
  // its id.
  from = server.ReceivedSize();
  ASSERT_TRUE(PickFromMenu({315, 178}, 10)) << "no menu came up on the pasted spot";
  ASSERT_TRUE(WaitFor([&] { return Asking(); }, 15000)) << "no question came up";
  // Yes is the default. The menu's own window may still be going when the question comes:
  // a Return that went to it is given again.
  bool deleted = false;
  for (int attempt = 0; attempt < 3 && !deleted; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pointer.TypeKey(0xff0d);
    deleted = WaitFor([&] { return Sent(server.Received(), from, "opSd"); }, 4000);
  }
  ASSERT_TRUE(deleted) << "no delete reached the server";
  for (auto& m : kc_test::SplitMessages(server.Received(), false, from))
    if (m.type == "opSd") { EXPECT_EQ(m.body, Big16(3)); }
}

}  // namespace

namespace {

using namespace kc_app_test;

// A double click on a spot while authoring opens the authoring window on it; a name typed
// there and its OK go to the server as one room save.
TEST_F(ProgramAuthoring, ADoubleClickedSpotIsRenamedInTheAuthoringWindow) {
  ASSERT_TRUE(x.FocusSteadily(*window));
  pointer.TypeChord({0xffe3, 0xffe1, 0x61});  // Ctrl+Shift+A: authoring on
  server.Send(LobbySaveWithDoor());

  // Off the spot's anchor (tried again while the save may not have arrived yet), where the own avatar does not stand.
  const Point at = place.OnScreen(335, 215);
  std::optional<kc_test::XObserver::WindowId> editor;
  for (int attempt = 0; attempt < 3 && !editor; ++attempt) {
    pointer.Click(*window, at.x, at.y);
    pointer.Click(*window, at.x, at.y);
    WaitFor([&] { return (editor = x.MappedWindowTitled(run.pid, "Author")).has_value(); }, 5000);
  }
  ASSERT_TRUE(editor) << "the double click opened no authoring window";
  ASSERT_TRUE(WaitFor([&] {
    const auto image = x.Grab(*editor);
    return image && image->width == 300 && image->height == 413 && !image->Uniform(0, 0, 300, 413);
  }, 15000)) << "the spot page is not drawn at its size";
  ASSERT_TRUE(x.FocusSteadily(*editor));
  // The name field has the focus: its text replaced by a new name.
  pointer.TypeChord({0xffe3, 0x61});
  for (unsigned long k : {0x67, 0x61, 0x74, 0x65}) pointer.TypeKey(k);  // "gate"
  const size_t from = server.ReceivedSize();
  // OK stands where Cancel was laid out: left 147, 30 high.
  pointer.Click(*editor, 147 - 1 + 30, 374 - 1 + 15);
  std::vector<RoomDescription> saves;
  ASSERT_TRUE(WaitFor([&] { return !(saves = Saves(server.Received(), from)).empty(); }, 15000))
      << "OK sent no room save";
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "Author"); }, 10000)) << "the window stays open";
  saves = Saves(server.Received(), from);
  ASSERT_EQ(saves.size(), 1u);
  ASSERT_EQ(saves[0].spots.size(), 1u);
  EXPECT_EQ(saves[0].spots[0].name, "gate");
  EXPECT_EQ(saves[0].spots[0].id, 1);
}

// Entering a room while authoring, an operator is told of a spot too thin to see or click
// and how to reach it.
TEST_F(ProgramAuthoring, AnOutlineOfTwoPointsIsPointedOutOnEntry) {
  ASSERT_TRUE(x.FocusSteadily(*window));
  pointer.TypeChord({0xffe3, 0xffe1, 0x61});  // Ctrl+Shift+A: authoring on
  RoomDescription lobby = RoomDescription::Read(kc_test::block(LobbyMessage(), false));
  RoomDescription::Spot thin;
  thin.id = 8;
  thin.x = 200;
  thin.y = 200;
  thin.Points = {0, 0, 0, 40, 0};
  lobby.spots.push_back(thin);
  std::string logged;
  const auto holds = [&] {
    logged = AllFilesBelow(run.profile / "home");
    for (const char* line : {"INVISIBLE DOOR.", "Number of Points: 2", "You can type ~selectdoorid 8 to open this doors info."})
      if (logged.find(line) == std::string::npos) return false;
    return true;
  };
  // Sent again while the chord may not have been taken yet.
  bool told = false;
  for (int attempt = 0; attempt < 3 && !told; ++attempt) {
    server.Send(Message(T("room"), lobby.Write(false).substr(12), 0, false) +
                Message(T("nprs"), Occupant(kOwnId, 600, 380, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
    told = WaitFor(holds, 7000);
  }
  EXPECT_TRUE(told) << "the chat log files hold:\n" << logged;
}

// A spot script's picture list changes wait while the room is authored: its operands are
// consumed and the spot keeps its states.
TEST_F(ProgramAuthoring, PictureListCommandsWaitWhileTheRoomIsAuthored) {
  RoomDescription lobby = RoomDescription::Read(kc_test::block(LobbyMessage(), false));
  RoomDescription::Spot spot;
  spot.id = 1;
  spot.x = 500;
  spot.y = 300;
  spot.Points = {0, -20, -20, 20, -20, 20, 20, -20, 20};
  spot.script = R"z(ON INCHAT { "x.png" 1 ADDPIC STACKDEPTH ITOA CHATSTR 1 GETPICNAME & SAY })z";
  lobby.spots = {spot};
  server.Send(Message(T("sRom"), lobby.Write(false).substr(12), 0, false) +
              Message(T("nprs"), Occupant(kVisitorId, kVisitorX, kVisitorY, "Visitor"), kVisitorId, false));
  const auto heard = [&](const std::string& text) {
    return WaitFor([&] { return server.Received().find(Message(T("talk"), text + '\0', kOwnId, false)) != std::string::npos; },
                   15000);
  };
  // Without authoring the state is added: state 0 is the new one.
  server.Send(Message(T("talk"), std::string("0") + '\0', kVisitorId, false));
  ASSERT_TRUE(heard("0x.png")) << ReadText(run.SessionLog());
  ASSERT_TRUE(x.FocusSteadily(*window));
  pointer.TypeChord({0xffe3, 0xffe1, 0x61});  // Ctrl+Shift+A: authoring on
  // Asked until the keys have turned authoring on: until then each answer is one more
  // added state; then the state asked for is not there.
  const auto count = [&](const std::string& text) {
    const std::string said = Message(T("talk"), text + '\0', kOwnId, false), got = server.Received();
    size_t n = 0;
    for (size_t at = got.find(said); at != std::string::npos; at = got.find(said, at + 1)) ++n;
    return n;
  };
  bool refused = false;
  for (size_t added = 1; added < 6 && !refused; ++added) {
    server.Send(Message(T("talk"), std::to_string(added) + '\0', kVisitorId, false));
    ASSERT_TRUE(WaitFor([&] { return count("0x.png") > added || count("0") > 0; }, 15000)) << ReadText(run.SessionLog());
    refused = count("0") > 0;
  }
  EXPECT_TRUE(refused) << "ADDPIC went on adding states while the room was authored\n" << ReadText(run.SessionLog());
}

}  // namespace

namespace {

using namespace kc_app_test;

// A red pin ring (or its cross) lies within a few pixels of the window point.
bool RedNear(const kc_test::XObserver::Image& image, Point at) {
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      const int x = at.x + dx, y = at.y + dy;
      if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
      const uint32_t c = image.At(x, y);
      if (((c >> 16) & 255) > 180 && ((c >> 8) & 255) < 90 && (c & 255) < 110) return true;
    }
  return false;
}
int Lum(uint32_t c) { return int((c >> 16) & 255) + int((c >> 8) & 255) + int(c & 255); }

// "Layout Helper..." from the floor's menu while authoring opens the helper; its pin box
// and three clicks in the room drop three rings, which become the corners of the new spot
// that "New door from the pins" asks the server for. Closing the helper takes the rings
// and the grid it chose off the room again.
TEST_F(ProgramAuthoring, PinsDroppedThroughTheLayoutHelperBecomeANewSpot) {
  ASSERT_TRUE(x.FocusSteadily(*window));
  pointer.TypeChord({0xffe3, 0xffe1, 0x61});  // Ctrl+Shift+A: authoring on
  ASSERT_TRUE(PickFromMenu({80, 80}, 3)) << "no menu came up on the floor (is authoring on?)";
  std::optional<kc_test::XObserver::WindowId> helper;
  ASSERT_TRUE(WaitFor([&] { return (helper = x.MappedWindowTitled(run.pid, "Layout Helper")).has_value(); }, 15000))
      << "Layout Helper... opened no helper window";
  // 640 × 478, or wider and taller where a label's text needs it (the measure line's hint
  // runs past 640, the keys hint below 478).
  int helperWidth = 0;
  ASSERT_TRUE(WaitFor([&] {
    const auto image = x.Grab(*helper);
    helperWidth = image ? image->width : 0;
    return image && image->width >= 640 && image->width < 700 && image->height >= 478 && image->height < 560 &&
           !image->Uniform(0, 0, 640, 478);
  }, 15000)) << "the helper is not drawn at its size";
  // It opens over the narrow main window: moved below it, clear of the room, whole on the
  // 1280-pixel screen.
  const int helperX = std::min(640, 1280 - helperWidth);
  ASSERT_TRUE(x.Move(*helper, helperX, 540));
  ASSERT_TRUE(WaitFor([&] {
    int hx = 0, hy = 0, hw = 0, hh = 0;
    return x.ScreenRect(*helper, hx, hy, hw, hh) && hx == helperX && hy == 540;
  }, 10000));
  // Away from the own avatar.
  const std::vector<Point> pins {{40, 120}, {200, 120}, {120, 230}};
  const Point gridLine = place.OnScreen(150, 60), besideLine = place.OnScreen(152, 60);

  // The pin box: its square changes look once ticked.
  const auto box = x.Grab(*helper);
  ASSERT_TRUE(box);
  pointer.Click(*helper, 342, 196);
  ASSERT_TRUE(WaitFor([&] {
    const auto now = x.Grab(*helper);
    return now && now->Differences(*box, 332, 186, 24, 20) > 0;
  }, 10000)) << "the pin box did not tick";
  // The grid popup's third row, "25 px", from the list that opens under it.
  const auto shut = x.Grab(*helper);
  ASSERT_TRUE(shut);
  pointer.Click(*helper, 216, 138);
  ASSERT_TRUE(WaitFor([&] {
    const auto now = x.Grab(*helper);
    return now && now->Differences(*shut, 170, 152, 90, 84) > 100;
  }, 10000)) << "the grid popup shows no list";
  pointer.Click(*helper, 216, 149 + 22 * 2 + 11);
  ASSERT_TRUE(WaitFor([&] {
    const auto image = x.Grab(*window);
    return image && Lum(image->At(gridLine.x, gridLine.y)) != Lum(image->At(besideLine.x, besideLine.y));
  }, 10000)) << "no grid line is drawn at x = 150";

  for (const Point& p : pins) {
    const Point at = place.OnScreen(p.x, p.y);
    pointer.Click(*window, at.x, at.y);
    ASSERT_TRUE(WaitFor([&] {
      const auto image = x.Grab(*window);
      return image && RedNear(*image, {at.x + 9, at.y});
    }, 10000)) << "no ring at " << p.x << ", " << p.y;
  }

  // New door from the pins asks for a spot; the server's save brings it, and the program
  // saves it with the pins as its corners.
  size_t from = server.ReceivedSize();
  pointer.Click(*helper, 480, 353);
  ASSERT_TRUE(WaitFor([&] { return Sent(server.Received(), from, "opSn"); }, 15000)) << "no new spot was asked for";
  RoomDescription lobby = RoomDescription::Read(kc_test::block(LobbyMessage(), false));
  RoomDescription::Spot spot;
  spot.id = 1;
  spot.x = spot.y = 300;
  spot.Points = {0, -30, -30, 30, -30, 30, 30, -30, 30};
  lobby.spots = {spot};
  from = server.ReceivedSize();
  server.Send(Message(T("sRom"), lobby.Write(false).substr(12), 0, false));
  std::vector<RoomDescription> saves;
  ASSERT_TRUE(WaitFor([&] { return !(saves = Saves(server.Received(), from)).empty(); }, 15000))
      << "the new spot was not saved";
  ASSERT_EQ(saves[0].spots.size(), 1u);
  const auto& made = saves[0].spots[0];
  ASSERT_EQ(made.Points.size(), 7u) << "three corners";
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(double(made.x + made.Points[2 * k + 1]), double(pins[k].x), 2.0) << "corner " << k;
    EXPECT_NEAR(double(made.y + made.Points[2 * k + 2]), double(pins[k].y), 2.0) << "corner " << k;
  }

  // Closed, the helper leaves neither rings nor grid in the room.
  ASSERT_TRUE(x.SendDelete(*helper));
  EXPECT_TRUE(WaitFor([&] {
    const auto image = x.Grab(*window);
    if (!image || Lum(image->At(gridLine.x, gridLine.y)) != Lum(image->At(besideLine.x, besideLine.y))) return false;
    for (const Point& p : pins) {
      const Point at = place.OnScreen(p.x, p.y);
      if (RedNear(*image, {at.x + 9, at.y})) return false;
    }
    return true;
  }, 15000)) << "rings or grid stay in the room";
}

}  // namespace
