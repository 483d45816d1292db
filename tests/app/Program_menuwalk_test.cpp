// Every item of the main window's menus chosen in turn from the real menu bar (F10 and the
// arrow keys, as a person at the keyboard), logged on with operator rights so that the
// Operator menu is there too. What an item opens is let come and closed again (Escape,
// else its close box), and the walk goes on. It fails when the program ends, when it logs a
// crash or an error, when its loop stalls on its own work (the stall watch tells how much of
// a stall the loop thread spent on the processor: waiting for a loaded machine does not
// count), when a bug report comes up by itself, when the toolkit warns on standard error,
// or when a window opens past the screen's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <thread>
#include <chrono>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/app/ProgramRoomPlace.h"
#include "tests/app/TestFiles.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XPointer.h"
#include "wire/KeldarCrypt.h"

namespace {

using namespace kc_app_test;
using WindowId = kc_test::XObserver::WindowId;

// The menus of the bar, left to right, with the Operator menu in.
enum Menu { kFile, kEdit, kView, kHistory, kBookmarks, kTools, kOperator, kHelp };

// What choosing an item brings.
enum class Brings {
  kWindow,   // a window or a question, closed again
  kChange,   // a change in the shown window, the room or the settings, no window of its own
  kTwice,    // a switch: chosen again to put it back
  kAddress,  // an address handed to the desktop's browser or file manager
};

struct Item {
  const char* caption;
  Menu menu;
  int down;     // selectable rows down from the menu's top (disabled ones are skipped);
                // negative: up from its bottom
  int sub = 0;  // and that many rows into the submenu it opens (0: no submenu)
  Brings brings = Brings::kWindow;
};

class ProgramMenuWalk : public LoggedOnProgram {
protected:
  ProgramMenuWalk() : LoggedOnProgram("menuwalk") {
    KeldarCrypt::InitializeEncryption();
    ownStatus = 0x2001;
    serverFlags = 64;  // operators may author here
    run.stderrFile = run.profile / "stderr.log";
    // The maker's services and the home server lead to a loopback port where nothing
    // listens: what needs them answers that it could not reach them.
    const std::string nowhere = "\":\"127.0.0.1:" + std::to_string(kc_test::UnusedPort()) + "\"";
    for (const char* host : {"www.keldarchat.example:80", "whatsnew.keldarchat.example:80",
                             "update.keldarchat.example:80", "home.invalid:9998"})
      kdnsExtra += ",\"" + std::string(host) + nowhere;
    WithProfilePrefs(run, [] {
      Pref::homekeldar = "keldar://home.invalid:9998";
      Pref::LoadSavePrefs(false);
    });
    // The desktop's handler for web addresses and folders: it notes what it was given.
    InstallDesktopHandler(run.profile, Handed(), {"x-scheme-handler/https", "x-scheme-handler/http", "inode/directory"});
  }

  // A walk of every menu opens some hundred windows: under the sanitizers it would run past
  // a test's time; the sanitized stage covers the windows through their own tests.
  void SetUp() override {
    if (kc_test::kSanitized) GTEST_SKIP() << "the menu walk runs in the unsanitized build";
  }
  // Logs on, and waits until the start-up is over and the main window has the keyboard.
  bool Started() {
    if (IsSkipped()) return false;
    LoggedOnProgram::SetUp();
    if (IsSkipped() || HasFatalFailure()) return false;
    EXPECT_TRUE(FocusMainWindow());
    EXPECT_TRUE(x.ScreenSize(screenWidth, screenHeight));
    NoteShownWindows();
    // The walk's own faults: what the start-up wrote to the ring is another test's.
    NewRingLines();
    ExpectNoFault("the start-up");
    return !HasFailure();
  }
  void TearDown() override {
    if (HasFailure()) std::cerr << "The program's standard error:\n" << ReadText(run.stderrFile);
    if (window && !run.exitStatus) x.SendDelete(*window);
    run.WaitForExit(20000);
  }

