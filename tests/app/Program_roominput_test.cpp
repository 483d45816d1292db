// The real program driven with the mouse as a person would (XTest on its window): a click
// on the room floor walks the own avatar there (the server gets its new place), a click on
// a door leads to the door's room, a right-button drag on the floor takes the avatar to
// where the button is let go, the pointer's shape changes over another user, a right click
// on that user opens its menu, whose pick reaches the server, and a left click whispers to
// them until the chat bar's whisper pill is clicked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/draw/Picture.h"
#include "room/dispatch/RoomDescription.h"
#include "tests/app/ProgramRoomPlace.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;
namespace fs = std::filesystem;

constexpr int32_t kOwnId = 12;
constexpr int32_t kVisitorId = 31;
constexpr int kVisitorX = 250, kVisitorY = 120;  // in the room
std::string Big32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string Big16(uint16_t v) { return {char(v >> 8), char(v)}; }

std::string Occupant(int32_t id, int x, int y, const std::string& name) {
  std::string r = Big32(static_cast<uint32_t>(id)) + Big16(static_cast<uint16_t>(y)) + Big16(static_cast<uint16_t>(x));
  r.resize(82, '\0');
  r += Big16(3) + Big16(5);
  r.resize(92, '\0');
  r += static_cast<char>(name.size()) + name;
  r.resize(124, '\0');
  return r;
}

// "Lobby" with one door to room 2: a square of 80 pixels around (400, 120).
std::string LobbyMessage() {
  RoomDescription lobby;
  lobby.id = 1;
  lobby.name = "Lobby";
  lobby.background = "lobby.png";
  RoomDescription::Spot door;
  door.id = 7;
  door.type = 1;
  door.dest = 2;
  door.x = 400;
  door.y = 120;
  door.Points = {0, -40, -40, 40, -40, 40, 40, -40, 40};
  door.name = "Garden";
  lobby.spots.push_back(door);
  fw::MemoryBlock m = fw::MemoryBlock::FromString(lobby.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  return m.ToString();
}

void WriteLobbyPicture(const fs::path& dataFolder) {
  auto picture = fw::Picture::New(640, 400, 32);
  uint32_t* px = picture->PixelsForOverwrite();
  for (int i = 0; i < 640 * 400; ++i) px[i] = 0xFFD8C8A0u;
  kc_app_test::WriteText(dataFolder / "KeldarChat" / "Media" / "Pictures" / "lobby.png",
                         picture->ToData(fw::Picture::FormatPNG).ToString());
}

using Point = kc_app_test::RoomPoint;
using kc_app_test::Locations;

class ProgramRoomInput : public ::testing::Test {
protected:
  void SetUp() override {
    if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
    ASSERT_TRUE(x.Ok()) << "no X display";
    ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
    const std::string port = std::to_string(server.Port());
    kc_app_test::WriteText(run.ConfigFolder() / "kdns",
                           "{\"mtime\":1,\"entries\":{\"testbed.invalid:" + port + "\":\"127.0.0.1:" + port + "\"}}");
    WriteLobbyPicture(run.profile / "data");
    x.ParkPointer();
    server.Send(kc_test::Opening(false));
    server.WaitForReceived(140);
    server.Send(Message(T("uSta"), std::string(2, '\0'), kOwnId, false) +
                Message(T("sinf"), Big32(0) + static_cast<char>(7) + "Testbed", 0, false) + LobbyMessage() +
                Message(T("nprs"), Occupant(kVisitorId, kVisitorX, kVisitorY, "Visitor"), kVisitorId, false) +
                Message(T("nprs"), Occupant(kOwnId, 100, 300, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
    ASSERT_TRUE(run.Start({"keldar://testbed.invalid:" + port + "/1"}));
    ASSERT_TRUE(WaitFor([&] { return server.ReceivedSize() >= 140; }, 20000)) << ReadText(run.SessionLog());
    ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run.pid, "Testbed - Lobby")).has_value(); }, 20000))
        << "the room's window did not show";
    // The room is drawn (its picture's colour shows) and the chat log beside the window is
    // up before the first click: a loaded run takes seconds for both.
    run.WaitForStartUpEnd(20000);
    WaitFor([&] { return x.MappedWindowTitled(run.pid, "Chat Log").has_value(); }, 20000);
    ASSERT_TRUE(WaitFor([&] {
      const auto image = x.Grab(*window);
      return image && image->height > 200 && image->At(kFirst.x, kFirst.y) == 0xD8C8A0;
    }, 20000)) << "the room's picture is not drawn";
    // Two clicks on the floor show where the room lies in the window and at what scale.
    ASSERT_TRUE(place.Locate(pointer, *window, server)) << "a click on the room floor sent no position to the server";
  }

  Point OnScreen(int rx, int ry) const { return place.OnScreen(rx, ry); }

  void TearDown() override {
    if (window) x.SendDelete(*window);
    run.WaitForExit(5000);
  }

  static constexpr Point kFirst = kc_app_test::RoomPlace::kFirst, kSecond = kc_app_test::RoomPlace::kSecond;
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  kc_test::ScriptedServer server;
  ProgramRun run { "roominput" };
  std::optional<kc_test::XObserver::WindowId> window;
  kc_app_test::RoomPlace place;
};

