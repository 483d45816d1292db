// The running program's looks: full screen as the desktop's keys work it (F11 asks the
// window manager for full screen and back, and Escape leaves it, each as View > Fullscreen
// does), the toolbar's icons on a dark theme, the chat bar's ground across theme switches,
// the one look of every tooltip, and a tip gone with its minimised window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/Pref.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramPixels.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XStateRequests.h"
#include "wire/KeldarCrypt.h"

namespace {

using namespace kc_app_test;

class ProgramLooks : public LoggedOnProgram {
protected:
  ProgramLooks() : LoggedOnProgram("looks") { KeldarCrypt::InitializeEncryption(); }
};

TEST_F(ProgramLooks, F11AndEscapeLeaveFullScreenAsTheMenuItemDoes) {
  kc_test::XStateRequests wm;
  ASSERT_TRUE(wm.Ok());
  ASSERT_TRUE(FocusMainWindow());
  auto asks = [&](long action) {
    return std::count_if(wm.Received().begin(), wm.Received().end(), [&](const auto& r) {
      return r.window == *window && r.action == action && r.property == "_NET_WM_STATE_FULLSCREEN";
    });
  };
  struct Step {
    const char* key;
    long action;  // 1 asks for full screen, 0 leaves it
    int count;    // such asks so far
  };
  for (const Step& s : {Step {"F11", 1, 1}, Step {"F11", 0, 1}, Step {"F11", 1, 2}, Step {"Escape", 0, 2}}) {
    ASSERT_TRUE(x.PressKey(s.key));
    EXPECT_TRUE(WaitFor([&] { return asks(s.action) == s.count; }, 20000)) << s.key << " " << s.action;
  }
  // Out of full screen, Escape asks nothing of the window manager.
  ASSERT_TRUE(x.PressKey("F11"));
  ASSERT_TRUE(WaitFor([&] { return asks(1) == 3; }, 20000));
  ASSERT_TRUE(x.PressKey("Escape"));
  ASSERT_TRUE(WaitFor([&] { return asks(0) == 3; }, 20000));
  ASSERT_TRUE(x.PressKey("Escape"));
  ASSERT_TRUE(x.PressKey("F11"));
  ASSERT_TRUE(WaitFor([&] { return asks(1) == 4; }, 20000));
  EXPECT_EQ(asks(0), 3) << "an Escape outside full screen asked to leave it";
  CloseAndExpectCleanEnd();
}

// The rows of the toolbar's icons, under the menu bar.
constexpr int kToolbarTop = 32, kToolbarBottom = 56;

// Brightness of a grabbed pixel.
double Lum(uint32_t rgb) { return 0.299 * ((rgb >> 16) & 255) + 0.587 * ((rgb >> 8) & 255) + 0.114 * (rgb & 255); }

// The column runs of the toolbar row y that differ from the toolbar behind them (the
// leftmost pixel of the row): one run per icon, gaps inside an icon bridged.
std::vector<std::pair<int, int>> IconRuns(const kc_test::XObserver::Image& image, int top, int bottom) {
  std::vector<bool> inked(size_t(image.width), false);
  for (int y = top; y < bottom; ++y) {
    const double ground = Lum(image.At(0, y));
    for (int x = 0; x < image.width; ++x)
      if (std::abs(Lum(image.At(x, y)) - ground) > 40) inked[size_t(x)] = true;
  }
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < image.width; ++x) {
    if (!inked[size_t(x)]) continue;
    if (!runs.empty() && x - runs.back().second <= 6) runs.back().second = x + 1;
    else runs.push_back({x, x + 1});
  }
  // Separators are one or two pixels wide.
  runs.erase(std::remove_if(runs.begin(), runs.end(), [](auto r) { return r.second - r.first < 10; }), runs.end());
  return runs;
}