  fs::path Handed() const { return run.profile / "handed.txt"; }
  std::string Ring() { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }
  // The ring's lines not seen before. The file is the whole ring, rewritten: a line that
  // comes again is rewritten in place with its count, and a full ring drops its oldest, so
  // what is new is told by the lines, not by where the file ends.
  std::vector<std::string> NewRingLines() {
    std::vector<std::string> fresh;
    std::istringstream lines(Ring());
    for (std::string line; std::getline(lines, line);)
      if (!line.empty() && ringSeen.insert(line).second) fresh.push_back(line);
    return fresh;
  }
  // How long of a stall line the loop thread spent on the processor (-1: not told).
  static int64_t StallProcessorMs(const std::string& line) {
    const size_t at = line.find(" ms of it on the loop thread's processor");
    if (at == std::string::npos) return -1;
    size_t from = at;
    while (from > 0 && std::isdigit(static_cast<unsigned char>(line[from - 1]))) --from;
    return from < at ? std::stoll(line.substr(from, at - from)) : -1;
  }

  // The titled windows of the program that are up now and were not before the item (a
  // window hidden on its close and shown again keeps its X window). The menu just chosen
  // from can still be up for a moment, and pop-ups carry the program's name as a title:
  // they are not what the item opened.
  std::vector<WindowId> NewWindows() {
    std::vector<WindowId> out;
    for (auto w : x.WindowsOf(run.pid))
      if (!known.count(w) && x.IsMapped(w) && !x.IsPopup(w) && !x.Title(w).empty()) out.push_back(w);
    return out;
  }
  std::string ShownTitles() {
    std::string titles;
    for (auto w : x.WindowsOf(run.pid))
      if (x.IsMapped(w)) titles += " [" + x.Title(w) + "]";
    return titles;
  }
  void NoteShownWindows() {
    known.clear();
    for (auto w : x.WindowsOf(run.pid))
      if (x.IsMapped(w)) known.insert(w);
  }

  // F10 opens the bar's first menu; Right moves along the bar; in a menu, Down from the top
  // (Up from the bottom) steps over separators and disabled items, as a person sees them.
  bool MenuUp() { return !x.MappedMenus().empty(); }
  void Choose(const Item& item) {
    // A menu left open by the item before (its keys came before it was up) is closed first.
    for (int i = 0; i < 4 && MenuUp(); ++i) {
      x.PressKey("Escape");
      WaitFor([&] { return !MenuUp(); }, 2000);
    }
    ASSERT_TRUE(x.FocusSteadily(*window, 15000, 150)) << item.caption << ": the main window does not take the focus";
    // Keys typed before the program has read F10 would reach the main window, not the menu:
    // the rest is typed once the menu is up (on a loaded machine that can take seconds).
    x.PressKey("F10");
    if (!WaitFor([&] { return MenuUp(); }, 10000)) {
      x.PressKey("Escape");
      ASSERT_TRUE(x.FocusSteadily(*window, 15000, 150)) << item.caption << ": the main window does not take the focus";
      x.PressKey("F10");
      ASSERT_TRUE(WaitFor([&] { return MenuUp(); }, 20000)) << item.caption << ": F10 opened no menu";
    }
    for (int i = 0; i < item.menu; ++i) x.PressKey("Right");
    for (int i = 0; i < std::abs(item.down); ++i) x.PressKey(item.down > 0 ? "Down" : "Up");
    if (item.sub > 0) {
      x.PressKey("Right");
      for (int i = 1; i < item.sub; ++i) x.PressKey("Down");
    }
    x.PressKey("Return");
  }

