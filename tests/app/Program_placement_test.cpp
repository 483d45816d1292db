// Where the running program's windows first open, on a desktop of two screens side by side
// with the main window on the second, off that screen's middle (one screen would hide
// every difference): in the middle of the screen that holds the main window, in the middle
// of the main screen, or over the main window, as each window's kind says, with or without
// a window manager; and a window destroyed from outside opens whole again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/Pref.h"
#include "platform/gui/Screen.h"
#include "tests/app/TestFiles.h"

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/app/ProgramOptions.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/ProgramServices.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"

namespace {
using kc_app_test::ProgramRun;
using kc_app_test::WaitFor;

struct Rect {
  int x { 0 }, y { 0 }, w { 0 }, h { 0 };
};

std::optional<Rect> rectOf(kc_test::XObserver& x, kc_test::XObserver::WindowId w) {
  Rect r;
  if (!x.ScreenRect(w, r.x, r.y, r.w, r.h)) return std::nullopt;
  return r;
}

// Starts the program and opens the preferences window from the toolbar's Options button.
bool startWithOptions(kc_test::XObserver& x, ProgramRun& run, std::optional<kc_test::XObserver::WindowId>& main,
                      std::optional<kc_test::XObserver::WindowId>& prefs) {
  if (!run.Start({}) || !run.WaitForStartUpEnd(30000)) return false;
  if (!WaitFor([&] { return (main = x.MappedWindowTitled(run.pid, "KeldarChat v5")).has_value(); }, 20000)) return false;
  return (prefs = kc_app_test::clickOptions(x, run, main)).has_value();
}

// The first screen is 0..480 wide, the second 480..1280, both 1024 high: the display is
// 1280 x 1024. The main window's saved place puts it on the second: top 90, left 500, 480
// high, 600 wide.
constexpr const char* kTwoScreens = "0,0,480,1024;480,0,800,1024";
constexpr int kFirstMiddle = 240, kSecondMiddle = 880, kMiddleDown = 512;

enum Bar { kFile, kEdit, kView, kHistory, kBookmarks, kTools, kOperator, kHelp };
enum class Where { SecondScreen, FirstScreen, OverMain };

struct Opening {
  const char* caption;
  int menu, down, sub;
  const char* title;
  Where where;
};

class ProgramTwoScreens : public kc_app_test::LoggedOnProgram {
protected:
  explicit ProgramTwoScreens(const std::string& name, bool op) : LoggedOnProgram(name) {
    run.extraEnv.push_back(std::string("KC_SCREENS=") + kTwoScreens);
    MapServices(kc_test::UnusedPort());
    if (op) {
      ownStatus = 0x2001;  // an operator, so that the Operator menu is there
      serverFlags = 64;
    }
    kc_app_test::WithProfilePrefs(run, [] {
      Pref::KelwinXY = {90, 500, 480, 600};
      Pref::LoadSavePrefs(false);
    });
  }

  // The maker's services lead to a loopback port where nothing listens; the what's-new feed
  // to the one given.
  void MapServices(int newsPort) { kdnsExtra = kc_app_test::MakersServicesAt(newsPort); }

  // The program is given two screens side by side (one would hide every difference), and
  // the main window stands where its saved place puts it, on the second.
  void ExpectMainOnTheSecondScreen() {
    const auto screens = fw::ScreensListed(kTwoScreens);
    ASSERT_EQ(screens.size(), 2u);
    ASSERT_NE(screens[0].Left, screens[1].Left);
    ASSERT_TRUE(kc_app_test::WaitFor([&] { return rectOf(x, *window).has_value(); }, 10000));
    main = *rectOf(x, *window);
    ASSERT_GE(main.x + main.w / 2, 480) << "the main window is not on the second screen: at " << main.x;
    ASSERT_NE(main.x + main.w / 2, kSecondMiddle) << "the main window stands in the second screen's middle";
  }

  // Chooses the item until the window of that title is up (a key typed while the program
  // is still busy can be lost).
  std::optional<kc_test::XObserver::WindowId> Choose(int menu, int down, int sub, const std::string& title) {
    std::optional<kc_test::XObserver::WindowId> shown;
    kc_app_test::WaitFor([&] {
      if (!kc_app_test::ChooseFromMenuBar(x, *window, menu, down, sub)) return false;
      return kc_app_test::WaitFor([&] { return (shown = x.MappedWindowTitled(run.pid, title)).has_value(); }, 8000);
    }, 40000);
    return shown;
  }

