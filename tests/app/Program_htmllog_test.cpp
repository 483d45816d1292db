// The real program writes the HTML chat log's page, at start-up, into a folder of its
// user alone, and the window's viewer loads it; the page's own keys come before the main
// menu bar's.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/files/SpecialFolder.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/ProgramOptions.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XPointer.h"

namespace kc_app_test {
namespace {

// The rows of underscores the log's lines show, below its tab bar and left of its scroll
// bar: text ink is the page's dark grey, not its light boxes nor the black of the display
// beyond the screen's edge.
int UnderscoreRows(const kc_test::XObserver::Image& img) {
  const auto ink = [](uint32_t px) {
    return px != 0 && (px >> 16 & 0xFF) < 200 && (px >> 8 & 0xFF) < 200 && (px & 0xFF) < 200;
  };
  return HorizontalBars(img, {0, 40, img.width - 30, img.height - 10}, ink, 60);
}

}  // namespace
}  // namespace kc_app_test

namespace {

using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
namespace fs = std::filesystem;

TEST(ProgramHtmlLog, TheStartUpWritesThePageIntoAPrivateFolder) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  ProgramRun run("program-htmllog");
  ASSERT_TRUE(run.Start({}));
  // The started program gets no XDG_RUNTIME_DIR: its page goes to the temporary folder,
  // in a file of that run's own.
  const fs::path page =
      fs::path(fw::SpecialFolder::Temporary().NativePath()) / ("keldarchat-htmllog-" + std::to_string(::getuid())) /
      ("chatlog-" + std::to_string(run.pid) + ".html");
  std::string text;
  const bool written = WaitFor(
      [&] {
        text = ReadText(page);
        return text.find("</html>") != std::string::npos;
      },
      20000);
  struct stat dir {}, file {};
  const int dirRc = ::lstat(page.parent_path().c_str(), &dir), fileRc = ::lstat(page.c_str(), &file);
  kill(run.pid, SIGTERM);
  if (!run.WaitForExit(5000)) run.Kill();
  ASSERT_TRUE(written);
  ASSERT_EQ(dirRc, 0);
  EXPECT_TRUE(S_ISDIR(dir.st_mode));
  EXPECT_EQ(dir.st_mode & 0777, 0700u);
  ASSERT_EQ(fileRc, 0);
  EXPECT_TRUE(S_ISREG(file.st_mode));
  EXPECT_EQ(file.st_mode & 077, 0u);
  EXPECT_NE(text.find("window.appendMsg"), std::string::npos);
  EXPECT_NE(text.find("keldarchat-log.invalid"), std::string::npos);
}

