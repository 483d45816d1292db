// With "Snap to Room Size" off, the main window keeps the size it has when the user
// disconnects or opens a tab from the real File menu: the splash picture those show is
// laid out within the window, never past it. (With the snap on, the window takes the
// splash picture's size, as it takes any room's.)
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/Pref.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/TestFiles.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XFrameHints.h"

namespace kc_app_test {
namespace {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};
std::string Describe(const Rect& r) { return std::to_string(r.w) + "x" + std::to_string(r.h); }
std::string Place(const Rect& r) { return std::to_string(r.x) + "," + std::to_string(r.y) + " " + Describe(r); }

class ProgramMainWindowSize : public LoggedOnProgram {
protected:
  ProgramMainWindowSize() : LoggedOnProgram("mainwindowsize") {
    WithProfilePrefs(run, [] {
      Pref::SetMenuChecked("ViewSnapWindowtoRoomSize", false);
      Pref::LoadSavePrefs(false);
    });
  }

  Rect Geometry() {
    Rect r;
    x.ScreenRect(*window, r.x, r.y, r.w, r.h);
    return r;
  }

  // The File menu's item that many selectable rows down, chosen with the keyboard.
  void ChooseFromFile(int down) {
    ASSERT_TRUE(x.FocusSteadily(*window, 15000, 150));
    x.PressKey("F10");
    ASSERT_TRUE(WaitFor([&] { return !x.MappedMenus().empty(); }, 20000)) << "F10 opened no menu";
    for (int i = 0; i < down; ++i) x.PressKey("Down");
    x.PressKey("Return");
  }

  // The lobby's striped picture still shows in the room view.
  bool LobbyShows() {
    const auto image = x.Grab(*window);
    if (!image) return true;
    const Box room = RoomBox(*image);
    for (int y = room.top; y < room.bottom; y += 7)
      for (int px = 0; px < image->width; px += 5)
        if (image->At(px, y) == 0xD8C8A0) return true;
    return false;
  }
};

TEST_F(ProgramMainWindowSize, DisconnectAndNewTabKeepTheWindowsSize) {
  ASSERT_TRUE(FocusMainWindow());
  const Rect before = Geometry();
  ASSERT_TRUE(LobbyShows());

  ChooseFromFile(4);  // Disconnect
  ASSERT_TRUE(WaitFor([&] { return server.Received().find(kBye, 140) != std::string::npos; }, 20000))
      << "Disconnect sent no goodbye";
  // The relayout comes before the splash picture is painted.
  ASSERT_TRUE(WaitFor([&] { return !LobbyShows(); }, 20000)) << "the tab does not show the splash picture";
  EXPECT_EQ(Geometry(), before) << "after Disconnect the window is " << Describe(Geometry()) << ", it was "
                                << Describe(before);

  ChooseFromFile(2);  // New Tab
  // The splash picture may be zoomed to the window, which the title then tells.
  ASSERT_TRUE(WaitFor([&] { return x.Title(*window).rfind("KeldarChat v5", 0) == 0; }, 20000))
      << "no new tab is shown; the title is \"" << x.Title(*window) << "\"";
  if (const auto image = x.Grab(*window)) SteadyImage(x, *window, {0, 0, image->width, image->height});
  EXPECT_EQ(Geometry(), before) << "after New Tab the window is " << Describe(Geometry()) << ", it was "
                                << Describe(before);
  CloseAndExpectCleanEnd();
}

// A size stored for the main window comes back as it was when the window closes again: the
// menu bar takes its own look only after the stored size is put on the window, and the room
// view below it keeps the size, instead of growing by what the bar gave up each session.
class ProgramMainWindowStoredSize : public ProgramMainWindowSize {
protected:
  ProgramMainWindowStoredSize() {
    WithProfilePrefs(run, [] {
      Pref::LoadSavePrefs(true);
      Pref::KelwinXY = {90, 120, 560, 820};  // top, left, height, width
      Pref::LoadSavePrefs(false);
    });
  }
};

TEST_F(ProgramMainWindowStoredSize, TheSizeStoredComesBackAsItWas) {
  ASSERT_TRUE(FocusMainWindow());
  CloseAndExpectCleanEnd();
  WithProfilePrefs(run, [] {
    Pref::LoadSavePrefs(true);
    ASSERT_GE(Pref::KelwinXY.size(), 4u);
    EXPECT_EQ(Pref::KelwinXY, (Pref::Place {90, 120, 560, 820})) << "top, left, height and width stored at the close";
  });
}

// The same over restarts, as the user closes and starts the program day after day, without a
// window manager and under one: the window comes back where it stood, at the size it had, and
// what each close stores is what was stored before. The menu bar takes its own look only once
// the window is open, after the stored place and size are put on it.
class ProgramMainWindowRestarts : public ::testing::TestWithParam<bool> {
protected:
  static constexpr int kSessions = 3;
  const Pref::Place stored {90, 120, 560, 820};  // top, left, height, width

