// The real program moving between rooms and hearing a room saved in place: the next room
// starts afresh (a navigation area stepped into before no longer holds the avatar), its
// ROOMLOAD handlers run, a saved room tells only its new spots that it is ready (unless the
// background it names was never loaded in it), and a user's new name is announced, raised to the scripts and titles the chat log window.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Pref.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::Big16;
using kc_app_test::Occupant;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;
namespace fs = std::filesystem;

constexpr int32_t kOwnId = 12;
constexpr int32_t kVisitorId = 31;

RoomDescription::Spot Square(int16_t id, int64_t type, int size, const std::string& script) {
  RoomDescription::Spot spot;
  spot.id = id;
  spot.name = "spot" + std::to_string(id);
  spot.type = type;
  spot.Points = {0, 0, 0, size, 0, size, size, 0, size};
  spot.script = script;
  return spot;
}

RoomDescription Room(int16_t id, const std::string& name, std::vector<RoomDescription::Spot> spots) {
  RoomDescription room;
  room.id = id;
  room.name = name;
  room.spots = std::move(spots);
  return room;
}

// The description as the server sends a saved room back ('sRom', big-endian).
std::string SavedRoom(const RoomDescription& room) { return "sRom" + kc_app_test::RoomMessage(room).substr(4); }

std::string Visitor() { return Message(T("nprs"), Occupant(kVisitorId, 200, 200, "Visitor"), kVisitorId, false); }
std::string Own() { return Message(T("nprs"), Occupant(kOwnId, 300, 300, "Me"), kOwnId, false); }
std::string Said(const std::string& text) { return Message(T("talk"), text + '\0', kOwnId, false); }

class ProgramRoomChange : public ::testing::Test {
protected:
  void SetUp() override {
    if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  }
  void TearDown() override { run.Kill(); }
  bool Got(const std::string& bytes, size_t from = 0) {
    return WaitFor([&] { return server.Received().find(bytes, from) != std::string::npos; }, 20000);
  }
  // The own avatar's move to (x, y) reached the server.
  bool Moved(int x, int y) {
    return WaitFor([&] {
      for (auto& m : kc_test::SplitMessages(server.Received(), false, 140))
        if (m.type == "uLoc" && m.body == Big16(uint16_t(y)) + Big16(uint16_t(x))) return true;
      return false;
    }, 20000);
  }
  // The types of the messages the server got, for a failure's message.
  std::string Types() {
    std::string out;
    for (auto& m : kc_test::SplitMessages(server.Received(), false, 140)) {
      out += " " + m.type + "/" + std::to_string(m.reference);
      for (unsigned char c : m.body.substr(0, 8)) out += ":" + std::to_string(c);
    }
    return out;
  }
  kc_test::ScriptedServer server;
  ProgramRun run {"roomchange"};
};

TEST_F(ProgramRoomChange, TheNextRoomStartsAfreshAndRunsItsRoomLoadHandlers) {
  // The whole garden is a navigation area the entry script steps into.
  const RoomDescription garden = Room(4, "Garden", {Square(2, DoorInfo::kNavArea, 600, "ON ENTER { 100 120 SETPOS }")});
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId, kc_app_test::RoomMessage(garden) + Own()));
  ASSERT_TRUE(Moved(100, 120)) << Types() << "\n" << ReadText(run.SessionLog());

  const size_t from = server.Received().size();
  const RoomDescription pond =
      Room(5, "Pond", {Square(3, DoorInfo::kNormal, 40, "ON ROOMLOAD { \"pond loading\" SAY } ON ENTER { 200 150 SETPOS }")});
  server.Send(kc_app_test::RoomMessage(pond) + Own() + Message(T("endr"), "", 0, false));
  EXPECT_TRUE(Got(Said("pond loading"), from)) << "no ROOMLOAD handler ran\n" << ReadText(run.SessionLog());
  EXPECT_TRUE(Moved(200, 150)) << "the move outside any navigation area was refused";
}

