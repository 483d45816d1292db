// The running program's users windows. The users-and-rooms window: Ctrl+F brings it up
// and asks the server for both lists, the answers fill it, a row's go button takes the
// user to that room, an arrival in the room brings fresh lists about 5 s later, and once
// the window is closed arrivals ask for nothing. The classic window, chosen in the View
// menu: Ctrl+F brings it up, the answers fill it and name its title, a double click on a
// room goes there, and its place is stored when it closes. An operator's room rows, in both,
// have a menu whose choices run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/Pref.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/support/XPointer.h"
#include "windows/users/UsersLists.h"

namespace {

using namespace kc_app_test;

class ProgramUsersLists : public LoggedOnProgram {
protected:
  ProgramUsersLists() : LoggedOnProgram("userslists") {}

  // The log-on asks for both lists itself, user list first; its pair can reach the server
  // after the main window names the lobby, so a test counts its own requests only after it.
  void SetUp() override {
    LoggedOnProgram::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_TRUE(WaitFor([&] { return Requests().size() >= 2; }, 20000)) << "requests: " << Requests();
    ASSERT_EQ(Requests(), "ur") << "the log-on's own requests";
  }

  std::vector<kc_test::Framed> Sent(const std::string& type) {
    std::vector<kc_test::Framed> out;
    for (auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == type) out.push_back(m);
    return out;
  }
  // View > Classic Windows > the users window's kind, by the keys.
  void pressKindKeys() {
    ASSERT_TRUE(FocusMainWindow());
    // View is the menu bar's third menu, Classic Windows its eighth item, the users
    // window's kind the third item of that.
    ASSERT_TRUE(x.PressKey("F10"));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(x.PressKey("Right"));
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(x.PressKey("Down"));
    ASSERT_TRUE(x.PressKey("Right"));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(x.PressKey("Down"));
    ASSERT_TRUE(x.PressKey("Return"));
  }
  // The kind chosen with no list open: no list comes up and nothing is asked. Ctrl+F, after
  // it, brings up one list that asks once; had the choice opened one, Ctrl+F would close it.
  void chooseClassicKind() {
    const std::string before = Requests();
    pressKindKeys();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x.PressKey("f", true)) << "Ctrl+F";
    std::optional<kc_test::XObserver::WindowId> users;
    ASSERT_TRUE(WaitFor([&] { return (users = x.MappedWindowTitled(run.pid, "Users & Rooms")).has_value(); }, 20000))
        << "Ctrl+F after the choice brought no user list up";
    ASSERT_TRUE(WaitFor([&] { return Requests() == before + "ru"; }, 15000)) << "requests: " << Requests();
    ASSERT_TRUE(x.SendDelete(*users));
    ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*users); }, 10000));
  }
  // Which kind the list window is, by where its white search field lies: the new kind's
  // under the tabs, 337 rows above the window's foot; the classic's 53 rows above it.
  std::optional<bool> classicKind(kc_test::XObserver::WindowId w) {
    std::optional<bool> classic;
    WaitFor([&] {
      auto image = x.Grab(w);
      if (!image || image->height < 340) return false;
      const bool low = image->At(150, image->height - 53) == 0xFFFFFFu;
      const bool high = image->At(150, image->height - 337) == 0xFFFFFFu;
      if (low != high) classic = low;
      return classic.has_value();
    }, 10000);
    return classic;
  }
  // The types of the list requests, in the order they arrived.
  std::string Requests() {
    std::string out;
    for (auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == "rLst" || m.type == "uLst") out += m.type[0];
    return out;
  }
};