TEST_F(ProgramLooks, TheListAndSoundsIconsStandOutOnTheDarkToolbar) {
  ASSERT_TRUE(FocusMainWindow());
  constexpr int kTop = kToolbarTop, kBottom = kToolbarBottom;
  auto classic = x.Grab(*window);
  ASSERT_TRUE(classic);
  // Back, Forward, then User List, Room List, the browser and Sounds.
  const auto runs = IconRuns(*classic, kTop, kBottom);
  ASSERT_GE(runs.size(), 6u);
  ASSERT_TRUE(x.TypeText("~darkmode on") && x.PressKey("Return"));
  std::optional<kc_test::XObserver::Image> dark;
  ASSERT_TRUE(WaitFor([&] { return (dark = x.Grab(*window)) && Lum(dark->At(2, kTop)) < 96; }, 20000))
      << "the toolbar did not turn dark";
  dark = SteadyImage(x, *window, {0, 0, dark->width, kBottom});
  ASSERT_TRUE(dark);
  const struct {
    const char* name;
    size_t run;
  } icons[] = {{"User List", 2}, {"Room List", 3}, {"Sounds", 5}};
  // How many of the icon's pixels stand out from the toolbar beside it.
  auto standingOut = [](const kc_test::XObserver::Image& image, int from, int to) {
    int n = 0;
    for (int y = kTop; y < kBottom; ++y) {
      const double ground = Lum(image.At(std::max(from - 3, 0), y));
      for (int px = from; px < to; ++px) n += std::abs(Lum(image.At(px, y)) - ground) > 60;
    }
    return n;
  };
  for (const auto& icon : icons) {
    const auto [from, to] = runs[icon.run];
    const int before = standingOut(*classic, from, to), after = standingOut(*dark, from, to);
    EXPECT_GT(before, 50) << icon.name;
    EXPECT_GE(after * 10, before * 7) << icon.name << " fades into the dark toolbar: " << after << " of " << before;
  }
  CloseAndExpectCleanEnd();
}

// The ground of the chat bar, below and left of the chat field's frame.
uint32_t ChatBarGround(const kc_test::XObserver::Image& image) { return image.At(2, image.height - 3); }

// A theme picked in View > Themes..., on the Options window's theme popup: the popup's list
// opens below it, one 22-pixel row per theme, "Classic" first and "Dark" second. A press
// that comes while the list is still taking its first events is lost: pressed again until
// the list has opened, and until taken() tells the theme is in use.
void PickTheme(kc_test::XObserver& x, kc_test::XObserver::WindowId prefs, int row, const std::function<bool()>& taken) {
  auto shot = x.Grab(prefs);
  ASSERT_TRUE(shot);
  const int top = shot->height - 638, wider = shot->width - 720;
  const int left = 255 + wider, listTop = top + 36;
  // The list's place as it stands closed, once the window has settled in the theme now used.
  shot = SteadyImage(x, prefs, {left, listTop, left + 180, listTop + 60});
  ASSERT_TRUE(shot);
  auto listShown = [&] {
    auto now = x.Grab(prefs);
    return now && now->Differences(*shot, left, listTop + 4, 180, 40) > 200;
  };
  ASSERT_TRUE(WaitFor([&] {
    x.Click(prefs, left + 40, top + 12 + 12);
    return WaitFor(listShown, 2000);
  }, 20000)) << "the theme list did not open";
  ASSERT_TRUE(WaitFor([&] {
    if (listShown()) x.Click(prefs, left + 40, listTop + 1 + 22 * row + 11);
    return WaitFor(taken, 2000);
  }, 20000)) << "the theme of row " << row << " was not taken";
}