// A room script's status line of sixteen lines (each a row of underscores) shows whole in
// the HTML log: only chat lines stop after twelve.
TEST(ProgramHtmlLog, AScriptsLongStatusLineShowsWhole) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  constexpr int kLines = 16, kOwnId = 12, kVisitorId = 31;
  std::string listing;
  for (int i = 0; i < kLines; ++i) {
    if (i > 0) listing += "\\x0A";
    listing += std::string(20, '_');
  }
  kc_test::ScriptedServer server;
  ProgramRun run("program-htmllog-listing");
  ASSERT_TRUE(kc_app_test::StartInGarden(
      server, run, kOwnId,
      kc_app_test::GardenWithSpot("Gate", "ON INCHAT { { \"" + listing + "\" LOGMSG } CHATSTR \"list\" == IF }") +
          kc_test::Message(kc_test::T("nprs"), kc_app_test::Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId,
                           false) +
          kc_test::Message(kc_test::T("nprs"), kc_app_test::Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  std::optional<kc_test::XObserver::WindowId> log;
  ASSERT_TRUE(WaitFor([&] { return (log = x.MappedWindowTitled(run.pid, "Chat Log")).has_value(); }, 20000))
      << "the start-up showed no Chat Log window";
  server.Send(kc_test::Message(kc_test::T("talk"), std::string("list") + '\0', kVisitorId, false));
  int bars = -1;
  const bool whole = WaitFor([&] {
    const auto img = x.Grab(*log);
    if (!img) return false;
    bars = kc_app_test::UnderscoreRows(*img);
    return bars == kLines;
  }, 30000);
  EXPECT_TRUE(whole) << "the log shows " << bars << " of the listing's " << kLines << " lines";
  run.Kill();
}

}  // namespace

namespace kc_app_test {
namespace {

class ProgramHtmlLogWindow : public LoggedOnProgram {
protected:
  ProgramHtmlLogWindow() : LoggedOnProgram("program-htmllog-window") {}
  // Ctrl+F, Ctrl+Shift+F and Ctrl+F again in the log's page, and Ctrl+L after them.
  void PressFindKeysInThePage();
  // Pixels of one colour in these rows of the log.
  int Count(kc_test::XObserver::WindowId log, uint32_t colour, int top, int bottom) {
    auto img = x.Grab(log);
    int n = 0;
    for (int y = top; img && y < std::min(bottom, img->height); ++y)
      for (int px = 0; px < img->width; ++px) n += img->At(px, y) == colour;
    return n;
  }
  // Once the page shows the room's lines left of its menu button, under its general tab's
  // blue underline: the window shows before its page, and what a grab finds there until
  // it paints is not the page.
  bool ShowsLines(kc_test::XObserver::WindowId log) {
    return WaitFor([&] {
      auto img = x.Grab(log);
      return img && !img->Uniform(0, 40, img->width - 200, 100) && Count(log, 0x0066CC, 0, 36) > 40;
    }, 20000);
  }
  // The focused find input's border, which the bar shows under the tab bar.
  bool FindInputFocused(kc_test::XObserver::WindowId log) { return Count(log, 0x0066CC, 36, 80) > 40; }
  // The windows the main menu bar's find keys open, as the page's would have been given to them.
  std::string MenuWindows() {
    std::string shown;
    for (const char* title : {"Users & Rooms", "Smiley Faces"})
      if (x.MappedWindowTitled(run.pid, title)) shown += std::string(" ") + title;
    return shown;
  }
};

// Ctrl+F, Ctrl+Shift+F and Meta+F (the Super key) in the log's page open its find bar, with the keyboard in its
// input, and not the User List and Smiley Faces of the main menu bar's same keys; Ctrl+F in
// the open bar selects the query, so the text typed next replaces it and is found. Ctrl+L, a
// key of the bar the page leaves, still closes the log.
void ProgramHtmlLogWindow::PressFindKeysInThePage() {
  std::optional<kc_test::XObserver::WindowId> log;
  ASSERT_TRUE(WaitFor([&] { return (log = x.MappedWindowTitled(run.pid, "Chat Log")).has_value(); }, 20000));
  server.Send(Message(T("talk"), std::string("hello there") + '\0', kVisitorId, false));
  ASSERT_TRUE(ShowsLines(*log)) << "the page shows no lines";
  const auto inputFocused = [&] { return FindInputFocused(*log); };
  // The current match's mark.
  const auto matchShown = [&] { return Count(*log, 0xFFA726, 80, 10000) > 20; };
  // Where the program put the log once it is done placing it: a click given while it still
  // moves lands beside the page.
  ASSERT_TRUE(Settled(*log)) << "the log did not hold still";
  ASSERT_TRUE(x.FocusSteadily(*log));
  ASSERT_TRUE(x.Click(*log, 200, 200));  // the keys go to the page
  kc_test::XPointer keys;
  ASSERT_TRUE(keys.Ok());
  const struct {
    const char* what;
    bool control, shift, meta;
  } opens[] = {{"Ctrl+F", true, false, false}, {"Ctrl+Shift+F", true, true, false}, {"Meta+F", false, false, true}};
  for (const auto& o : opens) {
    SCOPED_TRACE(o.what);
    ASSERT_TRUE(x.FocusSteadily(*log));
    if (o.meta) keys.TypeChord({0xffeb, 0x66});  // Super_L, the program's Meta, with F
    else ASSERT_TRUE(x.PressKey("f", o.control, o.shift));
    EXPECT_TRUE(WaitFor(inputFocused, 20000)) << "the find bar did not open with the keyboard in its input";
    EXPECT_EQ(MenuWindows(), "");
    ASSERT_TRUE(x.PressKey("Escape"));  // closes the bar from its input
    EXPECT_TRUE(WaitFor([&] { return !inputFocused(); }, 20000)) << "Escape left the find bar open";
  }
  // A query found nowhere, then Ctrl+F from the input and a word of the line: only a
  // selected query gives way to it.
  ASSERT_TRUE(x.PressKey("f", true));
  ASSERT_TRUE(WaitFor(inputFocused, 20000));
  ASSERT_TRUE(x.TypeText("zz"));
  ASSERT_TRUE(x.PressKey("f", true));
  ASSERT_TRUE(x.TypeText("hello"));
  EXPECT_TRUE(WaitFor(matchShown, 20000)) << "the query typed after Ctrl+F was not what the bar searched";
  EXPECT_EQ(MenuWindows(), "");
  ASSERT_TRUE(x.PressKey("l", true));
  EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*log); }, 15000)) << "the menu bar's Ctrl+L did not close the log";
  EXPECT_EQ(MenuWindows(), "");
}