  // Chooses each item and checks where its window first stands, then closes it again.
  void Open(const Opening& o) {
    SCOPED_TRACE(o.caption);
    const auto shown = Choose(o.menu, o.down, o.sub, o.title);
    ASSERT_TRUE(shown) << "no window titled \"" << o.title << "\"";
    std::optional<Rect> r;
    auto placed = [&] {
      if (!(r = rectOf(x, *shown))) return false;
      const int cx = r->x + r->w / 2, cy = r->y + r->h / 2;
      switch (o.where) {
        case Where::SecondScreen: return std::abs(cx - kSecondMiddle) <= 2 && std::abs(cy - kMiddleDown) <= 2;
        case Where::FirstScreen: return std::abs(cx - kFirstMiddle) <= 2 && std::abs(cy - kMiddleDown) <= 2;
        case Where::OverMain:
          return std::abs(cx - (main.x + main.w / 2)) <= 2 && std::abs(r->y - (main.y + (main.h - r->h) / 3)) <= 2;
      }
      return false;
    };
    EXPECT_TRUE(kc_app_test::WaitFor(placed, 10000))
        << "\"" << o.title << "\" at " << (r ? r->x : -1) << "," << (r ? r->y : -1) << " " << (r ? r->w : -1) << "x"
        << (r ? r->h : -1) << ", the main window at " << main.x << "," << main.y << " " << main.w << "x" << main.h;
    if (x.FocusSteadily(*shown, 5000, 100)) x.PressKey("Escape");
    if (!kc_app_test::WaitFor([&] { return !x.IsMapped(*shown); }, 3000)) x.SendDelete(*shown);
    ASSERT_TRUE(kc_app_test::WaitFor([&] { return !x.IsMapped(*shown); }, 20000)) << "it did not close";
  }

  // Clicks the point of the owner until the window of that title is up, then expects it to
  // belong to the owner and stand over it.
  void ExpectClickOpensOver(kc_test::XObserver::WindowId owner, int px, int py, const std::string& title) {
    std::optional<kc_test::XObserver::WindowId> shown;
    ASSERT_TRUE(kc_app_test::WaitFor([&] {
      x.Click(owner, px, py);
      return kc_app_test::WaitFor([&] { return (shown = x.MappedWindowTitled(run.pid, title)).has_value(); }, 3000);
    }, 30000)) << "no window titled \"" << title << "\"";
    std::string why;
    EXPECT_TRUE(kc_app_test::WaitFor([&] { return kc_app_test::OwnedAndOver(x, *shown, owner, why); }, 10000))
        << title << " " << why;
    // The main window takes the windows no other one owns once a second: this one stays with
    // the window it was opened from across a few of those rounds.
    EXPECT_FALSE(kc_app_test::WaitFor([&] { return !kc_app_test::OwnedAndOver(x, *shown, owner, why); }, 3500))
        << title << " " << why;
  }

  // With the main window on the second screen, opens Options from the Edit menu, moves it
  // to left, top, as a person drags it, and clicks the sidebar row (rows are 28 pixels
  // high); gives the window and where its panes stand (top: how much lower than laid out,
  // wider: how much further right).
  struct Moved {
    kc_test::XObserver::WindowId id {};
    int top { 0 }, wider { 0 };
  };
  std::optional<Moved> OptionsMovedTo(int left, int top, int row) {
    if (!FocusMainWindow()) return std::nullopt;
    ExpectMainOnTheSecondScreen();
    if (HasFatalFailure()) return std::nullopt;
    const auto prefs = Choose(kEdit, -1, 0, "KeldarChat Options");
    if (!prefs) return std::nullopt;
    std::optional<Rect> o;
    if (!kc_app_test::WaitFor([&] { return (o = rectOf(x, *prefs)) && o->w >= 720; }, 10000)) return std::nullopt;
    if (!x.Move(*prefs, left, top)) return std::nullopt;
    if (!kc_app_test::WaitFor([&] { return (o = rectOf(x, *prefs)) && o->x == left && o->y == top; }, 10000))
      return std::nullopt;
    if (!x.Click(*prefs, 50, o->h - 638 + row * 28 + 14)) return std::nullopt;
    return Moved {*prefs, o->h - 638, o->w - 720};
  }