TEST_F(ProgramRoomInput, AClickOnTheFloorWalksTheAvatarThere) {
  // The first click's place, moved by what the second click moved in the window.
  EXPECT_NEAR(place.second->x - place.first->x, (kSecond.x - kFirst.x) * place.scaleX, 1.0);
  EXPECT_NE(place.first->x, place.second->x);
  EXPECT_NE(place.first->y, place.second->y);
}

TEST_F(ProgramRoomInput, AClickOnADoorLeadsToItsRoom) {
  const Point door = OnScreen(400, 120);
  const size_t from = server.ReceivedSize();
  pointer.Click(*window, door.x, door.y);
  EXPECT_TRUE(WaitFor([&] { return server.Received().find("navR", from) != std::string::npos; }, 15000))
      << "no room change was asked for";
  const std::string sent = server.Received();
  const size_t nav = sent.find("navR", from);
  if (nav != std::string::npos && nav + 14 <= sent.size()) {
    EXPECT_EQ(sent.substr(nav + 12, 2), Big16(2)) << "the door leads to room 2";
  }
}

TEST_F(ProgramRoomInput, ARightButtonDragTakesTheAvatarToTheRelease) {
  const Point from = OnScreen(150, 200), to = OnScreen(400, 260);
  const size_t before = server.ReceivedSize();
  pointer.Drag(*window, from.x, from.y, to.x, to.y, 3);
  std::vector<Point> sent;
  EXPECT_TRUE(WaitFor([&] {
    sent = Locations(server.Received(), before);
    return !sent.empty() && std::abs(sent.back().x - 400) <= 2 && std::abs(sent.back().y - 260) <= 2;
  }, 15000)) << "the avatar's last place sent is not where the button was let go";
}

TEST_F(ProgramRoomInput, ThePointerShowsAFingerOverAnotherUser) {
  const Point floor = OnScreen(60, 330), user = OnScreen(kVisitorX, kVisitorY);
  pointer.MoveTo(*window, floor.x, floor.y);
  // The floor's cursor once the program has handled the move: the same for half a second.
  unsigned long overFloor = pointer.CursorSerial();
  WaitFor([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const unsigned long now = pointer.CursorSerial();
    const bool same = now == overFloor;
    overFloor = now;
    return same;
  }, 10000);
  pointer.MoveTo(*window, user.x, user.y);
  unsigned long overUser = overFloor;
  EXPECT_TRUE(WaitFor([&] { return (overUser = pointer.CursorSerial()) != overFloor; }, 10000))
      << "the cursor stayed the same over the user";
  pointer.MoveTo(*window, floor.x, floor.y);
  EXPECT_TRUE(WaitFor([&] { return pointer.CursorSerial() != overUser; }, 10000)) << "the cursor did not come back";
}

TEST_F(ProgramRoomInput, ARightClickOnAUserOpensItsMenuAndThePickGoesOut) {
  const Point user = OnScreen(kVisitorX, kVisitorY);
  const size_t from = server.ReceivedSize();
  const auto mappedWindows = [&] {
    size_t n = 0;
    for (auto w : x.WindowsOf(run.pid)) n += x.IsMapped(w);
    return n;
  };
  const size_t windowsBefore = mappedWindows();
  pointer.Click(*window, user.x, user.y, 3);
  // The keys go to the menu once it is up (it takes the keyboard then).
  ASSERT_TRUE(WaitFor([&] { return mappedWindows() > windowsBefore; }, 15000)) << "no menu came up";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Whisper to, Prop Mute, Offer Avatar: the separators are skipped.
  for (int i = 0; i < 3; ++i) pointer.TypeKey(0xff54);
  pointer.TypeKey(0xff0d);
  EXPECT_TRUE(WaitFor([&] { return server.Received().find("xwis", from) != std::string::npos; }, 15000))
      << "no whisper of the menu's pick reached the server";
}