  // Closes the window as a person does: Escape, else its close box.
  void Close(WindowId w, const std::string& caption) {
    const std::string title = x.Title(w);
    if (x.FocusSteadily(w, 5000, 100)) x.PressKey("Escape");
    if (!WaitFor([&] { return !x.IsMapped(w); }, 3000)) x.SendDelete(w);
    EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(w); }, 20000))
        << caption << ": \"" << title << "\" does not close on Escape or its close box";
  }

  // The faults the walk looks for since the last item.
  void ExpectNoFault(const std::string& caption) {
    ASSERT_FALSE(run.WaitForExit(0)) << caption << ": the program ended\n" << ReadText(run.SessionLog());
    for (const std::string& line : NewRingLines()) {
      for (const char* tag : {"[CRASH]", "[ERR]"})
        EXPECT_EQ(line.find(tag), std::string::npos) << caption << ": the crash ring holds " << line.substr(0, 400);
      if (line.find("[STALL]") == std::string::npos) continue;
      // A stall's length on the wall clock depends on how loaded the machine is; what the
      // loop thread spent on the processor in it is the program's own work.
      std::cerr << "menu walk: " << caption << ": " << line << "\n";
      const int64_t busy = StallProcessorMs(line);
      EXPECT_GE(busy, 0) << caption << ": a stall line without the loop's processor time: " << line;
      // The stall is written down once the loop is free again: by this item or the one before.
      EXPECT_LE(busy, 250) << caption << " (or the item before): the loop was busy for " << busy
                           << " ms at a stretch: " << line;
    }
    const std::string err = ReadText(run.stderrFile);
    std::istringstream lines(err.substr(std::min(errSeen, err.size())));
    for (std::string line; std::getline(lines, line);)
      EXPECT_TRUE(line.find("WARNING") == std::string::npos && line.find("CRITICAL") == std::string::npos)
          << caption << ": " << line;
    errSeen = err.size();
    const fs::path reports = run.profile / "data" / "KeldarChat" / "pending_reports";
    EXPECT_TRUE(!fs::exists(reports) || fs::is_empty(reports)) << caption << ": a bug report was filed";
  }

  // A window wholly on the screen.
  void ExpectOnScreen(WindowId w, const std::string& caption) {
    int wx = 0, wy = 0, ww = 0, wh = 0;
    if (!x.ScreenRect(w, wx, wy, ww, wh)) return;
    EXPECT_TRUE(wx >= 0 && wy >= 0 && wx + ww <= screenWidth && wy + wh <= screenHeight)
        << caption << ": \"" << x.Title(w) << "\" at " << wx << "," << wy << " size " << ww << "x" << wh
        << " is not wholly on the " << screenWidth << "x" << screenHeight << " screen";
  }

  void Walk(const std::vector<Item>& items) {
    for (const Item& item : items) {
      SCOPED_TRACE(item.caption);
      const size_t handed = ReadText(Handed()).size();
      Choose(item);
      if (HasFatalFailure()) return;
      if (item.brings == Brings::kWindow) {
        std::vector<WindowId> opened;
        // A menu still open with nothing chosen is closed and the item chosen again, once, as
        // a person would; a window that is merely slow to build (seconds on a loaded machine)
        // is waited for, not asked for twice.
        if (!WaitFor([&] { return !(opened = NewWindows()).empty(); }, 10000) && MenuUp()) {
          x.PressKey("Escape");
          x.PressKey("Escape");
          Choose(item);
        }
        EXPECT_TRUE(WaitFor([&] { return !(opened = NewWindows()).empty(); }, 40000))
            << item.caption << ": nothing came; up:" << ShownTitles();
        for (auto w : opened) {
          ExpectOnScreen(w, item.caption);
          if (x.Title(w) == "Report a Bug" && std::string(item.caption) != "Report a Bug...")
            ADD_FAILURE() << item.caption << ": a bug report came up";
        }
        // What comes with it (a second window, a question) is closed too, newest first.
        for (int round = 0; round < 4 && !(opened = NewWindows()).empty(); ++round)
          for (auto it = opened.rbegin(); it != opened.rend(); ++it) Close(*it, item.caption);
      } else if (item.brings == Brings::kAddress) {
        EXPECT_TRUE(WaitFor([&] { return ReadText(Handed()).find_first_not_of('\n', handed) != std::string::npos; }, 20000))
            << item.caption << ": no address reached the desktop";
      } else if (item.brings == Brings::kTwice) {
        Choose(item);
      }
      ExpectNoFault(item.caption);
      if (HasFatalFailure()) return;
      NoteShownWindows();
    }
  }

  // View > Classic Windows > Chat Log: the classic log comes where the HTML log stood, at its
  // size, titled with the room's user, and shows the room's talk; its view's menu takes keys
  // and clicks, and its "Use the new chat log" brings the HTML log back where the classic
  // one stands.
  void ClassicChatLogTakesTheLogsPlace() {
    struct Rect {
      int x = 0, y = 0, w = 0, h = 0;
      bool operator==(const Rect&) const = default;
    };
    auto rectOf = [&](WindowId w) {
      Rect r;
      return x.ScreenRect(w, r.x, r.y, r.w, r.h) ? std::optional<Rect>(r) : std::nullopt;
    };
    auto describe = [](const std::optional<Rect>& r) {
      return r ? std::to_string(r->x) + "," + std::to_string(r->y) + " " + std::to_string(r->w) + "x" +
                     std::to_string(r->h)
               : std::string("none");
    };
    // The HTML log, opened by its key when the start-up left it closed.
    std::optional<WindowId> html = x.MappedWindowTitled(run.pid, "Chat Log");
    if (!html) {
      ASSERT_TRUE(x.FocusSteadily(*window, 15000, 150));
      x.PressKey("l", true);
      ASSERT_TRUE(WaitFor([&] { return (html = x.MappedWindowTitled(run.pid, "Chat Log")).has_value(); }, 20000))
          << "no HTML chat log came";
    }
    // Where it settled: the place the classic log is to take.
    std::optional<Rect> settled;
    WaitFor([&] {
      const auto was = settled;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      settled = rectOf(*html);
      return settled && settled == was;
    }, 10000);
    const auto place = rectOf(*html);
    ASSERT_TRUE(place);
    NoteShownWindows();
    const std::set<WindowId> before = known;
    const Item item {"Classic Windows > Chat Log", kView, 8, 1, Brings::kChange};
    Walk({item});
    if (HasFatalFailure()) return;
    std::optional<WindowId> classic;
    ASSERT_TRUE(WaitFor([&] {
      for (auto w : x.WindowsOf(run.pid))
        if (!before.count(w) && w != *html && x.IsMapped(w) && !x.IsPopup(w)) classic = w;
      return classic.has_value();
    }, 20000)) << "the classic chat log did not come; up:" << ShownTitles();
    EXPECT_EQ(x.Title(*classic), "Me");
    // The ring's window place lines, to tell a failure.
    auto placeLines = [&] {
      std::string lines;
      std::istringstream ring(Ring());
      for (std::string line; std::getline(ring, line);)
        if (line.find("[LOGPOS]") != std::string::npos) lines += line + "\n";
      return lines;
    };
    EXPECT_TRUE(WaitFor([&] { return rectOf(*classic) == place; }, 20000))
        << "the classic chat log is at " << describe(rectOf(*classic)) << ", the HTML log was at "
        << describe(place) << "\n" << placeLines();
    // What the room says now shows in it.
    std::optional<kc_test::XObserver::Image> shown;
    ASSERT_TRUE(WaitFor([&] { return (shown = x.Grab(*classic)).has_value(); }, 10000));
    server.Send(Message(T("talk"), std::string("a line for the classic log") + '\0', kVisitorId, false));
    EXPECT_TRUE(WaitFor([&] {
      auto now = x.Grab(*classic);
      return now && now->width == shown->width && now->height == shown->height &&
             now->Differences(*shown, 0, 0, now->width, now->height) > 20;
    }, 20000)) << "the room's talk did not show in the classic chat log";
    // Its view's own menu, raised by a person's right-click, takes the keys: Down and
    // Return choose Select All (Copy above it is off, nothing being selected), and the
    // lines show selected.
    kc_test::XPointer pointer;
    ASSERT_TRUE(pointer.Ok()) << "the display has no XTest";
    const auto viewMenu = [&](WindowId log) -> std::optional<WindowId> {
      int lx = 0, ly = 0, lw = 0, lh = 0;
      if (!x.ScreenRect(log, lx, ly, lw, lh)) return std::nullopt;
      return kc_app_test::RightClickMenu(x, pointer, log, lw / 2, lh / 2);
    };
    const auto unselected = x.Grab(*classic);
    ASSERT_TRUE(unselected);
    ASSERT_TRUE(viewMenu(*classic)) << "a right-click on the classic chat log opened no menu";
    pointer.TypeKey(0xff54);  // Down
    pointer.TypeKey(0xff0d);  // Return
    EXPECT_TRUE(WaitFor([&] { return !MenuUp(); }, 15000)) << "the classic chat log's menu took no key";
    EXPECT_TRUE(WaitFor([&] {
      auto now = x.Grab(*classic);
      return now && now->width == unselected->width && now->height == unselected->height &&
             now->Differences(*unselected, 0, 0, now->width, now->height) > 2000;
    }, 20000)) << "Select All from the classic chat log's menu selected nothing";
    ExpectNoFault("the classic chat log's menu, by its keys");
    // Moved once the program has put it back where wanted, then switched back: the HTML log
    // comes where the classic one now stands.
    ASSERT_TRUE(WaitFor([&] { return placeLines().find("settle classic") != std::string::npos; }, 20000))
        << placeLines();
    Rect moved = *place;
    moved.x += 40;
    moved.y += 30;
    ASSERT_TRUE(x.Move(*classic, moved.x, moved.y));
    ASSERT_TRUE(WaitFor([&] { return rectOf(*classic) == moved; }, 20000)) << describe(rectOf(*classic));
    // Switched back by a click on the menu's last item, "Use the new chat log".
    const auto menu = viewMenu(*classic);
    ASSERT_TRUE(menu) << "a right-click on the moved classic chat log opened no menu";
    std::optional<Rect> menuRect;
    ASSERT_TRUE(WaitFor([&] { return (menuRect = rectOf(*menu)) && menuRect->h > 40; }, 15000));
    ASSERT_TRUE(pointer.Click(*menu, menuRect->w / 2, menuRect->h - 16));
    ExpectNoFault("the classic chat log's menu, by a click");
    x.ParkPointer();
    std::optional<WindowId> back;
    EXPECT_TRUE(WaitFor([&] {
      back = x.MappedWindowTitled(run.pid, "Chat Log");
      return back && rectOf(*back) == moved;
    }, 20000)) << "the HTML chat log came back at " << (back ? describe(rectOf(*back)) : std::string("none"))
               << ", not at " << describe(moved) << "\n" << placeLines();
    EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*classic); }, 20000)) << "the classic chat log stayed up";
    NoteShownWindows();
  }

  int screenWidth = 0, screenHeight = 0;
  std::set<WindowId> known;
  std::set<std::string> ringSeen;
  size_t errSeen = 0;
};