  void SetUp() override {
    if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
    ASSERT_TRUE(x.Ok()) << "no X display";
    if (GetParam()) {
      wm.emplace();
      ASSERT_EQ(wm->Failure(), "");
    }
    if (!freshProfile) {
      WithProfilePrefs(run, [&] {
        Pref::SetMenuChecked("ViewSnapWindowtoRoomSize", false);
        Pref::KelwinXY = stored;
        Pref::LoadSavePrefs(false);
      });
    }
  }
  // Started the first time with no preferences at all, as a new user starts it.
  bool freshProfile = false;

  // One session: started, its main window found at rest, closed with the title bar's close.
  // Where its main window stood; none when it never showed.
  std::optional<Rect> Session(const std::optional<Rect>& expected) {
    run.exitStatus.reset();
    if (!run.Start({"keldar://testbed.invalid:9/1"})) return std::nullopt;
    std::optional<kc_test::XObserver::WindowId> main;
    WaitFor([&] { return (main = x.MappedWindowTitleStarting(run.pid, "KeldarChat v5")).has_value(); }, 20000);
    if (!main) return std::nullopt;
    run.WaitForStartUpEnd(20000);
    if (wm) x.FocusSteadily(*main);
    Rect r;
    auto at = [&] { return x.ScreenRect(*main, r.x, r.y, r.w, r.h); };
    // The first session stands where its own width and its content's bottom edge say (the
    // menu bar and a window manager's frame above it are not known here); the later ones
    // where the first stood.
    WaitFor([&] {
      if (!at()) return false;
      if (expected) return r == *expected;
      return r.w == stored[3] && (wm || (r.x == stored[1] && r.y + r.h == stored[0] + stored[2]));
    }, 20000);
    // Laid out and drawn at that size: a close that came before would store the size the
    // program has not yet taken.
    SteadyImage(x, *main, {0, 0, r.w, r.h});
    at();
    EXPECT_TRUE(x.SendDelete(*main));
    EXPECT_TRUE(run.WaitForExit(20000)) << "the program did not end within 20 s of the close";
    return r;
  }

  kc_test::XObserver x;
  std::optional<kc_test::WindowManagerRun> wm;
  ProgramRun run { "mainwindowrestarts" };
};

TEST_P(ProgramMainWindowRestarts, ThePlaceAndSizeStoredComeBackTheSameAfterEachRestart) {
  std::optional<Rect> first;
  for (int session = 1; session <= kSessions; ++session) {
    SCOPED_TRACE("session " + std::to_string(session));
    const auto shown = Session(first);
    ASSERT_TRUE(shown) << "no main window";
    if (first) {
      EXPECT_EQ(*shown, *first) << "at " << Place(*shown) << ", the first session's at " << Place(*first);
    } else {
      EXPECT_EQ(shown->w, stored[3]);
      if (!wm) {
        EXPECT_EQ(shown->x, stored[1]);
        EXPECT_EQ(shown->y + shown->h, stored[0] + stored[2]) << "the content's bottom edge";
        EXPECT_GT(shown->h, stored[2]) << "the menu bar above the content";
      }
      first = shown;
    }
    WithProfilePrefs(run, [&] {
      Pref::LoadSavePrefs(true);
      EXPECT_EQ(Pref::KelwinXY, stored) << "top, left, height and width stored at the close";
    });
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ProgramMainWindowRestarts, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "WithoutWindowManager"; });

// A new user's first start: the window is sized from outside (a window manager's resize)
// and closed with Ctrl+W; every later start shows it at that size and place again, closed
// the same way, instead of growing at each start by what its menu bar gives up as it takes
// its own look.
class ProgramMainWindowSizedFromOutside : public ProgramMainWindowRestarts {
protected:
  ProgramMainWindowSizedFromOutside() { freshProfile = true; }