TEST_F(ProgramHtmlLogWindow, TheFindKeysInTheLogPageOpenItsFindBarAndNoMenuWindow) {
  PressFindKeysInThePage();
  CloseAndExpectCleanEnd();
}

// The log given the keyboard from outside, with no click in it: the page, shown after its
// window, has the window's keys, so Ctrl+F opens its find bar and not the User List.
TEST_F(ProgramHtmlLogWindow, ThePageHasItsWindowsKeysWithoutAClick) {
  WaitForStartUpToSettle();
  std::optional<kc_test::XObserver::WindowId> log;
  ASSERT_TRUE(WaitFor([&] { return (log = x.MappedWindowTitled(run.pid, "Chat Log")).has_value(); }, 20000));
  ASSERT_TRUE(ShowsLines(*log)) << "the page shows no lines";
  ASSERT_TRUE(x.FocusSteadily(*log));
  ASSERT_TRUE(x.PressKey("f", true));
  EXPECT_TRUE(WaitFor([&] { return FindInputFocused(*log); }, 20000)) << "the find bar did not open";
  EXPECT_EQ(MenuWindows(), "");
  CloseAndExpectCleanEnd();
}

// The start-up opens the chat log window (its menu item starts checked); the View menu's
// Chat Log key closes it and opens it again, and the room's talk shows in its page.
TEST_F(ProgramHtmlLogWindow, TheChatLogKeyClosesAndReopensTheWindowWithTheRoomsTalk) {
  std::optional<kc_test::XObserver::WindowId> log;
  ASSERT_TRUE(WaitFor([&] { return (log = x.MappedWindowTitled(run.pid, "Chat Log")).has_value(); }, 20000))
      << "the start-up showed no Chat Log window";
  server.Send(Message(T("talk"), std::string("hello <b>there</b> https://a.example/") + '\0', kVisitorId, false));
  ASSERT_TRUE(FocusMainWindow()) << "the main window did not keep the keyboard focus";
  ASSERT_TRUE(x.PressKey("l", true));
  EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*log); }, 15000)) << "the key left the window open";
  // Closed by the user, it stays closed when talk comes in.
  server.Send(Message(T("talk"), std::string("still there?") + '\0', kVisitorId, false));
  EXPECT_FALSE(WaitFor([&] { return x.IsMapped(*log); }, 1500)) << "a line reopened the window the user closed";
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.PressKey("l", true));
  ASSERT_TRUE(WaitFor([&] { return (log = x.MappedWindowTitled(run.pid, "Chat Log")).has_value(); }, 15000))
      << "the second key did not bring the window back";
  // The page paints: the window is no longer one colour.
  bool painted = false;
  WaitFor(
      [&] {
        auto img = x.Grab(*log);
        painted = img && !img->Uniform(0, 30, img->width, std::max(1, img->height - 30));
        return painted;
      },
      15000);
  EXPECT_TRUE(painted) << "the chat log window shows nothing";
  // A picture of the settled window for a person to look at, when asked for one.
  if (const char* shots = std::getenv("KC_TEST_SHOTS")) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    if (auto img = x.Grab(*log)) img->WritePPM((fs::path(shots) / "htmllog.ppm").string());
    // The find bar, opened by its button, over the whisper tab's view.
    x.Focus(*log);
    x.Click(*log, 52, 12);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (auto img = x.Grab(*log)) x.Click(*log, img->width - 48, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    if (auto img = x.Grab(*log)) img->WritePPM((fs::path(shots) / "htmllog-find.ppm").string());
  }
  CloseAndExpectCleanEnd();
}