TEST_F(ProgramMenuWalk, TheFileMenu) {
  if (!Started()) return;
  const std::string port = std::to_string(server.Port());
  Walk({
      {"New Connection...", kFile, 1},
      {"Auto-reconnect > Off", kFile, 3, 1, Brings::kChange},
      {"Auto-reconnect > 1 minute", kFile, 3, 2, Brings::kChange},
      {"Auto-reconnect > 2 minutes", kFile, 3, 3, Brings::kChange},
      {"Auto-reconnect > 5 minutes", kFile, 3, 4, Brings::kChange},
      {"Auto-reconnect > 3 tries", kFile, 3, 5, Brings::kChange},
      {"Auto-reconnect > 10 tries", kFile, 3, 7, Brings::kChange},
      {"Auto-reconnect > 5 tries", kFile, 3, 6, Brings::kChange},
      {"Next Tab", kFile, 6, 0, Brings::kChange},
      {"Previous Tab", kFile, 7, 0, Brings::kChange},
      // Each asks first; the question, cancelled, purges nothing.
      {"Cache Control > Purge Prop Cache", kFile, 8, 1},
      {"Cache Control > Purge Media Cache", kFile, 8, 2},
      {"Cache Control > Purge Web Cache", kFile, 8, 3, Brings::kChange},
      {"Cache Control > My Documents/KeldarChat", kFile, 8, 4, Brings::kAddress},
      {"Import Prop File > KeldarChat (Props.bundle)", kFile, 9, 1},
      {"Import Prop File > The Keldar (Keldar.prp)", kFile, 9, 2},
      {"Export > Current Avatar", kFile, 10, 1},
      {"Export > Current Prop Category", kFile, 10, 2},
      {"Save Avatar to Bag", kFile, 11, 0, Brings::kChange},
      {"Reload Cyborg", kFile, 12, 0, Brings::kChange},
      // A second tab: Close Tab comes in, above the tab items.
      {"New Tab", kFile, 2, 0, Brings::kChange},
      // The new tab has no address yet: Reconnect is offered, dials the empty address and
      // says that no server was found there.
      {"Reconnect, the tab never connected", kFile, 3, 0, Brings::kChange},
      {"Close Tab", kFile, 6, 0, Brings::kChange},
  });
  // A tab without a server's name archives nothing: its lines are read in the debug ring.
  EXPECT_TRUE(WaitFor([&] { return Ring().find("[ROOM] Connecting to: \n") != std::string::npos &&
                                   Ring().find("[ROOM] Server not found (Bad address?)") != std::string::npos; }, 20000))
      << "Reconnect on the tab that never connected said nothing";
  EXPECT_TRUE(WaitFor([&] { return ArchiveHolds(run.profile, "nothing to save to the bag"); }, 20000))
      << "Save Avatar to Bag said nothing";
  // Disconnect says goodbye; then Reconnect (in its place above) dials the server again.
  Walk({{"Disconnect", kFile, 4, 0, Brings::kChange}});
  EXPECT_TRUE(WaitFor([&] { return server.Received().find(kBye, 140) != std::string::npos; }, 20000))
      << "Disconnect sent no goodbye";
  (void)port;
  // Exit, the menu's last item, ends the program cleanly.
  Choose({"Exit", kFile, -1});
  ASSERT_TRUE(run.WaitForExit(20000)) << "Exit did not end the program";
  EXPECT_EQ(run.ExitCode(), 0);
}

