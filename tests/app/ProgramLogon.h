#pragma once
// The real program logged on by a scripted server into "Lobby" of "Testbed", with another
// user standing in the room, and shown in its main window: the base of the tests that watch
// and drive the running program from outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw/Picture.h"
#include "room/dispatch/RoomDescription.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramRoomMessages.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/ProgramWindowPlace.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"

namespace kc_app_test {

using kc_test::Message;
using kc_test::T;

constexpr int32_t kOwnId = 12;
constexpr int32_t kVisitorId = 31;
constexpr int kVisitorX = 300, kVisitorY = 330;  // in the room's picture
inline const std::string kBye = "bye " + std::string(8, '\0');  // in the server's big-endian order

// The profile's name map, taking "testbed.invalid" at the port to the loopback server there
// (local host names are blanked when an address is read; the map applies after that).
// extra: more entries, each as ',"host:port":"127.0.0.1:port"'.
inline void WriteTestbedNames(const fs::path& configFolder, const std::string& port, const std::string& extra = "") {
  kc_app_test::WriteText(configFolder / "kdns", "{\"mtime\":1,\"entries\":{\"testbed.invalid:" + port + "\":\"127.0.0.1:" +
                                                    port + "\"" + extra + "}}");
}

class LoggedOnProgram : public ::testing::Test {
protected:
  explicit LoggedOnProgram(const std::string& name) : run(name) {}

  // More names the profile's kdns file maps to loopback (the maker's services, say).
  std::string kdnsExtra;
  // The own user's 'nprs' record, when a test dresses it (empty: "Me" at 650, 420, no props).
  std::string ownOccupant;

  void SetUp() override {
    if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
    ASSERT_TRUE(x.Ok()) << "no X display";
    const std::string port = std::to_string(server.Port());
    WriteTestbedNames(run.ConfigFolder(), port, kdnsExtra);
    WritePictures();
    x.ParkPointer();
    server.Send(kc_test::Opening(false));
    server.WaitForReceived(140);  // the log-on
    server.Send(Message(T("uSta"), Big16(ownStatus), kOwnId, false) +
                Message(T("sinf"), Big32(serverFlags) + static_cast<char>(7) + "Testbed", 0, false) + LobbyMessage() +
                Message(T("nprs"), Occupant(kVisitorId, kVisitorX, kVisitorY, "Visitor"), kVisitorId, false) +
                Message(T("nprs"), ownOccupant.empty() ? Occupant(kOwnId, 650, 420, "Me") : ownOccupant, kOwnId, false) + Message(T("endr"), "", 0, false));
    ASSERT_TRUE(run.Start({"keldar://testbed.invalid:" + port + "/1"}));
    ASSERT_TRUE(WaitFor([&] { return server.ReceivedSize() >= 140; }, 20000))
        << "no log-on reached the server\n" << ReadText(run.SessionLog());
    const std::string logon = server.Received();
    EXPECT_EQ(logon.substr(0, 4), "regi");
    EXPECT_EQ(logon.substr(108, 2), Big16(1)) << "the log-on asks for the address's room";
    const bool shown =
        WaitFor([&] { return (window = MainWindowShowingLobby()).has_value(); }, 20000);
    if (!shown) {
      std::string titles;
      for (auto w : x.WindowsOf(run.pid)) titles += " [" + x.Title(w) + (x.IsMapped(w) ? ", mapped]" : "]");
      FAIL() << "no mapped window titled \"Testbed - Lobby\"; the program's windows:" << titles;
    }
  }

  // The pictures the media folder holds before the program starts.
  virtual void WritePictures() { WriteLobbyPicture(run.profile / "data"); }

  // The main window once its title names the server and the room (the compact chat bar
  // adds the user counts after them).
  std::optional<kc_test::XObserver::WindowId> MainWindowShowingLobby() {
    return x.MappedWindowTitleStarting(run.pid, "Testbed - Lobby");
  }

  // The room view of the main window: under the menu bar (at most 30 pixels), the toolbar
  // and the tabs (62), above the chat bar (the last 56 rows, where the caret blinks).
  Box RoomBox(const kc_test::XObserver::Image& image) const { return {0, 30 + 62, image.width, image.height - 56}; }

  // The start-up has put up its last windows and painted: the chat log, where the saved
  // preferences open it, opens beside the main window, which then comes back to the front
  // and takes the keyboard focus, and the room is drawn and still. Before that a key can
  // reach the log, and a picture taken as "before" can still be changing. A loaded or
  // sanitized run takes seconds for it.
  void WaitForStartUpToSettle() {
    run.WaitForStartUpEnd(20000);
    if (ChatLogOpensAtStart())
      WaitFor([&] { return x.MappedWindowTitled(run.pid, "Chat Log").has_value(); }, 20000);
    WaitFor([&] {
      const auto image = x.Grab(*window);
      if (!image) return false;
      const Box room = RoomBox(*image);
      return room.bottom > room.top && !image->Uniform(0, room.top, image->width, room.bottom - room.top);
    }, 20000);
    if (const auto image = x.Grab(*window)) SteadyImage(x, *window, RoomBox(*image));
  }