// Once the server has said it refuses private messages on request, another user's menu holds
// the "Private messages" entries; the one picked by the keys goes out as the server's command,
// whispered to that user.
TEST_F(ProgramRoomInput, AUsersMenuAsksTheServerToRefuseTheirPrivateMessages) {
  KeldarCrypt::InitializeEncryption();
  const auto said = [&](const std::string& type, const std::string& text) {
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == type && (type == "talk" ? m.body == text + '\0' : kc_test::ChatText(m, false) == text) &&
          (type != "xwis" || kc_test::WhisperTarget(m, false) == kVisitorId))
        return true;
    return false;
  };
  server.Send(Message(T("json"), R"({"name":"rejpriv","body":{"ready":1}})", 0, false));
  ASSERT_TRUE(WaitFor([&] { return said("talk", "`clientcaps rejpriv"); }, 15000)) << "the program did not answer the ready form";
  const auto mappedWindows = [&] {
    size_t n = 0;
    for (auto w : x.WindowsOf(run.pid)) n += x.IsMapped(w);
    return n;
  };
  const Point user = OnScreen(kVisitorX, kVisitorY);
  const size_t windowsBefore = mappedWindows();
  pointer.Click(*window, user.x, user.y, 3);
  ASSERT_TRUE(WaitFor([&] { return mappedWindows() > windowsBefore; }, 15000)) << "no menu came up";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Whisper to, Prop Mute, Private messages: the separators are skipped; Right opens it.
  for (int i = 0; i < 3; ++i) pointer.TypeKey(0xff54);
  const size_t menus = mappedWindows();
  pointer.TypeKey(0xff53);
  ASSERT_TRUE(WaitFor([&] { return mappedWindows() > menus; }, 15000)) << "the Private messages entry opened nothing";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // Its first entry is selected: for good, 15 minutes, then 1 hour.
  for (int i = 0; i < 2; ++i) pointer.TypeKey(0xff54);
  pointer.TypeKey(0xff0d);
  EXPECT_TRUE(WaitFor([&] { return said("xwis", "`rejectprivate 60"); }, 15000))
      << "no refusal for an hour was whispered to the visitor";
}

// A room entered while the pointer rests where its door lies shows the door's cursor at once:
// the pointer is not moved after the server has sent the new room.
TEST_F(ProgramRoomInput, ARoomEnteredUnderARestingPointerTakesItsDoorsCursor) {
  // The cursor shown once it has stayed the same for half a second.
  const auto settled = [&] {
    unsigned long seen = pointer.CursorSerial();
    WaitFor([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      const unsigned long now = pointer.CursorSerial();
      const bool same = now == seen;
      seen = now;
      return same;
    }, 10000);
    return seen;
  };
  const Point lobbyDoor = OnScreen(400, 120), floor = OnScreen(60, 330);
  pointer.MoveTo(*window, lobbyDoor.x, lobbyDoor.y);
  const unsigned long overDoor = settled();
  pointer.MoveTo(*window, floor.x, floor.y);
  const unsigned long overFloor = settled();
  ASSERT_NE(overDoor, overFloor) << "a door's cursor is not the floor's";
  RoomDescription court;
  court.id = 2;
  court.name = "Court";
  court.background = "lobby.png";
  RoomDescription::Spot door;
  door.id = 3;
  door.type = 1;
  door.dest = 1;
  door.x = 60;
  door.y = 330;
  door.Points = {0, -40, -40, 40, -40, 40, 40, -40, 40};
  court.spots.push_back(door);
  fw::MemoryBlock m = fw::MemoryBlock::FromString(court.Write(false));
  m.SetLittleEndian(false);
  m.SetUInt32Value(0, T("room"));
  server.Send(m.ToString() + Message(T("nprs"), Occupant(kOwnId, 100, 300, "Me"), kOwnId, false) +
              Message(T("endr"), "", 0, false));
  ASSERT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run.pid, "Testbed - Court").has_value(); }, 20000))
      << "the new room did not show";
  EXPECT_TRUE(WaitFor([&] { return pointer.CursorSerial() == overDoor; }, 10000))
      << "the new room's door under the pointer did not give its cursor";
}