TEST_F(ProgramRoomChange, ASavedRoomTellsOnlyItsNewSpotsThatItIsReady) {
  const auto kept = Square(2, DoorInfo::kNormal, 40, "ON ROOMREADY { \"kept ready\" SAY } ON INCHAT { \"kept here\" SAY }");
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId, kc_app_test::RoomMessage(Room(4, "Garden", {kept})) + Visitor() + Own()));
  server.Send(Message(T("talk"), std::string("hello") + '\0', kVisitorId, false));
  ASSERT_TRUE(Got(Said("kept here"))) << Types() << "\n" << ReadText(run.SessionLog());

  const size_t from = server.Received().size();
  auto added = Square(3, DoorInfo::kNormal, 40, "ON ROOMREADY { \"added ready\" SAY }");
  added.x = 100;
  server.Send(SavedRoom(Room(4, "Garden", {kept, added})));
  EXPECT_TRUE(Got(Said("added ready"), from)) << ReadText(run.SessionLog());
  // The next answer is heard after anything the reload said: the kept spot said nothing.
  server.Send(Message(T("talk"), std::string("again") + '\0', kVisitorId, false));
  ASSERT_TRUE(Got(Said("kept here"), from));
  EXPECT_EQ(server.Received().find(Said("kept ready"), from), std::string::npos);
}

TEST_F(ProgramRoomChange, ANewNameIsAnnouncedRaisedAndTitlesTheChatLog) {
  WithProfilePrefs(run, [] {
    Pref::namechange = true;
    Pref::enterleave = true;
    Pref::useNewChatLog = false;
    Pref::SetMenuChecked("OptionsChatLog", true);
    Pref::LoadSavePrefs(false);
  });
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  const auto garden =
      Room(4, "Garden", {Square(2, DoorInfo::kNormal, 40, "ON NAMECHANGE { LASTNAME \" is now \" & WHOCHANGE WHONAME & SAY }")});
  ASSERT_TRUE(kc_app_test::StartInGarden(
      server, run, kOwnId,
      kc_app_test::RoomMessage(garden) + Visitor() + Own()));
  ASSERT_TRUE(WaitFor([&] { return x.MappedWindowTitled(run.pid, "Me").has_value(); }, 20000))
      << "the chat log window is not titled with the own name\n" << ReadText(run.SessionLog());

  server.Send(Message(T("usrN"), std::string(1, char(5)) + "Rover", kVisitorId, false));
  EXPECT_TRUE(Got(Said("Visitor is now Rover"))) << ReadText(run.SessionLog());
  server.Send(Message(T("usrN"), std::string(1, char(6)) + "Myself", kOwnId, false));
  EXPECT_TRUE(Got(Said("Me is now Myself")));
  EXPECT_TRUE(WaitFor([&] { return x.MappedWindowTitled(run.pid, "Myself").has_value(); }, 20000))
      << "the chat log window keeps the old name";
  std::string logged;
  EXPECT_TRUE(WaitFor([&] {
    logged = kc_app_test::AllFilesBelow(run.profile / "home");
    return logged.find("Visitor has changed name to Rover") != std::string::npos &&
           logged.find("Visitor has entered the room.") != std::string::npos;
  }, 20000)) << "the chat log files hold:\n" << logged;
}

// A room entered on the background name of the room left has not loaded it yet: while the
// file is asked of the server, the room's save brings the same name, and the picture, put
// back meanwhile, loads then and tells the room it is ready.
TEST_F(ProgramRoomChange, TheSameBackgroundNameLoadsAgainInTheNextRoom) {
  const auto ready = Square(2, DoorInfo::kNormal, 40, "ON ROOMREADY { \"ready\" SAY }");
  auto garden = Room(4, "Garden", {ready}), pond = Room(5, "Pond", {ready});
  garden.background = pond.background = "lobby.png";
  kc_app_test::WriteLobbyPicture(run.profile / "data");
  const fs::path picture = run.profile / "data" / "KeldarChat" / "Media" / "Pictures" / "lobby.png";
  const std::string stripes = ReadText(picture);
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId, kc_app_test::RoomMessage(garden) + Own()));
  ASSERT_TRUE(Got(Said("ready"))) << "the garden's background never loaded\n" << ReadText(run.SessionLog());

  fs::remove(picture);
  const size_t from = server.Received().size();
  server.Send(kc_app_test::RoomMessage(pond) + Own() + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(Got("qFil", from)) << "the pond's missing background was not asked for" << Types();
  kc_app_test::WriteText(picture, stripes);
  server.Send(SavedRoom(pond));
  EXPECT_TRUE(Got(Said("ready"), from)) << "the saved pond kept a background it never loaded\n" << ReadText(run.SessionLog());
}

