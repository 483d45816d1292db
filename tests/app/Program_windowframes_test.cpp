// The title-bar boxes the running program's windows ask of the window manager: each window
// opened as a person opens it (from the menu bar, a chat bar button, a button of Options or
// a line typed in the chat field), its frame read from its Motif hints, as a window manager
// reads them, and closed again by its close box.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramServices.h"
#include "tests/support/XFrameHints.h"

namespace {

using kc_app_test::WaitFor;
using WindowId = kc_test::XObserver::WindowId;

// The menus of the bar for a user who is no operator (no Operator menu).
enum Bar { kFile, kEdit, kView, kHistory, kBookmarks, kTools, kHelp };

struct Frame {
  bool close, minimise, maximise, resize;
};

class ProgramWindowFrames : public kc_app_test::LoggedOnProgram {
protected:
  // The maker's services lead to a loopback port where nothing listens.
  explicit ProgramWindowFrames(const std::string& name = "windowframes") : LoggedOnProgram(name) {
    kdnsExtra = kc_app_test::MakersServicesAt(kc_test::UnusedPort());
  }

  // The frame the window asks for is the one expected, once it has asked.
  void ExpectFrame(WindowId w, const std::string& what, Frame want) {
    std::optional<kc_test::FrameRequest> f;
    const auto matches = [&] {
      return (f = kc_test::FrameRequestOf(w)) && f->titleBar && f->close == want.close &&
             f->minimise == want.minimise && f->maximise == want.maximise && f->resize == want.resize;
    };
    EXPECT_TRUE(WaitFor(matches, 10000))
        << what << " asks for " << kc_test::Described(f) << "; expected "
        << kc_test::Described(kc_test::FrameRequest {true, want.close, want.minimise, want.maximise, want.resize});
  }

  // Closes it by its close box.
  void Close(WindowId w, const std::string& what) {
    ASSERT_TRUE(x.SendDelete(w)) << what << " is gone";
    ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(w); }, 20000)) << what << " did not close";
  }

  // The mapped window whose title begins so (a window may add counts to its title).
  std::optional<WindowId> Shown(const std::string& title) { return x.MappedWindowTitleStarting(run.pid, title); }

  // Chooses the item until the window of that title is up (a key typed while the program
  // is still busy can be lost).
  std::optional<WindowId> FromMenu(int menu, int down, int sub, const std::string& title) {
    std::optional<WindowId> shown;
    WaitFor([&] {
      if (!kc_app_test::ChooseFromMenuBar(x, *window, menu, down, sub)) return false;
      return WaitFor([&] { return (shown = Shown(title)).has_value(); }, 8000);
    }, 40000);
    return shown;
  }

  // Presses the chat bar button until the window is up: the bar is drawn once the room is
  // entered, and a click that lands while the window settles can be lost.
  std::optional<WindowId> FromChatBar(int fromRight, const std::string& title) {
    std::optional<WindowId> shown;
    WaitFor([&] {
      const auto image = x.Grab(*window);
      const auto at = image ? kc_app_test::ChatBarButtonMiddle(*image, fromRight) : std::nullopt;
      if (!at || !x.Click(*window, at->first, at->second)) return false;
      return WaitFor([&] { return (shown = Shown(title)).has_value(); }, 5000);
    }, 60000);
    return shown;
  }
};

// The maker's what's-new feed answers with news this version has not shown.
class ProgramWindowFramesNews : public ProgramWindowFrames {
protected:
  ProgramWindowFramesNews() : ProgramWindowFrames("windowframes-news") {
    kdnsExtra = kc_app_test::MakersServicesAt(feed.Port());
  }
  kc_test::HttpTestServer feed {kc_app_test::UnseenNews};
};