  // Started, its main window found and through the start-up; none when it never showed.
  std::optional<kc_test::XObserver::WindowId> Open() {
    run.exitStatus.reset();
    if (!run.Start({"keldar://testbed.invalid:9/1"})) return std::nullopt;
    std::optional<kc_test::XObserver::WindowId> main;
    WaitFor([&] { return (main = x.MappedWindowTitleStarting(run.pid, "KeldarChat v5")).has_value(); }, 20000);
    if (main) run.WaitForStartUpEnd(20000);
    return main;
  }
  Rect Settled(kc_test::XObserver::WindowId main, const std::function<bool(const Rect&)>& wanted) {
    Rect r;
    WaitFor([&] { return x.ScreenRect(main, r.x, r.y, r.w, r.h) && wanted(r); }, 20000);
    SteadyImage(x, main, {0, 0, r.w, r.h});
    x.ScreenRect(main, r.x, r.y, r.w, r.h);
    return r;
  }
  void CloseWithCtrlW(kc_test::XObserver::WindowId main) {
    EXPECT_TRUE(x.FocusSteadily(main, 15000, 150));
    EXPECT_TRUE(x.PressKey("w", true));
    EXPECT_TRUE(run.WaitForExit(20000)) << "the program did not end within 20 s of Ctrl+W";
  }
};

TEST_P(ProgramMainWindowSizedFromOutside, ComesBackAtTheSizeGivenAfterEachStart) {
  const auto first = Open();
  ASSERT_TRUE(first) << "no main window";
  Settled(*first, [](const Rect&) { return true; });
  // View > Snap to Room Size, the sixth item of the third menu, unticked.
  ASSERT_TRUE(x.FocusSteadily(*first, 15000, 150));
  x.PressKey("F10");
  ASSERT_TRUE(WaitFor([&] { return !x.MappedMenus().empty(); }, 20000)) << "F10 opened no menu";
  for (int i = 0; i < 2; ++i) x.PressKey("Right");
  for (int i = 0; i < 6; ++i) x.PressKey("Down");
  x.PressKey("Return");
  ASSERT_TRUE(WaitFor([&] { return x.MappedMenus().empty(); }, 20000));
  ASSERT_TRUE(x.Resize(*first, 820, 560));
  const Rect sized = Settled(*first, [](const Rect& r) { return r.w == 820 && r.h == 560; });
  ASSERT_EQ(Describe(sized), "820x560") << "the resize from outside was not taken";
  CloseWithCtrlW(*first);
  WithProfilePrefs(run, [] {
    Pref::LoadSavePrefs(true);
    ASSERT_FALSE(Pref::MenuChecked("ViewSnapWindowtoRoomSize")) << "the menu did not untick Snap to Room Size";
  });
  for (int start = 2; start <= 4; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    const auto main = Open();
    ASSERT_TRUE(main) << "no main window";
    const Rect shown = Settled(*main, [&](const Rect& r) { return r == sized; });
    EXPECT_EQ(Place(shown), Place(sized));
    CloseWithCtrlW(*main);
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ProgramMainWindowSizedFromOutside, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "WithoutWindowManager"; });


// With Snap to Room Size on, as a new user has it, a room larger than the screen is shrunk
// until the window, its menu bar and the window manager's frame included, lies within the
// screen's area for windows; the whole room then shows above the chat bar, at the zoom the
// title tells. A room entered at log-on and one moved into, under openbox, on a screen of
// 1280 x 900 whose frame takes 1, 1, 20, 5. With fit to window on, the least size a room
// too tall even at the least zoom gives the window holds it within the screen too.
struct ScreenFitCase {
  const char* what;
  int width, height;  // the room's picture
  bool atLogOn;  // else moved into from the lobby
  const char* zoom;  // none: 100 %
  bool fitToWindow = false;  // the least zoom's room is then taller than the screen
  // Not in the media folder: asked of the chat server, and sent once the window has settled.
  bool fetched = false;
  bool underOpenbox = true;
  const char* fitted = nullptr;  // the zoom once the window is sized to 800 x 820 from outside
  bool storedMaximized = false;  // restored from outside before that
};
void PrintTo(const ScreenFitCase& c, std::ostream* os) { *os << c.what; }

const ScreenFitCase kScreenFitCases[] = {
    {"a 2000 x 1500 room entered at log-on", 2000, 1500, true, "48%"},
    {"a 1600 x 1200 room moved into", 1600, 1200, false, "60%"},
    {"a 2000 x 2500 room entered at log-on, fit to window on", 2000, 2500, true, "40%", true},
};

constexpr uint32_t kRoomGround = 0xFF6080A0u, kRoomFoot = 0xFFE02020u;  // the picture's last 24 rows
constexpr int kScreenW = 1280, kScreenH = 900;

class ProgramScreenFit : public LoggedOnProgram, public ::testing::WithParamInterface<ScreenFitCase> {
protected:
  ProgramScreenFit() : LoggedOnProgram("screenfit") {
    run.extraEnv.push_back("KC_SCREENS=0,0," + std::to_string(kScreenW) + "," + std::to_string(kScreenH));
    if (GetParam().fitToWindow)
      WithProfilePrefs(run, [maximized = GetParam().storedMaximized] {
        Pref::LoadSavePrefs(true);
        Pref::SetMenuChecked("ViewSnapWindowtoRoomSize", true);
        Pref::roomFitWindow = 1;
        Pref::Maximized = maximized;
        Pref::LoadSavePrefs(false);
      });
  }
  void SetUp() override {
    ASSERT_EQ(kc_test::StartWindowManagerIf(GetParam().underOpenbox, wm), "");
    LoggedOnProgram::SetUp();
  }
  std::string RoomPng() const {
    const ScreenFitCase& c = GetParam();
    auto picture = fw::Picture::New(c.width, c.height, 32);
    uint32_t* px = picture->PixelsForOverwrite();
    for (int y = 0; y < c.height; ++y)
      std::fill_n(px + size_t(y) * size_t(c.width), c.width, y >= c.height - 24 ? kRoomFoot : kRoomGround);
    return picture->ToData(fw::Picture::FormatPNG).ToString();
  }
  void WritePictures() override {
    const ScreenFitCase& c = GetParam();
    if (c.fetched) return;
    const fs::path pictures = run.profile / "data" / "KeldarChat" / "Media" / "Pictures";
    const std::string png = RoomPng();
    if (c.atLogOn) WriteText(pictures / "lobby.png", png);
    else {
      WriteLobbyPicture(run.profile / "data");
      WriteText(pictures / "hall.png", png);
    }
  }
  std::optional<kc_test::WindowManagerRun> wm;
};

TEST_P(ProgramScreenFit, TheFittedWindowAndItsFrameLieWithinTheScreen) {
  const ScreenFitCase& c = GetParam();
  std::string title = "Testbed - Lobby";
  WaitForStartUpToSettle();
  if (!c.atLogOn) {
    server.Send(RoomWithSpotPictures(2, "Hall", "hall.png", {}) +
                Message(T("nprs"), Occupant(kOwnId, 300, 300, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
    title = "Testbed - Hall";
  }
  if (c.zoom) title += std::string(" (") + c.zoom + ")";
  EXPECT_TRUE(WaitFor([&] { return x.Title(*window).rfind(title, 0) == 0; }, 20000))
      << "the title is \"" << x.Title(*window) << "\", not " << title;
  const auto at = Settled(*window);
  ASSERT_TRUE(at);
  std::optional<kc_test::FrameSides> frame;
  ASSERT_TRUE(WaitFor([&] { return (frame = kc_test::FrameSidesOf(*window)).has_value(); }, 20000))
      << "openbox told no frame";
  const int left = at->x - frame->left, top = at->y - frame->top;
  const int right = at->x + at->w + frame->right, bottom = at->y + at->h + frame->bottom;
  EXPECT_TRUE(left >= 0 && top >= 0 && right <= kScreenW && bottom <= kScreenH)
      << "the window with its frame spans " << left << "," << top << " to " << right << "," << bottom
      << " (its own " << at->w << " x " << at->h << " at " << at->x << "," << at->y << "; frame " << frame->left
      << ", " << frame->right << ", " << frame->top << ", " << frame->bottom << ")";
  // The room's foot shows in the room view, above the chat bar, where the room fits.
  const auto image = SteadyImage(x, *window, {0, 0, at->w, at->h});
  ASSERT_TRUE(image);
  if (const char* dir = std::getenv("KC_SCREENSHOTS"))
    image->WritePPM(std::string(dir) + "/screenfit-" + std::to_string(c.height) + ".ppm");
  bool foot = false;
  const Box room = RoomBox(*image);
  for (int y = room.top; y < room.bottom && !foot; ++y) foot = image->At(image->width / 2, y) == (kRoomFoot & 0xFFFFFFu);
  EXPECT_EQ(foot, !c.fitToWindow) << "the room's last rows shown above the chat bar";
  CloseAndExpectCleanEnd();
}

INSTANTIATE_TEST_SUITE_P(Rooms, ProgramScreenFit, ::testing::ValuesIn(kScreenFitCases),
                         [](const auto& info) {
                           return std::string(info.param.atLogOn ? "EnteredAtLogOn" : "MovedInto") +
                                  (info.param.fitToWindow ? "WithFitToWindow" : "");
                         });

// With fit to window on, the program's own sizing of its window as it starts (its first
// show, the snap to the splash picture and then to the room) zooms nothing: the first room,
// whose picture comes from the chat server once the window has settled, shows at 100 % or
// at the screen's fit. The first resize from outside, as the user's through a window
// manager or without one, then fits the room to the window.
using ProgramFirstRoomFit = ProgramScreenFit;

const ScreenFitCase kFirstRoomCases[] = {
    {"a 640 x 480 room under openbox", 640, 480, true, nullptr, true, true, true, "125%"},
    {"a 1600 x 1200 room under openbox", 1600, 1200, true, "60%", true, true, true, "50%"},
    {"a 640 x 480 room without a window manager", 640, 480, true, nullptr, true, true, false, "125%"},
    {"a 1600 x 1200 room without a window manager", 1600, 1200, true, "60%", true, true, false, "50%"},
    {"a 640 x 480 room in a window stored maximised", 640, 480, true, nullptr, true, true, true, "125%", true},
};

TEST_P(ProgramFirstRoomFit, TheProgramsOwnSizingZoomsNothingAndAResizeFromOutsideFits) {
  const ScreenFitCase& c = GetParam();
  const auto titleZoom = [&] {
    const std::string title = x.Title(*window);
    const size_t open = title.find(" ("), close = title.find("%)");
    return open == std::string::npos || close == std::string::npos || close < open
               ? std::string("100%")
               : title.substr(open + 2, close + 1 - open - 2);
  };
  WaitForStartUpToSettle();
  ASSERT_TRUE(WaitFor([&] { return server.Received().find("\x09lobby.png", 140) != std::string::npos; }, 20000))
      << "the program asked the server for no picture";
  ASSERT_TRUE(Settled(*window));
  const std::string png = RoomPng();
  server.Send(kc_app_test::FileChunk(77, "lobby.png", png, 0, png.size()));
  const std::string want = c.zoom ? c.zoom : "100%";
  // The room's picture is drawn once it has its zoom.
  EXPECT_TRUE(WaitFor([&] {
    const auto image = x.Grab(*window);
    if (!image) return false;
    const Box room = RoomBox(*image);
    return image->At(room.left + 10, room.top + 10) == (kRoomGround & 0xFFFFFFu) && titleZoom() == want;
  }, 20000)) << "the first room shows at " << titleZoom() << ", not " << want;
  ASSERT_TRUE(Settled(*window));
  EXPECT_EQ(titleZoom(), want) << "the window's own sizing changed the zoom";
  if (c.storedMaximized) {
    ASSERT_TRUE(x.AskToMaximise(*window, false));
    ASSERT_TRUE(Settled(*window));
  }
  ASSERT_TRUE(x.Resize(*window, 800, 820));
  EXPECT_TRUE(WaitFor([&] { return titleZoom() == c.fitted; }, 20000))
      << "sized from outside, the room shows at " << titleZoom() << ", not " << c.fitted;
  CloseAndExpectCleanEnd();
}

INSTANTIATE_TEST_SUITE_P(Rooms, ProgramFirstRoomFit, ::testing::ValuesIn(kFirstRoomCases),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  (info.param.storedMaximized ? "StoredMaximized" : "") +
                                  (info.param.underOpenbox ? "UnderOpenbox" : "WithoutWindowManager");
                         });

}  // namespace
}  // namespace kc_app_test