  Rect main;
};

class ProgramTwoScreensOperator : public ProgramTwoScreens {
protected:
  ProgramTwoScreensOperator() : ProgramTwoScreens("twoscreens-op", true) {}
};
class ProgramTwoScreensUser : public ProgramTwoScreens {
protected:
  ProgramTwoScreensUser() : ProgramTwoScreens("twoscreens-user", false) {}
};

// The maker's what's-new feed answers with news this version has not shown.
class ProgramTwoScreensNews : public ProgramTwoScreens {
protected:
  ProgramTwoScreensNews() : ProgramTwoScreens("twoscreens-news", false) { MapServices(feed.Port()); }
  kc_test::HttpTestServer feed {kc_app_test::UnseenNews};
};

TEST_F(ProgramTwoScreensOperator, EachWindowOpensWhereItsKindSays) {
  ASSERT_TRUE(FocusMainWindow());
  ExpectMainOnTheSecondScreen();
  const Opening openings[] = {
      {"New Connection...", kFile, 1, 0, "New Connection", Where::SecondScreen},
      {"Options", kEdit, -1, 0, "KeldarChat Options", Where::SecondScreen},
      {"Customize Toolbar", kView, 2, 0, "Customize Toolbar", Where::SecondScreen},
      {"Edit Bookmarks", kBookmarks, 2, 0, "Edit Bookmarks", Where::SecondScreen},
      {"Live Directory", kBookmarks, 3, 0, "Live Directory", Where::SecondScreen},
      {"User List", kTools, 1, 0, "Users & Rooms", Where::SecondScreen},
      {"Cyborg > Edit Cyborg", kTools, 8, 1, "Cyborg.txt", Where::SecondScreen},
      {"Draw", kTools, 6, 0, "Draw", Where::SecondScreen},
      {"Smiley Faces", kTools, 9, 0, "Smiley Faces", Where::SecondScreen},
      {"Sounds", kTools, 10, 0, "Sounds", Where::SecondScreen},
      {"Avatar Macros", kTools, 11, 0, "Avatar Macros", Where::OverMain},
      {"Decoration Bag", kTools, 13, 0, "Decorations", Where::SecondScreen},
      {"Nick Decorations", kTools, 12, 0, "Decorations", Where::SecondScreen},
      {"Chat Log Archive", kTools, 14, 0, "Chat Log Archive", Where::SecondScreen},
      {"Room Info", kOperator, 2, 0, "Author", Where::SecondScreen},
      {"About KeldarChat", kHelp, 1, 0, "About KeldarChat", Where::SecondScreen},
      {"Report a Bug", kHelp, 5, 0, "Report a Bug", Where::SecondScreen},
  };
  for (const Opening& o : openings) Open(o);
  run.Kill();
}

// What's New, brought up by the start-up check, opens in the middle of the screen that holds
// the main window.
TEST_F(ProgramTwoScreensNews, WhatsNewOpensInTheMiddleOfTheMainWindowsScreen) {
  ExpectMainOnTheSecondScreen();
  std::optional<kc_test::XObserver::WindowId> news;
  ASSERT_TRUE(WaitFor([&] { return (news = x.MappedWindowTitled(run.pid, "What's New...")).has_value(); }, 30000))
      << "no what's-new window; feed requests: " << feed.Requests().size();
  std::optional<Rect> r;
  EXPECT_TRUE(WaitFor([&] {
    if (!(r = rectOf(x, *news))) return false;
    return std::abs(r->x + r->w / 2 - kSecondMiddle) <= 2 && std::abs(r->y + r->h / 2 - kMiddleDown) <= 2;
  }, 10000)) << "at " << (r ? r->x : -1) << "," << (r ? r->y : -1) << " " << (r ? r->w : -1) << "x" << (r ? r->h : -1);
  run.Kill();
}

// Tools > Operator, for a user who is none, asks for the password in the middle of the main
// screen.
TEST_F(ProgramTwoScreensUser, TheOperatorPasswordOpensOnTheMainScreen) {
  ASSERT_TRUE(FocusMainWindow());
  ExpectMainOnTheSecondScreen();
  Open({"Operator", kTools, 15, 0, "Operator", Where::FirstScreen});
  run.Kill();
}

// The animation cache manager opens over Options, from whose Performance pane it is opened,
// wherever Options stands.
TEST_F(ProgramTwoScreensUser, TheAnimationCacheManagerOpensOverOptions) {
  // Moved off the screen's middle; the Performance row, the tenth. Manage... stands at
  // 420, 540 of the pane, which stands at 155, 12.
  const auto prefs = OptionsMovedTo(500, 40, 9);
  ASSERT_TRUE(prefs);
  ExpectClickOpensOver(prefs->id, 155 + prefs->wider + 420 + 60, prefs->top + 12 + 540 + 11, "Animation Cache Manager");
  run.Kill();
}

// The saved operator passwords open in the middle of the screen that holds Options, from
// whose Passwords pane they are opened, not of the main window's.
TEST_F(ProgramTwoScreensUser, TheOperatorPasswordsOpenOnTheScreenOfOptions) {
  // Dragged onto the first screen; the Passwords row, the eleventh. Operator Passwords
  // stands at 175, 80, 240 x 24.
  const auto prefs = OptionsMovedTo(0, 40, 10);
  ASSERT_TRUE(prefs);
  std::optional<kc_test::XObserver::WindowId> shown;
  ASSERT_TRUE(kc_app_test::WaitFor([&] {
    x.Click(prefs->id, 175 + prefs->wider + 120, prefs->top + 80 + 12);
    return kc_app_test::WaitFor([&] { return (shown = x.MappedWindowTitled(run.pid, "Operator Passwords")).has_value(); }, 3000);
  }, 30000)) << "no window titled \"Operator Passwords\"";
  std::optional<Rect> r;
  EXPECT_TRUE(kc_app_test::WaitFor([&] {
    return (r = rectOf(x, *shown)) && std::abs(r->x + r->w / 2 - kFirstMiddle) <= 2 &&
           std::abs(r->y + r->h / 2 - kMiddleDown) <= 2;
  }, 10000)) << "at " << (r ? r->x : -1) << "," << (r ? r->y : -1) << " " << (r ? r->w : -1) << "x" << (r ? r->h : -1);
  run.Kill();
}

// A file chooser opens over the window that asks for it: the decoration picker's Import...
TEST_F(ProgramTwoScreensUser, AFileChooserOpensOverTheWindowThatAsks) {
  ASSERT_TRUE(FocusMainWindow());
  ExpectMainOnTheSecondScreen();
  const auto picker = Choose(kTools, 13, 0, "Decorations");
  ASSERT_TRUE(picker);
  std::optional<Rect> p;
  ASSERT_TRUE(kc_app_test::WaitFor([&] { return (p = rectOf(x, *picker)) && std::abs(p->x + p->w / 2 - kSecondMiddle) <= 2; }, 10000));
  // Import... stands 64 rows above the bottom, 8 from the left, 72 x 22.
  ExpectClickOpensOver(*picker, 8 + 36, p->h - 64 + 11, "Select decoration image (PNG, WebP, GIF, JPG, MP4, etc)");
  run.Kill();
}

// A window the desktop destroys (a window manager's forced close) is forgotten cleanly: no
// toolkit warning, and the same item opens it whole again.
TEST(ProgramPlacement, AWindowDestroyedFromOutsideOpensWholeAgain) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  x.ParkPointer();
  ProgramRun run {"destroyed"};
  run.stderrFile = run.profile / "stderr.txt";
  std::optional<kc_test::XObserver::WindowId> main, prefs;
  ASSERT_TRUE(startWithOptions(x, run, main, prefs));
  std::optional<kc_test::XObserver::Image> shot;
  ASSERT_TRUE(WaitFor([&] { return (shot = x.Grab(*prefs)) && shot->width >= 720; }, 10000));
  const int width = shot->width, height = shot->height;
  const std::string before = kc_app_test::ReadText(run.stderrFile);

  ASSERT_TRUE(x.Destroy(*prefs));
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "KeldarChat Options").has_value(); }, 10000));
  ASSERT_FALSE(run.WaitForExit(0)) << "the program ended:\n" << kc_app_test::ReadText(run.stderrFile).substr(before.size());
  auto again = kc_app_test::clickOptions(x, run, main);
  ASSERT_TRUE(again) << "the item did not open the window again";
  EXPECT_TRUE(WaitFor([&] { return (shot = x.Grab(*again)) && shot->width == width && shot->height == height; }, 10000))
      << "reopened at " << (shot ? shot->width : -1) << "x" << (shot ? shot->height : -1) << ", first at " << width
      << "x" << height;
  // The program still answers, and said nothing of the lost window.
  ASSERT_TRUE(WaitFor([&] { return x.MappedWindowTitled(run.pid, "KeldarChat v5").has_value(); }, 10000));
  const std::string said = kc_app_test::ReadText(run.stderrFile).substr(before.size());
  for (const char* level : {"WARNING", "CRITICAL"})
    EXPECT_EQ(said.find(level), std::string::npos) << said;
  run.Kill();
}

}  // namespace