  // Whether the profile's preferences, as the program reads them (the first run's when
  // none are saved), open the chat log at start.
  bool ChatLogOpensAtStart() const {
    bool opens = false;
    WithProfilePrefs(run, [&] {
      Pref::LoadSavePrefs(true);
      opens = Pref::MenuChecked("OptionsChatLog");
    });
    return opens;
  }

  // The keyboard focus in the main window (its chat field), once the start-up is done and
  // for long enough that no window shown meanwhile has taken it.
  bool FocusMainWindow() {
    WaitForStartUpToSettle();
    return x.FocusSteadily(*window);
  }

  // Avatar Macros from the menu bar: the sixth menu, its eleventh item, until the window maps.
  std::optional<kc_test::XObserver::WindowId> OpenMacros() {
    std::optional<kc_test::XObserver::WindowId> list;
    if (!x.FocusSteadily(*window)) return list;
    x.PressKey("F10");
    for (int i = 0; i < 5; ++i) x.PressKey("Right");
    for (int i = 0; i < 11; ++i) x.PressKey("Down");
    x.PressKey("Return");
    WaitFor([&] { return (list = x.MappedWindowTitled(run.pid, "Avatar Macros")).has_value(); }, 20000);
    return list;
  }

  // Closes the window as a window manager's close button does: the goodbye reaches the
  // server and the process ends cleanly within 5 s.
  // Where a window stands once its code is done with it: the sizes it asked for (texts
  // fitted, a size stored) are asked once the program answers a ping sent after them, and
  // then its place and size hold still.
  std::optional<ScreenPlace> Settled(kc_test::XObserver::WindowId w) {
    if (!Answered()) return std::nullopt;
    return StillPlace(x, w);
  }
  // A ping sent and answered: what the program was given before it has been handled.
  bool Answered() {
    const auto pongs = [&] {
      size_t n = 0;
      for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140)) n += m.type == "pong";
      return n;
    };
    const size_t before = pongs();
    server.Send(Message(T("ping"), "", 0, false));
    return WaitFor([&] { return pongs() > before; }, 20000);
  }

  void CloseAndExpectCleanEnd() {
    const auto closed = std::chrono::steady_clock::now();
    ASSERT_TRUE(x.SendDelete(*window));
    EXPECT_TRUE(WaitFor([&] { return server.Received().find(kBye, 140) != std::string::npos; }, 5000))
        << "no goodbye reached the server";
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closed);
    ASSERT_TRUE(run.WaitForExit(std::max(0, 20000 - static_cast<int>(spent.count()))))
        << "the program did not end within 20 s of the close";
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_NE(ReadText(run.SessionLog()).find("== clean shutdown "), std::string::npos);
  }

  // The first 16-bit values of the server's messages of this type after the log-on, in
  // order (a face, a colour).
  std::vector<int> Shorts(const std::string& type) {
    std::vector<int> out;
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == type && m.body.size() >= 2)
        out.push_back(static_cast<int16_t>(uint8_t(m.body[0]) << 8 | uint8_t(m.body[1])));
    return out;
  }

  uint16_t ownStatus = 0;  // the own user's status in 'uSta' (0x2001: an operator)
  uint32_t serverFlags = 0;  // the server's flags in 'sinf' (2: user scripts run, 4: painting on)
  kc_test::XObserver x;
  kc_test::ScriptedServer server;
  ProgramRun run;
  std::optional<kc_test::XObserver::WindowId> window;
};

// The same, with a second scripted server that the profile's name list maps
// "second.invalid" to, for a connect made from inside the program.
class LoggedOnBesideASecondServer : public LoggedOnProgram {
protected:
  explicit LoggedOnBesideASecondServer(const std::string& name) : LoggedOnProgram(name) {
    kdnsExtra = ",\"second.invalid:" + std::to_string(second.Port()) + "\":\"127.0.0.1:" +
                std::to_string(second.Port()) + "\"";
  }
  // The New Connection window opened with Ctrl+O on the main window, and focused.
  std::optional<kc_test::XObserver::WindowId> OpenNewConnection() {
    std::optional<kc_test::XObserver::WindowId> dialog;
    if (!x.FocusSteadily(*window) || !x.PressKey("o", true)) return dialog;
    WaitFor([&] { return (dialog = x.MappedWindowTitled(run.pid, "New Connection")).has_value(); }, 20000);
    if (dialog && !x.FocusSteadily(*dialog)) dialog.reset();
    return dialog;
  }
  kc_test::ScriptedServer second;
};

}  // namespace kc_app_test