// Edit and View. Edit > Undo takes back what was typed in the chat field: only the line
// typed after it reaches the server.
TEST_F(ProgramMenuWalk, TheEditAndViewMenus) {
  if (!Started()) return;
  ASSERT_TRUE(x.TypeText("hello"));
  Walk({{"Undo", kEdit, 1, 0, Brings::kChange}});
  ASSERT_TRUE(x.FocusSteadily(*window, 15000, 150));
  ASSERT_TRUE(x.TypeText("bye") && x.PressKey("Return"));
  std::vector<std::string> said;
  EXPECT_TRUE(WaitFor([&] {
    said.clear();
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == "xtlk") said.push_back(kc_test::ChatText(m, false));
    return !said.empty();
  }, 20000)) << "the typed line did not reach the server";
  EXPECT_EQ(said, std::vector<std::string> {"bye"}) << "Undo left the typed text in the field";

  // The menu's lower part counted from its bottom: the edit items above it come and go
  // with the field's text and selection.
  Walk({
      {"Sound Volume > 5", kEdit, -4, 6, Brings::kChange},
      {"Sound Volume > 10", kEdit, -4, 11, Brings::kChange},
      {"Mute / Unmute Sounds", kEdit, -3, 0, Brings::kTwice},
      {"Options", kEdit, -1},
      {"Toolbar", kView, 1, 0, Brings::kTwice},
      {"Customize Toolbar", kView, 2},
      // Pages of the Options window, each closed again (before the switches below change
      // which windows are up).
      {"Themes...", kView, 3},
      {"Change User Name", kView, 12},
      {"Fullscreen", kView, 4, 0, Brings::kTwice},
      {"Zoom > Larger", kView, 5, 1, Brings::kChange},
      {"Zoom > Smaller", kView, 5, 2, Brings::kChange},
      {"Zoom > Reset", kView, 5, 3, Brings::kChange},
      {"Snap to Room Size", kView, 6, 0, Brings::kChange},
      {"Chat Bar Style > Compact", kView, 7, 2, Brings::kChange},
      {"Chat Bar Style > Classic", kView, 7, 1, Brings::kChange},
      {"Chat Bar Style > Always at the Bottom", kView, 7, 3, Brings::kTwice},
  });
  ClassicChatLogTakesTheLogsPlace();
  if (HasFatalFailure()) return;
  Walk({
      // With their windows closed, each only switches the style the window opens in.
      {"Classic Windows > Live Directory", kView, 8, 2, Brings::kTwice},
      {"Classic Windows > Users & Rooms", kView, 8, 3, Brings::kTwice},
      {"Classic Windows > Prop Bag", kView, 8, 4, Brings::kTwice},
      {"Text Size > Bigger", kView, 9, 1, Brings::kChange},
      {"Text Size > Smaller", kView, 9, 2, Brings::kChange},
      {"Text Size > Normal", kView, 9, 3, Brings::kChange},
      {"Show Doors", kView, 10, 0, Brings::kTwice},
      {"Show Names", kView, 11, 0, Brings::kTwice},
  });
  // Text in the field, nothing selected: Undo, Paste and Select All are offered.
  ASSERT_TRUE(x.FocusSteadily(*window, 15000, 150));
  ASSERT_TRUE(x.TypeText("x"));
  Walk({{"Paste", kEdit, 2, 0, Brings::kChange}, {"Select All", kEdit, 3, 0, Brings::kChange}});
}