// The chat bar's whisper pill and the chat lines the server received, for the tests that
// whisper.
class ProgramWhispers : public ProgramRoomInput {
protected:
  void SetUp() override {
    KeldarCrypt::InitializeEncryption();
    ProgramRoomInput::SetUp();
  }
  // A line of that type and text reached the server (a whisper: to the visitor).
  bool Said(const std::string& type, const std::string& text) {
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == type && kc_test::ChatText(m, false) == text &&
          (type != "xwis" || kc_test::WhisperTarget(m, false) == kVisitorId))
        return true;
    return false;
  }
  struct Span {
    int left { -1 }, right { -1 }, y { -1 };
  };
  // The pill's top row: a run of the theme's blue from the chat bar's left end, below the
  // room, with blue below it for ten rows (the focused field's frame is one pixel high).
  Span FindPill() {
    const auto blue = [](uint32_t px) {
      const int r = int(px >> 16 & 0xFF), g = int(px >> 8 & 0xFF), b = int(px & 0xFF);
      return b > 150 && b > r + 80 && b > g + 40;
    };
    Span found;
    const auto image = x.Grab(*window);
    if (!image) return found;
    for (int y = image->height / 2; y + 10 < image->height && found.y < 0; ++y) {
      int px = 0;
      while (px < 40 && !blue(image->At(px, y))) ++px;
      if (px == 40) continue;
      int right = px;
      while (right + 1 < image->width && blue(image->At(right + 1, y))) ++right;
      bool tall = right - px >= 20;
      for (int dy = 0; tall && dy < 10; ++dy) tall = blue(image->At(px + 10, y + dy));
      if (tall) found = {px, right, y};
    }
    return found;
  }
  // A click on the visitor: whispering to them, the pill up.
  Span WhisperToTheVisitor() {
    const Point user = OnScreen(kVisitorX, kVisitorY);
    pointer.Click(*window, user.x, user.y);
    Span pill;
    WaitFor([&] { return (pill = FindPill()).y >= 0; }, 15000);
    return pill;
  }
  // The line typed into the chat field and sent with Return.
  bool Type(const std::string& line) { return x.TypeText(line) && x.PressKey("Return"); }
  // The server's answer after everything sent before it has been read.
  bool Pings() {
    const size_t from = server.ReceivedSize();
    server.Send(Message(T("ping"), "", 0, false));
    return server.WaitForText("pong", from, 20000);
  }
};

// A click on another user whispers to them: the compact chat bar's pill shows and a line
// typed into the field goes to that user alone; a click on the pill stops whispering, so the
// next line typed is room talk.
TEST_F(ProgramWhispers, AClickOnTheWhisperPillStopsWhispering) {
  ASSERT_LT(FindPill().y, 0) << "a pill before any whisper";
  const Span pill = WhisperToTheVisitor();
  ASSERT_GE(pill.y, 0) << "no whisper pill came up";

  // The field stands right of the pill.
  pointer.Click(*window, pill.right + 30, pill.y + 6);
  ASSERT_TRUE(Type("psst"));
  EXPECT_TRUE(WaitFor([&] { return Said("xwis", "psst"); }, 15000)) << "the line was not whispered to the visitor";

  pointer.Click(*window, pill.left + 10, pill.y + 6);
  EXPECT_TRUE(WaitFor([&] { return FindPill().y < 0; }, 15000)) << "the pill stayed up";
  ASSERT_TRUE(Type("aloud"));
  EXPECT_TRUE(WaitFor([&] { return Said("xtlk", "aloud"); }, 15000)) << "the line after the pill's click was no room talk";
  EXPECT_FALSE(Said("xwis", "aloud"));
}

// The server's echo of a room line comes while no whisper waits; a whisper sent after it
// that the server refuses (its user gone) is said to be undelivered, not shown as the own
// talk.
TEST_F(ProgramWhispers, ARefusalAfterTheEchoOfARoomLineIsSaid) {
  Span pill = WhisperToTheVisitor();
  ASSERT_GE(pill.y, 0) << "no whisper pill came up";
  pointer.Click(*window, pill.left + 10, pill.y + 6);
  ASSERT_TRUE(WaitFor([&] { return FindPill().y < 0; }, 15000)) << "the pill stayed up";
  ASSERT_TRUE(Type("aloud"));
  ASSERT_TRUE(WaitFor([&] { return Said("xtlk", "aloud"); }, 15000)) << "the room line did not reach the server";
  server.Send(Message(T("talk"), std::string("aloud") + '\0', kOwnId, false));
  ASSERT_TRUE(Pings()) << "the echo was not read";

  pill = WhisperToTheVisitor();
  ASSERT_GE(pill.y, 0) << "no whisper pill came up the second time";
  pointer.Click(*window, pill.right + 30, pill.y + 6);
  ASSERT_TRUE(Type("psst"));
  ASSERT_TRUE(WaitFor([&] { return Said("xwis", "psst"); }, 15000)) << "the whisper did not reach the server";
  // The server's refusal: the whisper back as talk from the own id.
  server.Send(Message(T("talk"), std::string("psst") + '\0', kOwnId, false));
  const fs::path logs = run.profile / "home" / "KeldarChat" / "Chat Logs";
  EXPECT_TRUE(WaitFor([&] { return kc_app_test::ArchiveHolds(logs, "Whisper not delivered (user disconnected)."); },
                      15000))
      << "the refusal was not said";
}

}  // namespace