TEST_F(ProgramUsersLists, CtrlFAsksFillsGoesAndFollowsArrivals) {
  ASSERT_TRUE(FocusMainWindow());
  const std::string logon = Requests();  // the log-on asks for both lists itself
  ASSERT_TRUE(x.PressKey("f", true)) << "Ctrl+F";
  std::optional<kc_test::XObserver::WindowId> users;
  ASSERT_TRUE(WaitFor([&] { return (users = x.MappedWindowTitled(run.pid, "Users & Rooms")).has_value(); }, 20000))
      << "no users-and-rooms window came up";
  ASSERT_TRUE(WaitFor([&] { return Requests() == logon + "ru"; }, 15000)) << "requests: " << Requests();

  std::optional<kc_test::XObserver::Image> empty;
  ASSERT_TRUE(WaitFor([&] { return (empty = x.Grab(*users)).has_value(); }, 10000));
  const int top = empty->height - 380;  // a menu bar above the window's own content
  ASSERT_GE(top, 0);
  const std::string answers =
      UsersLists::Build("rLst", {{1, 0, 2, "Lobby"}, {7, 0, 0, "Attic"}, {9, 8, 1, "Vault"}}, false).ToString() +
      UsersLists::Build("uLst", {{kOwnId, 0, 1, "Me"}, {kVisitorId, 2, 1, "Visitor"}, {40, 0, 9, "Far"}}, false)
          .ToString();
  server.Send(answers);
  // The user rows are drawn: the list's area no longer looks as it did while waiting.
  ASSERT_TRUE(WaitFor([&] {
    auto now = x.Grab(*users);
    return now && now->Differences(*empty, 0, top + 84, 340, 72) > 100;
  }, 10000)) << "the user rows were not drawn";

  // Ctrl+G switches the open window to its rooms and asks again, as nothing is awaited;
  // the go button of the second row (Attic) sits in the last 23 pixels of the name
  // column, less its 4-pixel margin.
  ASSERT_TRUE(x.PressKey("g", true)) << "Ctrl+G";
  ASSERT_TRUE(WaitFor([&] { return Requests() == logon + "ruru"; }, 15000)) << "requests: " << Requests();
  server.Send(answers);
  const int nameRight = 340 - 64, rowY = top + 60 + 24 + 24 + 12;
  ASSERT_TRUE(WaitFor([&] {
    x.Click(*users, nameRight - 23 + 9, rowY);
    return !Sent("navR").empty();
  }, 15000)) << "no navigation reached the server";
  const auto nav = Sent("navR");
  ASSERT_GE(nav[0].body.size(), 2u);
  EXPECT_EQ(nav[0].body.substr(0, 2), Big16(7)) << "the go button names the row's room";

  // A visitor arrives: one more request pair, about 5 s later.
  const auto arrived = std::chrono::steady_clock::now();
  server.Send(Message(T("nprs"), Occupant(44, 100, 100, "Newcomer"), 44, false));
  ASSERT_TRUE(WaitFor([&] { return Requests() == logon + "rururu"; }, 20000)) << "requests: " << Requests();
  EXPECT_GE(std::chrono::steady_clock::now() - arrived, std::chrono::milliseconds(4000))
      << "the refresh did not wait for the burst to end";

  // Closed: the open mark is gone, and a later arrival asks for nothing.
  ASSERT_TRUE(x.SendDelete(*users));
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "Users & Rooms"); }, 10000));
  server.Send(Message(T("nprs"), Occupant(45, 120, 100, "Later"), 45, false));
  std::this_thread::sleep_for(std::chrono::milliseconds(7000));  // past the 5 s a refresh would need
  EXPECT_EQ(Requests(), logon + "rururu");
  CloseAndExpectCleanEnd();
}

// The kind chosen while the new list shows its rooms: it closes, and the classic list comes
// up in its place on its rooms page, asking for both lists.
TEST_F(ProgramUsersLists, TheKindChosenWithAListOpenBringsItUpInTheOther) {
  ASSERT_TRUE(FocusMainWindow());
  const std::string logon = Requests();
  ASSERT_TRUE(x.PressKey("g", true)) << "Ctrl+G";
  std::optional<kc_test::XObserver::WindowId> shown;
  ASSERT_TRUE(WaitFor([&] { return (shown = x.MappedWindowTitled(run.pid, "Users & Rooms")).has_value(); }, 20000))
      << "no users-and-rooms window came up";
  ASSERT_EQ(classicKind(*shown), false) << "not the new kind";
  ASSERT_TRUE(WaitFor([&] { return Requests() == logon + "ru"; }, 15000)) << "requests: " << Requests();
  const auto first = *shown;
  pressKindKeys();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(first); }, 15000)) << "the new list stayed";
  ASSERT_TRUE(WaitFor([&] { return (shown = x.MappedWindowTitled(run.pid, "Users & Rooms")).has_value(); }, 20000))
      << "no list came up in the other kind";
  EXPECT_EQ(classicKind(*shown), true) << "not the classic kind";
  ASSERT_TRUE(WaitFor([&] { return Requests() == logon + "ruru"; }, 15000)) << "requests: " << Requests();
  // Its rooms page: Ctrl+G, the page already showing, closes it.
  ASSERT_TRUE(x.PressKey("g", true)) << "Ctrl+G";
  EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*shown); }, 15000)) << "the classic list was not on its rooms page";
  CloseAndExpectCleanEnd();
}