// The window opens beside the main window, not under it, so that a person's clicks reach
// its page: the options button opens the menu, and the menu's last item clears the log.
TEST_F(ProgramHtmlLogWindow, APersonsClickOpensTheOptionsMenuAndItsItemsWork) {
  std::optional<kc_test::XObserver::WindowId> log;
  ASSERT_TRUE(WaitFor([&] { return (log = x.MappedWindowTitled(run.pid, "Chat Log")).has_value(); }, 20000));
  // The page itself, under its general tab: until the window first paints, a grab finds
  // what lay beneath it on the screen, and then the window's bare background.
  ASSERT_TRUE(ShowsLines(*log)) << "the page shows no lines";
  std::optional<kc_test::XObserver::Image> before = x.Grab(*log);
  ASSERT_TRUE(before);
  // The page done painting its lines and tabs: the picture the menu is told apart from.
  before = SteadyImage(x, *log, {0, 0, before->width, before->height});
  if (!before) before = x.Grab(*log);
  ASSERT_TRUE(before);
  auto showsLines = [](const kc_test::XObserver::Image& img) { return !img.Uniform(0, 40, img.width - 200, 100); };
  const int w = before->width;
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "the display has no XTest";
  // The menu: a white box (the page is off-white) below the button at the window's right
  // edge, as tall as its items; its right margin holds no text.
  int menuBottom = -1;
  const auto menuShows = [&] {
    auto now = x.Grab(*log);
    if (!now) return false;
    menuBottom = -1;
    for (int y = 30; y < now->height; ++y)
      if (now->At(w - 6, y) == 0xFFFFFF && before->At(w - 6, y) != 0xFFFFFF) menuBottom = y;
    // ... and nothing else changed: the tab bar left of it stands as it was.
    return menuBottom > 150 && now->Differences(*before, 0, 0, w - 200, 26) == 0;
  };
  // The button toggles the menu, so its click is not given twice: a page still busy with
  // its replay on a loaded machine takes its time with it, up to many seconds.
  ASSERT_TRUE(pointer.Click(*log, w - 14, 12));
  const bool opened = WaitFor(menuShows, 30000);
  ASSERT_TRUE(opened) << "the click opened no menu (changed rows end at " << menuBottom << ")";
  // The menu at its full height, where its last item lies: a slow run may catch it while
  // it still grows.
  int settledBottom = -1;
  WaitFor([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int was = settledBottom;
    if (!menuShows()) return false;
    settledBottom = menuBottom;
    return settledBottom == was;
  }, 10000);
  ASSERT_GT(settledBottom, 150) << "the menu went away by itself";
  const auto cleared = [&] {
    auto now = x.Grab(*log);
    return now && !showsLines(*now) && now->Uniform(w - 170, 60, 100, settledBottom - 60);
  };
  ASSERT_TRUE(pointer.Click(*log, w - 120, settledBottom - 16));
  bool done = WaitFor(cleared, 15000);
  // A click the menu did not take leaves it standing as it was: it is given again.
  if (!done && menuShows() && menuBottom == settledBottom) {
    ASSERT_TRUE(pointer.Click(*log, w - 120, settledBottom - 16));
    done = WaitFor(cleared, 15000);
  }
  EXPECT_TRUE(done) << "the menu's Clear log left the lines or the menu standing";

  CloseAndExpectCleanEnd();
}