// A picture a script showed keeps showing when the saved room names the same file in other
// letter case under its id: the saved room's picture serves, none is added beside it.
TEST_F(ProgramRoomChange, AScriptPictureTheSavedRoomNamesInOtherLetterCaseIsTheSavedOne) {
  // In the server's Windows-1252: "Été.png" added by the script, "été.png" in the saved room.
  const std::string scriptName = "\xC9t\xE9.png", savedName = "\xE9t\xE9.png";
  RoomDescription garden =
      Room(4, "Garden", {Square(2, DoorInfo::kNormal, 40, "ON ENTER { \"" + scriptName + "\" ME ADDPIC } "
                                                          "ON INCHAT { 0 ME GETPICNAME SAY }")});
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId, kc_app_test::RoomMessage(garden) + Visitor() + Own()));
  server.Send(Message(T("talk"), std::string("which?") + '\0', kVisitorId, false));
  ASSERT_TRUE(Got(Said(scriptName))) << Types() << "\n" << ReadText(run.SessionLog());

  const size_t from = server.Received().size();
  RoomDescription::Picture saved;
  saved.id = 1;  // the id the script's picture took in a room of no pictures
  saved.fullname = savedName;
  garden.pictures = {saved};
  server.Send(SavedRoom(garden) + Message(T("talk"), std::string("which?") + '\0', kVisitorId, false));
  EXPECT_TRUE(Got(Said(savedName), from)) << Types() << "\n" << ReadText(run.SessionLog());
}

// A room whose scripts kept opening message boxes has them answered as cancelled until the
// user leaves it: in the next room the same script's box comes up again.
TEST_F(ProgramRoomChange, MutedScriptBoxesOpenAgainInTheNextRoom) {
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  // Away from where the toolbar's buttons come: a tip the pointer rests for is a window too.
  x.ParkPointer();
  const auto asker = Square(2, DoorInfo::kNormal, 40, "ON INCHAT { { \"yes\" SAY } { \"no\" SAY } \"Go on?\" CONFIRMBOX IFELSE }");
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId, kc_app_test::RoomMessage(Room(4, "Garden", {asker})) + Visitor() + Own()));
  std::optional<kc_test::XObserver::WindowId> main;
  ASSERT_TRUE(WaitFor([&] { return (main = x.MappedWindowTitleStarting(run.pid, "Testbed - Garden")).has_value(); }, 20000));
  const auto ask = [&] { server.Send(Message(T("talk"), std::string("again?") + '\0', kVisitorId, false)); };
  // The box the room's script opened, answered with Return (its OK).
  const auto answer = [&] {
    std::optional<kc_test::XObserver::WindowId> box;
    if (!WaitFor([&] {
          for (auto w : x.WindowsOf(run.pid))
            if (x.IsMapped(w) && w != *main && x.Title(w) != "Chat Log") box = w;
          return box.has_value();
        }, 20000))
      return false;
    return x.FocusSteadily(*box) && x.PressKey("Return") && WaitFor([&] { return !x.IsMapped(*box); }, 20000);
  };
  const auto count = [&](const std::string& text, size_t from) {
    size_t n = 0;
    for (size_t at = server.Received().find(Said(text), from); at != std::string::npos;
         at = server.Received().find(Said(text), at + 1))
      ++n;
    return n;
  };
  for (size_t i = 1; i <= 3; ++i) {
    ask();
    ASSERT_TRUE(answer()) << "box " << i << " did not come up\n" << ReadText(run.SessionLog());
    ASSERT_TRUE(WaitFor([&] { return count("yes", 0) == i; }, 20000));
  }
  ask();
  ASSERT_TRUE(Got(Said("no"))) << "the fourth box in a row was not answered as cancelled";

  const size_t from = server.Received().size();
  server.Send(kc_app_test::RoomMessage(Room(5, "Pond", {asker})) + Visitor() + Own() + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run.pid, "Testbed - Pond").has_value(); }, 20000));
  ask();
  EXPECT_TRUE(answer()) << "no box came up in the next room";
  EXPECT_TRUE(WaitFor([&] { return count("yes", from) == 1; }, 20000));
  EXPECT_EQ(count("no", from), 0u);
}

}  // namespace