// With the classic kind chosen in View > Classic Windows, Ctrl+F maps the classic window.
TEST_F(ProgramUsersLists, TheClassicKindOpensFillsGoesAndKeepsItsPlace) {
  chooseClassicKind();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(FocusMainWindow());
  const std::string logon = Requests();
  ASSERT_TRUE(x.PressKey("f", true)) << "Ctrl+F";
  std::optional<kc_test::XObserver::WindowId> users;
  ASSERT_TRUE(WaitFor([&] { return (users = x.MappedWindowTitled(run.pid, "Users & Rooms")).has_value(); }, 20000))
      << "no users window came up";
  ASSERT_TRUE(WaitFor([&] { return Requests() == logon + "ru"; }, 15000)) << "requests: " << Requests();
  std::optional<kc_test::XObserver::Image> empty;
  ASSERT_TRUE(WaitFor([&] { return (empty = x.Grab(*users)).has_value(); }, 10000));
  const int top = empty->height - 340;  // the classic window's content is 340 high
  ASSERT_GE(top, 0) << "not the classic window";
  ASSERT_LT(top, 40) << "not the classic window";

  const std::string answers =
      UsersLists::Build("rLst", {{1, 0, 2, "Lobby"}, {7, 0, 0, "Attic"}, {9, 8, 1, "Vault"}}, false).ToString() +
      UsersLists::Build("uLst", {{kOwnId, 0, 1, "Me"}, {kVisitorId, 2, 1, "Visitor"}, {40, 0, 9, "Far"}}, false)
          .ToString();
  server.Send(answers);
  ASSERT_TRUE(WaitFor([&] { return x.Title(*users) == "Users: 3    Rooms: 3"; }, 15000)) << x.Title(*users);
  // The user rows are drawn: the list under its heading no longer looks as it did empty.
  ASSERT_TRUE(WaitFor([&] {
    auto now = x.Grab(*users);
    return now && now->Differences(*empty, 0, top + 26 + 18, 339, 54) > 100;
  }, 10000)) << "the user rows were not drawn";

  // Ctrl+G shows the rooms and asks again; a double click on Attic goes there.
  ASSERT_TRUE(x.PressKey("g", true)) << "Ctrl+G";
  ASSERT_TRUE(WaitFor([&] { return Requests() == logon + "ruru"; }, 15000)) << "requests: " << Requests();
  server.Send(answers);
  const int rowY = top + 26 + 18 + 18 + 9;  // the rooms sorted as the server sent them
  // Pictures of both pages for a person to look at, when asked for them.
  if (const char* shots = std::getenv("KC_TEST_SHOTS")) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    x.MoveTo(*users, 150, rowY);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (auto img = x.Grab(*users)) img->WritePPM(std::string(shots) + "/classic-rooms.ppm");
    x.Click(*users, 40, top + 12);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    x.MoveTo(*users, 150, top + 26 + 18 + 18 + 9);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x.MoveTo(*users, 152, top + 26 + 18 + 18 + 9);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (auto img = x.Grab(*users)) img->WritePPM(std::string(shots) + "/classic-users.ppm");
    x.Click(*users, 250, top + 12);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  ASSERT_TRUE(WaitFor([&] {
    x.Click(*users, 100, rowY);
    x.Click(*users, 100, rowY);
    return !Sent("navR").empty();
  }, 15000)) << "no navigation reached the server";
  const auto nav = Sent("navR");
  ASSERT_GE(nav[0].body.size(), 2u);
  EXPECT_EQ(nav[0].body.substr(0, 2), Big16(7)) << "the double click names the row's room";

  ASSERT_TRUE(x.SendDelete(*users));
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*users); }, 10000));
  CloseAndExpectCleanEnd();
  kc_app_test::WithProfilePrefs(run, [] {
    Pref::LoadSavePrefs(true);
    EXPECT_TRUE(Pref::classicUsersRooms) << "the kind chosen in the menu";
    EXPECT_GT(Pref::usersXY[2], 0) << "the closed window's height";
    EXPECT_GT(Pref::usersXY[3], 0) << "the closed window's width";
  });
}

// An operator's room rows have a right-click menu: "`duplicate", chosen by the keys, takes
// the operator into the row's room first, in either kind of window.
class ProgramUsersListsOperator : public ProgramUsersLists {
protected:
  ProgramUsersListsOperator() { ownStatus = 0x2001; }