// Ctrl+Tab and Ctrl+Shift+Tab in the log's page ask the main window for the next and the
// previous tab; each request is noted, and with one tab nothing else changes.
TEST_F(ProgramHtmlLogWindow, TheTabKeysInTheLogPageAreNotedAndChangeNothingWithOneTab) {
  std::optional<kc_test::XObserver::WindowId> log;
  ASSERT_TRUE(WaitFor([&] { return (log = x.MappedWindowTitled(run.pid, "Chat Log")).has_value(); }, 20000));
  server.Send(Message(T("talk"), std::string("hello") + '\0', kVisitorId, false));
  ASSERT_TRUE(ShowsLines(*log)) << "the page shows no lines";
  const auto ring = [&] { return ReadText(run.SessionLog().parent_path() / "crashring.log"); };
  const struct {
    bool shift;
    const char* line;
  } cases[] = {{false, "[HTMLLOG] next-tab from the log page"}, {true, "[HTMLLOG] prev-tab from the log page"}};
  // Where the program put the log once it is done placing it: a click given while it still
  // moves lands beside the page.
  ASSERT_TRUE(Settled(*log)) << "the log did not hold still";
  ASSERT_TRUE(x.FocusSteadily(*log));
  ASSERT_TRUE(x.Click(*log, 200, 200));  // the keys go to the page
  for (const auto& c : cases) {
    ASSERT_TRUE(x.FocusSteadily(*log));
    ASSERT_TRUE(x.PressKey("Tab", true, c.shift));
    EXPECT_TRUE(WaitFor([&] { return ring().find(c.line) != std::string::npos; }, 20000)) << c.line;
  }
  EXPECT_TRUE(x.MappedWindowTitleStarting(run.pid, "Testbed - Lobby").has_value()) << "the one tab stays";
  CloseAndExpectCleanEnd();
}

// The window's close box hides it and says so in the crash ring, as the first script handed
// to its page said once that the nesting count was live.
TEST_F(ProgramHtmlLogWindow, TheCloseBoxHidesTheWindowAndTellsIt) {
  std::optional<kc_test::XObserver::WindowId> log;
  ASSERT_TRUE(WaitFor([&] { return (log = x.MappedWindowTitled(run.pid, "Chat Log")).has_value(); }, 20000));
  server.Send(Message(T("talk"), std::string("hello") + '\0', kVisitorId, false));
  ASSERT_TRUE(x.SendDelete(*log));
  EXPECT_TRUE(WaitFor([&] { return !x.IsMapped(*log); }, 15000)) << "the close box left the window open";
  const auto ring = [&] { return ReadText(run.SessionLog().parent_path() / "crashring.log"); };
  const std::string hidden = "[HTMLLOG] CancelClose -> hidden, return true (cancel destroy)";
  ASSERT_TRUE(WaitFor([&] { return ring().find(hidden) != std::string::npos; }, 20000)) << ring();
  const std::string text = ring();
  EXPECT_NE(text.find("[HTMLLOG] CancelClose appQuitting=False priorVisible=True\n"), std::string::npos) << text;
  const std::string live = "[HTMLLOG] ExecJS live -- re-entry counter armed, reports from depth 2\n";
  const size_t first = text.find(live);
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find(live, first + 1), std::string::npos) << "told more than once";
  CloseAndExpectCleanEnd();
}

// Under a window manager, the log moved aside and Options opened over its left part: the
// Log pane's text size, changed and taken with Return, redraws the whole log, the part that
// Options did not cover too, and the log, at its end before, goes on following.
class ProgramHtmlLogManaged : public ProgramHtmlLogWindow {
protected:
  void SetUp() override {
    ASSERT_EQ(wm.Failure(), "");
    ProgramHtmlLogWindow::SetUp();
  }
  kc_test::WindowManagerRun wm;
};