TEST_F(ProgramLooks, TheChatBarShowsTheSameGroundAfterDarkThenClassic) {
  ASSERT_TRUE(FocusMainWindow());
  std::optional<kc_test::XObserver::Image> start = x.Grab(*window);
  ASSERT_TRUE(start);
  start = SteadyImage(x, *window, {0, start->height - 8, 8, start->height});
  ASSERT_TRUE(start);
  const uint32_t ground = ChatBarGround(*start);
  // View > Themes..., the View menu's third item.
  ASSERT_TRUE(x.PressKey("F10"));
  ASSERT_TRUE(WaitFor([&] { return !x.MappedMenus().empty(); }, 20000)) << "F10 opened no menu";
  for (const char* key : {"Right", "Right", "Down", "Down", "Down", "Return"}) ASSERT_TRUE(x.PressKey(key));
  std::optional<kc_test::XObserver::WindowId> prefs;
  ASSERT_TRUE(WaitFor([&] { return (prefs = x.MappedWindowTitled(run.pid, "KeldarChat Options")).has_value(); }, 20000))
      << "View > Themes... opened no Options window";
  ASSERT_TRUE(WaitFor([&] { auto s = x.Grab(*prefs); return s && s->width >= 720; }, 10000));
  // With no window manager the Options window opens over the main window: moved right, it
  // leaves the main window's left edge, where the pixels are read, in sight.
  int mx = 0, my = 0, mw = 0, mh = 0, px = 0, py = 0, pw = 0, ph = 0;
  ASSERT_TRUE(x.ScreenRect(*window, mx, my, mw, mh));
  ASSERT_TRUE(x.Move(*prefs, mx + 20, my));
  ASSERT_TRUE(WaitFor([&] { return x.ScreenRect(*prefs, px, py, pw, ph) && px == mx + 20; }, 10000));
  // The toolbar's left end tells the main window's theme.
  auto toolbar = [&] {
    auto now = x.Grab(*window);
    return now ? Lum(now->At(2, kToolbarTop)) : -1.0;
  };
  PickTheme(x, *prefs, 1, [&] { return toolbar() >= 0 && toolbar() < 96; });
  if (HasFatalFailure()) return;
  PickTheme(x, *prefs, 0, [&] { return toolbar() > 160; });
  if (HasFatalFailure()) return;
  auto classic = SteadyImage(x, *window, {0, start->height - 8, 8, start->height});
  ASSERT_TRUE(classic);
  EXPECT_EQ(ChatBarGround(*classic), ground) << std::hex << "the chat bar's ground after Dark then Classic is "
                                             << ChatBarGround(*classic) << ", at start-up " << ground;
  CloseAndExpectCleanEnd();
}

// The toolbar's tips show in the program's own tooltip window, the chat bar's translate
// button's in the toolkit's: both as the same pale yellow box with black text.
TEST_F(ProgramLooks, TheToolbarsAndTheChatBarsTipsLookAlike) {
  ASSERT_TRUE(FocusMainWindow());
  // Each control is found in the window as it stands when the pointer goes to it, read
  // until two readings a moment apart agree: a slow start-up can still be sizing the window
  // (and moving the chat bar) when it first shows.
  using Place = std::optional<std::pair<int, int>>;
  auto agreed = [&](const std::function<Place(const kc_test::XObserver::Image&)>& find) -> Place {
    const auto first = x.Grab(*window);
    const Place a = first ? find(*first) : std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto second = x.Grab(*window);
    const Place b = second ? find(*second) : std::nullopt;
    if (!a || a != b || first->width != second->width || first->height != second->height) return std::nullopt;
    return a;
  };
  const struct {
    const char* name;
    std::function<Place(const kc_test::XObserver::Image&)> find;
  } hovers[] = {
      {"the toolbar's third button",
       [](const kc_test::XObserver::Image& image) -> Place {
         const auto runs = IconRuns(image, kToolbarTop, kToolbarBottom);
         if (runs.size() < 3) return std::nullopt;
         return std::pair {(runs[2].first + runs[2].second) / 2, (kToolbarTop + kToolbarBottom) / 2};
       }},
      {"the chat bar's translate button",
       [](const kc_test::XObserver::Image& image) { return ChatBarButtonMiddle(image, 1); }},
  };
  for (const auto& control : hovers) {
    Place at;
    ASSERT_TRUE(WaitFor([&] { return (at = agreed(control.find)).has_value(); }, 20000)) << control.name << " was not drawn";
    const struct {
      const char* name;
      int x, y;
    } hover {control.name, at->first, at->second};
    ASSERT_TRUE(x.ParkPointer());
    ASSERT_TRUE(WaitFor([&] { return x.MappedTips().empty(); }, 20000)) << "a tip stayed up before " << hover.name;
    // The pointer comes to rest on the control in two steps, as a person's does.
    ASSERT_TRUE(x.MoveTo(*window, hover.x - 2, hover.y));
    ASSERT_TRUE(x.MoveTo(*window, hover.x, hover.y));
    // Inside the box, clear of its text: the yellow ground, once the tip has painted.
    std::optional<kc_test::XObserver::Image> tip;
    auto yellowTip = [&] {
      for (auto w : x.MappedTips())
        if (auto shot = x.Grab(w); shot && shot->width > 12 && shot->height > 12) {
          tip = shot;
          if (shot->At(3, 3) == 0xffffc4u) return true;
        }
      return false;
    };
    ASSERT_TRUE(WaitFor(yellowTip, 20000)) << hover.name << ": "
                                          << (tip ? "the tip's ground is not pale yellow" : "no tip came up");
    // And some text on it, black.
    bool black = false;
    for (int y = 0; y < tip->height && !black; ++y)
      for (int px = 0; px < tip->width && !black; ++px) black = tip->At(px, y) == 0x000000u;
    EXPECT_TRUE(black) << hover.name << ": no black text on the tip";
  }
  CloseAndExpectCleanEnd();
}