  // Ctrl+F then Ctrl+G, each one's lists answered: the window, showing the rooms. Ctrl+G
  // asks again only once Ctrl+F's answers are in (a window awaiting answers asks for
  // nothing more), so it waits for them to be shown: the classic window by its title, the
  // other by its user rows.
  std::optional<kc_test::XObserver::WindowId> roomsShown(bool classic = false) {
    if (!FocusMainWindow()) {
      ADD_FAILURE() << "the main window did not take the keyboard";
      return std::nullopt;
    }
    const std::string answers =
        UsersLists::Build("rLst", {{1, 0, 2, "Lobby"}, {7, 0, 0, "Attic"}, {9, 8, 1, "Vault"}}, false).ToString() +
        UsersLists::Build("uLst", {{kOwnId, 0, 1, "Me"}, {kVisitorId, 2, 1, "Visitor"}}, false).ToString();
    std::optional<kc_test::XObserver::WindowId> users;
    for (const char* key : {"f", "g"}) {
      const std::string asked = Requests();
      if (!x.PressKey(key, true) || !WaitFor([&] { return Requests() == asked + "ru"; }, 15000)) {
        ADD_FAILURE() << "Ctrl+" << key << ": the requests were \"" << asked << "\", then \"" << Requests() << "\"";
        return std::nullopt;
      }
      // The classic window takes the lists' counts for its title once answered.
      if (!users && !WaitFor([&] { return (users = x.MappedWindowTitled(run.pid, "Users & Rooms")).has_value(); }, 20000)) {
        ADD_FAILURE() << "no window titled \"Users & Rooms\"";
        return std::nullopt;
      }
      if (*key == 'g') {
        server.Send(answers);
        break;
      }
      std::optional<kc_test::XObserver::Image> empty;
      if (!WaitFor([&] { return (empty = x.Grab(*users)).has_value(); }, 10000)) {
        ADD_FAILURE() << "the window could not be read";
        return std::nullopt;
      }
      server.Send(answers);
      const int top = empty->height - (classic ? 340 : 380);
      const bool shown = WaitFor([&] {
        if (classic) return x.Title(*users).rfind("Users: ", 0) == 0;
        auto now = x.Grab(*users);
        return now && now->Differences(*empty, 0, top + 84, 340, 48) > 100;
      }, 15000);
      if (!shown) {
        ADD_FAILURE() << "Ctrl+F's answers were not shown";
        return std::nullopt;
      }
    }
    return users;
  }
  // A click on the row, then its menu by a right-click and the keys: Down `downs` times, Return.
  void chooseFromRowMenu(kc_test::XObserver::WindowId users, int px, int py, int downs) {
    kc_test::XPointer pointer;
    ASSERT_TRUE(pointer.Ok()) << "the display has no XTest";
    std::optional<kc_test::XObserver::WindowId> menu;
    // The rows come with the server's answer: clicked until the menu shows.
    ASSERT_TRUE(WaitFor([&] {
      x.Click(users, px, py);
      return (menu = RightClickMenu(x, pointer, users, px, py)).has_value();
    }, 20000)) << "a right-click on the room's row opened no menu";
    for (int i = 0; i < downs; ++i) pointer.TypeKey(0xff54);
    pointer.TypeKey(0xff0d);
    EXPECT_TRUE(WaitFor([&] { return x.MappedMenus().empty(); }, 15000)) << "the row's menu took no key";
    ASSERT_TRUE(WaitFor([&] { return !Sent("navR").empty(); }, 15000)) << "`duplicate went into no room";
    const auto nav = Sent("navR");
    ASSERT_GE(nav[0].body.size(), 2u);
    EXPECT_EQ(nav[0].body.substr(0, 2), Big16(7)) << "the row's room";
  }
};

TEST_F(ProgramUsersListsOperator, TheRoomRowMenuDuplicates) {
  const auto users = roomsShown();
  ASSERT_TRUE(users) << "no users-and-rooms window with its rooms";
  auto image = x.Grab(*users);
  ASSERT_TRUE(image);
  // Attic, the second row; the menu: the room's id, Send to Top, Send to Bottom, `duplicate.
  chooseFromRowMenu(*users, 100, image->height - 380 + 60 + 24 + 24 + 12, 4);
}

TEST_F(ProgramUsersListsOperator, TheClassicRoomRowMenuDuplicates) {
  chooseClassicKind();
  if (HasFatalFailure()) return;
  const auto users = roomsShown(true);
  ASSERT_TRUE(users) << "no classic users window with its rooms";
  auto image = x.Grab(*users);
  ASSERT_TRUE(image);
  // Attic, the second row; the menu: the room's id, `duplicate.
  chooseFromRowMenu(*users, 100, image->height - 340 + 26 + 18 + 18 + 9, 2);
}

}  // namespace