// Bookmarks while connected, then History > Home to a server that does not answer, after
// which Add to Bookmarks is no longer offered and no nameless bookmark is filed.
TEST_F(ProgramMenuWalk, TheBookmarksAndHistoryMenus) {
  if (!Started()) return;
  Walk({
      {"Add to Bookmarks", kBookmarks, 1, 0, Brings::kChange},
      {"Edit Bookmarks", kBookmarks, 2},
      {"Live Directory", kBookmarks, 3},
      {"Auto-update Bookmarks", kBookmarks, 4, 0, Brings::kTwice},
  });
  EXPECT_TRUE(WaitFor([&] { return ArchiveHolds(run.profile, "Testbed has been bookmarked."); }, 20000))
      << "Add to Bookmarks said nothing";
  Walk({{"Home", kHistory, 1, 0, Brings::kChange}});
  EXPECT_TRUE(WaitFor([&] { return server.PeerClosed(); }, 20000)) << "Home did not leave the server";
  // The first row is now Edit Bookmarks: its window comes.
  Walk({{"Edit Bookmarks, Add to Bookmarks being off", kBookmarks, 1}});
  std::istringstream lines(ReadText(run.profile / "data" / "KeldarChat" / "Keldar Bookmarks"));
  for (std::string line; std::getline(lines, line, '\r');)
    EXPECT_TRUE(line.empty() || line.find('\t') != 0) << "a bookmark without a name: " << line;
}