TEST_F(ProgramHtmlLogManaged, TheFindKeysInTheLogPageOpenItsFindBarAndNoMenuWindow) {
  PressFindKeysInThePage();
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramHtmlLogManaged, ANewTextSizeRedrawsTheWholeLogBesideTheOptionsWindowAndItFollowsOn) {
  std::optional<kc_test::XObserver::WindowId> log;
  ASSERT_TRUE(WaitFor([&] { return (log = x.MappedWindowTitled(run.pid, "Chat Log")).has_value(); }, 20000));
  for (int i = 0; i < 12; ++i)
    server.Send(Message(T("talk"), "line " + std::to_string(i) + " of the talk in the room" + '\0', kVisitorId, false));
  // Options first: the log, kept above the main window, moved first could lie over the
  // toolbar's Options button wherever the window manager put the main window.
  auto prefs = clickOptions(x, run, window);
  ASSERT_TRUE(prefs) << "Options did not open";
  ASSERT_TRUE(x.Move(*log, 900, 220) && x.Resize(*log, 360, 500));
  int px = 0, py = 0, pw = 0, ph = 0;
  ASSERT_TRUE(x.ScreenRect(*prefs, px, py, pw, ph));
  ASSERT_TRUE(x.Move(*prefs, 900 + 134 - pw, 150));
  const Box inSight {150, 40, 350, 480};
  std::optional<kc_test::XObserver::Image> before;
  int lx = 0, ly = 0, lw = 0, lh = 0, ox = 0, oy = 0, ow = 0, oh = 0;
  ASSERT_TRUE(WaitFor([&] {
    if (!x.ScreenRect(*log, lx, ly, lw, lh) || !x.ScreenRect(*prefs, ox, oy, ow, oh)) return false;
    // On a loaded machine the program may still place either window as it settles: the
    // places are asked again until both hold.
    if (lw < 350 || ox + ow <= lx + 100 || ox + ow >= lx + 150) {
      if (x.Move(*log, 900, 220) && x.Resize(*log, 360, 500)) x.Move(*prefs, 900 + 134 - ow, 150);
      return false;
    }
    before = SteadyImage(x, *log, inSight);
    return before && !before->Uniform(inSight.left, inSight.top, inSight.right - inSight.left, inSight.bottom - inSight.top);
    // Each look waits up to 15 s for the log to stop painting: a loaded machine needs several.
  }, 60000)) << "the log was not placed beside the Options window with its lines: the log at " << lx << "," << ly
              << " " << lw << " x " << lh << ", Options at " << ox << "," << oy << " " << ow << " x " << oh
              << (before ? ", the log's lines steady" : ", the log's lines not steady");
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok());
  // The Log pane: its row in the pane list takes the selection's colour.
  const auto first = x.Grab(*prefs);
  ASSERT_TRUE(first);
  const uint32_t selected = first->At(150, 14);
  ASSERT_TRUE(WaitFor([&] {
    x.ParkPointer();
    pointer.Click(*prefs, 60, 98);
    return WaitFor([&] { auto now = x.Grab(*prefs); return now && now->At(150, 98) == selected; }, 3000);
  }, 20000)) << "the Log pane was not chosen";
  // The size popup's list: 20, below 13 by seven rows of 22 pixels. Return then takes it and
  // closes Options.
  ASSERT_TRUE(pointer.Click(*prefs, 590, 59));
  const uint32_t pane = first->At(600, 342);
  const auto listShown = [&] { auto now = x.Grab(*prefs); return now && now->At(600, 342) != pane; };
  ASSERT_TRUE(WaitFor(listShown, 15000)) << "the size list did not open";
  ASSERT_TRUE(pointer.Click(*prefs, 600, 342));
  ASSERT_TRUE(WaitFor([&] { return !listShown(); }, 15000)) << "the size list stayed open";
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*prefs); }, 15000)) << "Return left Options open";
  const bool redrawn = WaitFor([&] {
    auto now = x.Grab(*log);
    return now && now->Differences(*before, inSight.left, inSight.top, inSight.right - inSight.left,
                                   inSight.bottom - inSight.top) > 200;
  }, 15000);
  EXPECT_TRUE(redrawn) << "the part of the log Options did not cover kept its small text";
  // At its end before the new size, the log is at its end after it and follows the next line.
  server.Send(Message(T("talk"), std::string(20, '_') + '\0', kVisitorId, false));
  EXPECT_TRUE(WaitFor([&] {
    auto now = x.Grab(*log);
    return now && UnderscoreRows(*now) > 0;
  }, 15000)) << "the log stopped following its newest line";
  CloseAndExpectCleanEnd();
}

}  // namespace
}  // namespace kc_app_test