// The toolbar's tip goes as the window manager minimises the main window, with the pointer
// still resting where it was on the button: gone by the time the program has answered what
// the server sent it after, not when the pointer's leaving hides it seconds later.
class ProgramLooksUnderOpenbox : public ProgramLooks {
protected:
  void SetUp() override {
    wm.emplace();
    ASSERT_EQ(wm->Failure(), "");
    ProgramLooks::SetUp();
  }
  std::optional<kc_test::WindowManagerRun> wm;
};

TEST_F(ProgramLooksUnderOpenbox, TheToolbarsTipGoesWithTheMinimisedWindow) {
  ASSERT_TRUE(FocusMainWindow());
  std::optional<std::pair<int, int>> at;
  ASSERT_TRUE(WaitFor([&] {
    const auto image = SteadyImage(x, *window, {0, kToolbarTop, 400, kToolbarBottom});
    const auto runs = image ? IconRuns(*image, kToolbarTop, kToolbarBottom) : std::vector<std::pair<int, int>> {};
    if (runs.size() >= 3) at = std::pair {(runs[2].first + runs[2].second) / 2, (kToolbarTop + kToolbarBottom) / 2};
    return at.has_value();
  }, 20000)) << "the toolbar's third button was not drawn";
  ASSERT_TRUE(WaitFor([&] { return x.MappedTips().empty(); }, 20000)) << "a tip stayed up from the start";
  ASSERT_TRUE(x.MoveTo(*window, at->first - 2, at->second));
  ASSERT_TRUE(x.MoveTo(*window, at->first, at->second));
  ASSERT_TRUE(WaitFor([&] { return !x.MappedTips().empty(); }, 20000)) << "no tip came up over the button";
  ASSERT_TRUE(x.AskToMinimise(*window));
  ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(*window); }, 20000)) << "openbox did not minimise the window";
  // Twice: the first answer follows the minimise, the second the tip's own unmap.
  ASSERT_TRUE(Answered());
  ASSERT_TRUE(Answered());
  EXPECT_TRUE(x.MappedTips().empty()) << "the tip stays on the screen the minimised window left";
  CloseAndExpectCleanEnd();
}

class ProgramLooksClassicBar : public LoggedOnProgram {
protected:
  ProgramLooksClassicBar() : LoggedOnProgram("looksclassicbar") {}
  void SetUp() override {
    WithProfilePrefs(run, [] {
      Pref::chatBarCompact = false;
      Pref::LoadSavePrefs(false);
    });
    LoggedOnProgram::SetUp();
  }
};

// The classic chat bar's user count, from the start under the first run's light theme: its
// text is drawn dark on the light window, as the theme's text colour is.
TEST_F(ProgramLooksClassicBar, TheUserCountIsDrawnInTheThemesTextColourFromTheStart) {
  ASSERT_TRUE(FocusMainWindow());
  // The label's rows: left of the room and of the chat field's frame (x 5 and 9) the
  // window's own ground shows; its text, from x 10 on, in dark pixels.
  std::optional<kc_test::XObserver::Image> image;
  int dark = 0;
  const bool drawn = WaitFor([&] {
    image = x.Grab(*window);
    if (!image) return false;
    const uint32_t ground = image->At(image->width - 5, image->height - 5);
    dark = 0;
    for (int y = 30; y < image->height; ++y)
      if (image->At(5, y) == ground && image->At(9, y) == ground)
        for (int px = 10; px < 120; ++px) dark += Lum(image->At(px, y)) < 100;
    return dark > 20;
  }, 20000);
  if (const char* shots = std::getenv("KC_TEST_SHOTS"); shots && image) image->WritePPM(std::string(shots) + "/classicbar.ppm");
  EXPECT_TRUE(drawn) << "the user count shows no dark text (" << dark << " dark pixels)";
  CloseAndExpectCleanEnd();
}

}  // namespace