TEST_F(ProgramWindowFrames, EachWindowAsksForItsOwnTitleBarBoxes) {
  ASSERT_TRUE(FocusMainWindow());
  ExpectFrame(*window, "the main window", {true, true, true, true});
  // The HTML chat log, put up by the start-up or by its menu item.
  std::optional<WindowId> log = x.MappedWindowTitled(run.pid, "Chat Log");
  if (!log) log = FromMenu(kTools, 4, 0, "Chat Log");
  ASSERT_TRUE(log) << "no chat log";
  ExpectFrame(*log, "the chat log", {true, true, true, true});

  // Windows opened from panes of Options, by their buttons: the sidebar's row (rows are 28
  // pixels high) and the button's middle, in the pane's design (the window opens wider
  // than that).
  struct FromOptions {
    const char* caption;
    int row, buttonX, buttonY;
    const char* title;
    Frame frame;
  } panes[] = {
      {"Passwords > Operator Passwords", 10, 175 + 120, 80 + 12, "Operator Passwords", {true, true, false, true}},
      {"Performance > Manage...", 9, 155 + 420 + 60, 12 + 540 + 11, "Animation Cache Manager", {true, false, false, true}},
  };
  for (const FromOptions& p : panes) {
    SCOPED_TRACE(p.caption);
    const auto prefs = FromMenu(kEdit, -1, 0, "KeldarChat Options");
    ASSERT_TRUE(prefs) << "Edit > Options brought no window";
    int ox = 0, oy = 0, ow = 0, oh = 0;
    ASSERT_TRUE(WaitFor([&] { return x.ScreenRect(*prefs, ox, oy, ow, oh) && ow >= 720; }, 10000));
    const int top = oh - 638, wider = ow - 720;
    std::optional<WindowId> shown;
    ASSERT_TRUE(WaitFor([&] {
      x.Click(*prefs, 50, top + p.row * 28 + 14);
      x.Click(*prefs, wider + p.buttonX, top + p.buttonY);
      return WaitFor([&] { return (shown = Shown(p.title)).has_value(); }, 3000);
    }, 30000)) << p.caption << " brought no window titled \"" << p.title << "\"";
    ExpectFrame(*shown, p.title, p.frame);
    Close(*shown, p.title);
    if (HasFatalFailure()) return;
    Close(*prefs, "Options");
    if (HasFatalFailure()) return;
  }

  enum class Via { Menu, ChatBar, Typed };
  struct Case {
    const char* caption;  // for a line typed in the chat field, the line
    Via via;
    int menu, down, sub;  // the menu's place; for a chat bar button, its place from the right in down
    const char* title;
    Frame frame;
  } cases[] = {
      {"New Connection...", Via::Menu, kFile, 1, 0, "New Connection", {true, true, false, false}},
      {"Options", Via::Menu, kEdit, -1, 0, "KeldarChat Options", {true, true, false, false}},
      {"Customize Toolbar", Via::Menu, kView, 2, 0, "Customize Toolbar", {true, true, false, true}},
      {"Edit Bookmarks", Via::Menu, kBookmarks, 2, 0, "Edit Bookmarks", {true, true, true, true}},
      {"Live Directory", Via::Menu, kBookmarks, 3, 0, "Live Directory", {true, false, false, true}},
      {"User List", Via::Menu, kTools, 1, 0, "Users & Rooms", {true, true, false, true}},
      {"Draw", Via::Menu, kTools, 6, 0, "Draw", {true, true, false, false}},
      {"Cyborg > Edit Cyborg", Via::Menu, kTools, 8, 1, "Cyborg.txt", {true, true, true, true}},
      {"Smiley Faces", Via::Menu, kTools, 9, 0, "Smiley Faces", {true, true, false, false}},
      {"Sounds", Via::Menu, kTools, 10, 0, "Sounds", {true, true, true, true}},
      {"Decoration Bag", Via::Menu, kTools, 13, 0, "Decorations", {true, true, true, true}},
      {"Chat Log Archive", Via::Menu, kTools, 14, 0, "Chat Log Archive", {true, true, true, true}},
      {"Operator", Via::Menu, kTools, 15, 0, "Operator", {true, true, false, false}},
      {"Report a Bug", Via::Menu, kHelp, 5, 0, "Report a Bug", {true, true, false, false}},
      {"the emoji button", Via::ChatBar, 0, 0, 0, "Emoji", {true, false, false, false}},
      {"the translate button", Via::ChatBar, 0, 1, 0, "Translate outgoing message", {true, false, false, false}},
      {"~giphy", Via::Typed, 0, 0, 0, "Giphy Search", {true, false, true, true}},
      {"About KeldarChat", Via::Menu, kHelp, 1, 0, "About KeldarChat", {true, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    std::optional<WindowId> shown;
    switch (c.via) {
      case Via::Menu: shown = FromMenu(c.menu, c.down, c.sub, c.title); break;
      case Via::ChatBar: shown = FromChatBar(c.down, c.title); break;
      case Via::Typed:
        ASSERT_TRUE(x.FocusSteadily(*window, 15000, 150));
        ASSERT_TRUE(x.TypeText(c.caption) && x.PressKey("Return"));
        WaitFor([&] { return (shown = Shown(c.title)).has_value(); }, 20000);
        break;
    }
    ASSERT_TRUE(shown) << c.caption << " brought no window titled \"" << c.title << "\"";
    ExpectFrame(*shown, c.title, c.frame);
    Close(*shown, c.title);
    if (HasFatalFailure()) return;
  }

  // The classic chat log, in the HTML log's place once chosen: a maximise box, no minimise.
  ASSERT_TRUE(kc_app_test::ChooseFromMenuBar(x, *window, kView, 8, 1));
  std::optional<WindowId> classic;
  ASSERT_TRUE(WaitFor([&] { return (classic = x.MappedWindowTitled(run.pid, "Me")).has_value(); }, 20000))
      << "the classic chat log did not come";
  ExpectFrame(*classic, "the classic chat log", {true, false, true, true});
  run.Kill();
}

// What's New, brought up by the start-up check: close and minimise, no maximise.
TEST_F(ProgramWindowFramesNews, WhatsNewAsksForCloseAndMinimise) {
  std::optional<WindowId> news;
  ASSERT_TRUE(WaitFor([&] { return (news = x.MappedWindowTitled(run.pid, "What's New...")).has_value(); }, 30000))
      << "no what's-new window; feed requests: " << feed.Requests().size();
  ExpectFrame(*news, "What's New", {true, true, false, true});
  run.Kill();
}

}  // namespace