TEST_F(ProgramMenuWalk, TheToolsMenu) {
  if (!Started()) return;
  Walk({
      {"User List", kTools, 1},
      {"Room List", kTools, 2},
      {"Translate", kTools, 3},
      {"Log", kTools, 4, 0, Brings::kTwice},
      {"Hide title bar", kTools, 5, 0, Brings::kTwice},
      {"Draw", kTools, 6},
      {"Prop Bag", kTools, 7},
      {"Cyborg > Edit Cyborg", kTools, 8, 1},
      {"Cyborg > Syntax Colors", kTools, 8, 2, Brings::kTwice},
      {"Cyborg > Dark Mode", kTools, 8, 3, Brings::kTwice},
      {"Smiley Faces", kTools, 9},
      {"Sounds", kTools, 10},
      {"Avatar Macros", kTools, 11},
      {"Nick Decorations", kTools, 12},
      {"Decoration Bag", kTools, 13},
      {"Chat Log Archive", kTools, 14},
      {"Operator", kTools, 15, 0, Brings::kTwice},
  });
}

TEST_F(ProgramMenuWalk, TheHelpAndOperatorMenus) {
  if (!Started()) return;
  Walk({
      {"Documentation", kHelp, 2, 0, Brings::kAddress},
      {"Release Notes", kHelp, 3, 0, Brings::kAddress},
      // Its feed's host does not answer here: it says so.
      {"What's New...", kHelp, 4},
      {"Notify Me About New Betas", kHelp, 7, 0, Brings::kTwice},
      {"Host your keldar!", kHelp, 8, 0, Brings::kAddress},
      // No spot is selected: Door Info..., Door Layers and Rotate Door are grey and stepped over.
      {"Room Info", kOperator, 2},
      {"Layout Helper...", kOperator, 8},
      {"Authoring", kOperator, 5, 0, Brings::kTwice},
      {"Drag Images", kOperator, 6, 0, Brings::kTwice},
      {"Show Coords", kOperator, 7, 0, Brings::kTwice},
      // Each asks the server for a new room or spot, which brings new state: last.
      {"New Room", kOperator, 1, 0, Brings::kChange},
      {"New Door", kOperator, 3, 0, Brings::kChange},
      // The About box shows again after its close (a fault of its own): it goes last.
      {"About KeldarChat", kHelp, 1},
  });
  // The maker's site address, then each page's own path: documentation, release notes.
  std::istringstream handed(ReadText(Handed()));
  std::vector<std::string> pages;
  for (std::string line; std::getline(handed, line);)
    if (!line.empty()) pages.push_back(line);
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages[0], "https://www.keldarchat.example/wiki/");
  EXPECT_EQ(pages[1], "https://www.keldarchat.example/VersionCheck/LINUXreleasenotes.html");
}

// With Authoring and Drag Images both ticked, a spot's picture dragged across the room is
// moved for everybody: its new offset reaches the server, not only this screen.
TEST_F(ProgramMenuWalk, DragImagesWhileAuthoringSendsTheMovedPicture) {
  if (!Started()) return;
  auto door = fw::Picture::New(40, 40, 32);
  uint32_t* px = door->PixelsForOverwrite();
  std::fill(px, px + 40 * 40, 0xFFFF0000u);
  WriteText(run.profile / "data" / "KeldarChat" / "Media" / "Pictures" / "door.png",
            door->ToData(fw::Picture::FormatPNG).ToString());
  // The same room again, now with one spot whose picture stands at 60, 150.
  server.Send(RoomWithSpotPictures(1, "Lobby", "lobby.png", {"door.png"}) +
              Message(T("nprs"), Occupant(kOwnId, 650, 420, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  RoomPlace place;
  ASSERT_TRUE(place.Locate(pointer, *window, server)) << "a click on the room floor sent no position to the server";
  Walk({{"Authoring", kOperator, 5, 0, Brings::kChange}, {"Drag Images", kOperator, 6, 0, Brings::kChange}});
  ASSERT_FALSE(HasFatalFailure());
  const RoomPoint from = place.OnScreen(60, 150), to = place.OnScreen(100, 170);
  // The picture is drawn before it can be taken.
  auto redAt = [&](RoomPoint p) {
    const auto image = x.Grab(*window);
    if (!image || p.x < 0 || p.y < 0 || p.x >= image->width || p.y >= image->height) return false;
    const uint32_t at = image->At(p.x, p.y);
    return (at >> 16 & 0xFF) > 200 && (at >> 8 & 0xFF) < 60 && (at & 0xFF) < 60;
  };
  ASSERT_TRUE(WaitFor([&] { return redAt(from); }, 20000)) << "the spot's picture was not drawn";
  const size_t sent = server.ReceivedSize();
  x.MoveTo(*window, from.x, from.y);
  x.Button(true);
  for (int i = 1; i <= 10; ++i) x.MoveTo(*window, from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10);
  // The picture follows the pointer on this screen; the release then sends its place. A hand
  // held at the end still stirs the pointer: on a loaded machine the drag may take hold only
  // after the moves above were handled.
  int stir = 0;
  EXPECT_TRUE(WaitFor([&] {
    x.MoveTo(*window, to.x + (stir ^= 1), to.y);
    return redAt(to);
  }, 10000)) << "the picture did not follow the drag";
  x.Button(false);
  EXPECT_TRUE(WaitFor([&] { return server.Received().find("pLoc", sent) != std::string::npos; }, 20000))
      << "the moved picture's place did not reach the server";
  ExpectNoFault("the picture drag");
}

// A spot chosen for authoring is saved by the keys that move it, not by the menu's: opening
// the Operator menu from the keyboard and choosing Door Info... there sends no spot place.
TEST_F(ProgramMenuWalk, TheOperatorMenusKeysSaveNoSpot) {
  if (!Started()) return;
  server.Send(RoomWithSpotPictures(1, "Lobby", "lobby.png", {"door.png"}) +
              Message(T("nprs"), Occupant(kOwnId, 650, 420, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  RoomPlace place;
  ASSERT_TRUE(place.Locate(pointer, *window, server)) << "a click on the room floor sent no position to the server";
  Walk({{"Authoring", kOperator, 5, 0, Brings::kChange}});
  ASSERT_FALSE(HasFatalFailure());
  // The click that chooses the spot is released where it was pressed: nothing is saved.
  const RoomPoint spot = place.OnScreen(60, 150);
  ASSERT_TRUE(x.Click(*window, spot.x, spot.y));
  const size_t sent = server.ReceivedSize();
  Walk({{"Door Info...", kOperator, 5}});
  ASSERT_FALSE(HasFatalFailure());
  // What the keys sent has reached the server by the time an answer to a later line has.
  ASSERT_TRUE(x.FocusSteadily(*window, 15000, 150));
  EXPECT_EQ(server.Received().find("coLs", sent), std::string::npos) << "the menu's keys saved the spot";
}

}  // namespace
