// The running program's preferences window: the toolbar's Options button brings it up at
// its full width with its default button out of sight, and Return takes it away.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "core/Pref.h"
#include "tests/support/TestEnv.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramOptions.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/XObserver.h"

namespace {
using kc_app_test::ProgramRun;
using kc_app_test::WaitFor;
using kc_app_test::clickOptions;

// Starts the program and opens the preferences window from the toolbar.
std::optional<kc_test::XObserver::WindowId> openPrefs(kc_test::XObserver& x, ProgramRun& run) {
  if (!run.Start({})) return std::nullopt;
  EXPECT_TRUE(run.WaitForStartUpEnd(30000));
  std::optional<kc_test::XObserver::WindowId> main;
  if (!WaitFor([&] { return (main = x.MappedWindowTitled(run.pid, "KeldarChat v5")).has_value(); }, 20000))
    return std::nullopt;
  return clickOptions(x, run, main);
}

// The program started on the settings `stored` writes into its profile, and Options opened by Edit's last item,
// "Preferences...", by the keys in the main window: both windows, and where the Options
// window's layout stands in its grab (below a frame of `top` rows, the pages moved over by
// `wider`, as wide as the pane list's names need), and the colour of the shown pane's row in
// the pane list.
struct OptionsOpen {
  kc_test::XObserver::WindowId main, prefs;
  int top, wider;
  uint32_t shownRow;
  // A spot of the pane list's row clear of its text.
  uint32_t RowColour(const kc_test::XObserver::Image& img, int row) const {
    return img.At(132 + wider - 24, top + row * 28 + 4);
  }
};

// The pane of that row of the pane list, by a click on the row, once shown: the row then
// has the shown row's colour, which the list takes as the page changes. A grab taken
// before that shows the pane before it, and a loaded machine may paint late.
bool showPane(kc_test::XObserver& x, const OptionsOpen& o, int row) {
  return x.Raise(o.prefs) && x.Click(o.prefs, 50, o.top + row * 28 + 14) && WaitFor([&] {
    const auto now = x.Grab(o.prefs);
    return now && o.RowColour(*now, row) == o.shownRow;
  }, 15000);
}
std::optional<OptionsOpen> startWithOptionsFromEditMenu(kc_test::XObserver& x, ProgramRun& run,
                                                        const std::function<void()>& stored) {
  kc_app_test::WithProfilePrefs(run, [&] {
    stored();
    Pref::LoadSavePrefs(false);
  });
  if (!run.Start({}) || !run.WaitForStartUpEnd(30000)) return std::nullopt;
  std::optional<kc_test::XObserver::WindowId> main, prefs;
  if (!WaitFor([&] { return (main = x.MappedWindowTitled(run.pid, "KeldarChat v5")).has_value(); }, 20000))
    return std::nullopt;
  WaitFor([&] {
    if (!x.FocusSteadily(*main)) return false;
    for (const char* key : {"F10", "Right", "Up", "Return"}) x.PressKey(key);
    return WaitFor([&] { return (prefs = x.MappedWindowTitled(run.pid, "KeldarChat Options")).has_value(); }, 8000);
  }, 60000);
  std::optional<kc_test::XObserver::Image> shot;
  if (!prefs || !WaitFor([&] { return (shot = x.Grab(*prefs)) && shot->width >= 720; }, 10000)) return std::nullopt;
  OptionsOpen open {*main, *prefs, shot->height - 638, shot->width - 720, 0};
  // The window opens on its first pane. Its row once drawn: the rows below it are another
  // colour, and the gap right of the list the window's own.
  const int gap = 132 + open.wider;
  if (!WaitFor([&] {
        shot = x.Grab(*prefs);
        if (!shot || shot->height < open.top + 628) return false;
        open.shownRow = open.RowColour(*shot, 0);
        const uint32_t own = shot->At(gap, open.top + 400), next = open.RowColour(*shot, 1);
        return shot->Uniform(gap, open.top, 1, 628) && open.shownRow != own && next != open.shownRow && next != own;
      }, 20000))
    return std::nullopt;
  return open;
}

// Whether the settings file in the profile holds that user name.
bool nameSaved(const ProgramRun& run, const std::string& name) {
  bool saved = false;
  kc_app_test::WithProfilePrefs(run, [&] {
    Pref::LoadSavePrefs(true);
    saved = Pref::nametext() == name;
  });
  return saved;
}

TEST(ProgramPrefs, TheToolbarsOptionsButtonOpensTheWindowWithNoButtonInSightAndReturnClosesAndSaves) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  x.ParkPointer();
  ProgramRun run {"prefs"};
  auto prefs = openPrefs(x, run);
  ASSERT_TRUE(prefs) << "no preferences window came up";

  std::optional<kc_test::XObserver::Image> shot;
  ASSERT_TRUE(WaitFor([&] { return (shot = x.Grab(*prefs)) && shot->width >= 720; }, 10000))
      << "width " << (shot ? shot->width : -1);
  // 720 wide, and wider by what the pane list's names need; all right of the list moves
  // over by as much. 638 high: the 628-pixel pane list and ten rows of the window below it.
  const int wider = shot->width - 720;
  EXPECT_EQ(shot->height, 638);
  // The rows below the pane list, to the window's bottom, are all the window's own colour,
  // that of the gap between the list and the pages, once the window has painted that gap
  // (until then they show what lay there before): the default button lies wholly below
  // them and shows nowhere.
  const int gap = 132 + wider;
  bool painted = false;
  const bool clean = WaitFor([&] {
    shot = x.Grab(*prefs);
    if (!shot || shot->height <= 628) return false;
    const uint32_t own = shot->At(gap, 400);
    painted = shot->Uniform(gap, 0, 1, 628) && shot->At(50, 14) != own && shot->At(50, 400) != own;
    const int below = shot->height - 628;
    return painted && shot->Uniform(0, 628, shot->width, below) && shot->At(0, shot->height - 1) == own;
  }, 30000);
  ASSERT_TRUE(painted) << "the window was not drawn";
  EXPECT_TRUE(clean) << "something shows below the pane list";

  // The name field has the focus with its text selected; Return there pushes the hidden
  // button: the window goes and what was typed is in the settings on the disk.
  ASSERT_TRUE(x.FocusSteadily(*prefs));
  ASSERT_TRUE(x.TypeText("Newname"));
  ASSERT_TRUE(x.PressKey("Return"));
  EXPECT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "KeldarChat Options").has_value(); }, 15000))
      << "Return left the window up";
  EXPECT_TRUE(WaitFor([&] { return nameSaved(run, "Newname"); }, 15000)) << "closing Options did not write the settings";
  run.Kill();
}

TEST(ProgramPrefs, ANewThemeNamedInThePromptIsSavedInTheProfile) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  x.ParkPointer();
  ProgramRun run {"prefsthemes"};
  auto prefs = openPrefs(x, run);
  ASSERT_TRUE(prefs) << "no preferences window came up";
  std::optional<kc_test::XObserver::Image> shot;
  ASSERT_TRUE(WaitFor([&] { return (shot = x.Grab(*prefs)) && shot->width >= 720; }, 10000));
  const int top = shot->height - 638, wider = shot->width - 720;
  // The "Themes" row, the last of twelve 28-pixel rows; then "New..." at 445, 12 (moved over
  // with the pages where the list is wider).
  ASSERT_TRUE(x.Click(*prefs, 50, top + 11 * 28 + 14));
  std::optional<kc_test::XObserver::WindowId> question;
  ASSERT_TRUE(WaitFor([&] {
    x.Click(*prefs, 445 + wider + 30, top + 12 + 13);
    return WaitFor([&] { return (question = x.MappedWindowTitled(run.pid, "New...")).has_value(); }, 3000);
  }, 20000)) << "no name prompt came up";
  ASSERT_TRUE(x.FocusSteadily(*question));
  ASSERT_TRUE(x.TypeText("My Theme!"));
  ASSERT_TRUE(x.PressKey("Return"));
  const std::filesystem::path data = run.profile / "data";
  auto found = [&] {
    std::error_code ec;
    for (auto& e : std::filesystem::recursive_directory_iterator(data, ec))
      if (e.path().filename() == "my-theme.json" && e.path().parent_path().filename() == "Themes") return true;
    return false;
  };
  EXPECT_TRUE(WaitFor(found, 15000)) << "Themes/my-theme.json did not appear under " << data;
  run.Kill();
}

// Props > "Restore from backup..." opens the restore window, whose hint shows all its lines
// above the list's heading: the rows between the hint's top and the heading hold three
// bands of text, the last of them ended before the heading begins.
TEST(ProgramPrefs, TheRestoreWindowOpenedFromThePropsPaneShowsItsWholeHint) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  x.ParkPointer();
  ProgramRun run {"prefsrestore"};
  auto prefs = openPrefs(x, run);
  ASSERT_TRUE(prefs) << "no preferences window came up";
  std::optional<kc_test::XObserver::Image> shot;
  ASSERT_TRUE(WaitFor([&] { return (shot = x.Grab(*prefs)) && shot->width >= 720; }, 10000));
  const int top = shot->height - 638, wider = shot->width - 720;
  ASSERT_TRUE(x.Click(*prefs, 50, top + 4 * 28 + 14));  // the "Props" row, the fifth
  std::optional<kc_test::XObserver::WindowId> restore;
  ASSERT_TRUE(WaitFor([&] {
    x.Click(*prefs, 170 + wider + 140, top + 425 + 11);
    return WaitFor([&] { return (restore = x.MappedWindowTitled(run.pid, "Restore Prop Bag from Backup")).has_value(); },
                   3000);
  }, 20000)) << "no restore window came up";
  std::optional<kc_test::XObserver::Image> dialog;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x.Grab(*restore)).has_value(); }, 10000));
  dialog = kc_app_test::SteadyImage(x, *restore, {0, 0, dialog->width, dialog->height});
  ASSERT_TRUE(dialog);
  // The list begins at the first row where, right of the hint, it differs from the margin.
  int listTop = 34;
  while (listTop < dialog->height && dialog->At(560, listTop) == dialog->At(dialog->width - 6, listTop)) ++listTop;
  ASSERT_LT(listTop, dialog->height) << "no list found";
  // The bands of rows with dark (text) pixels from the hint's top down to the list.
  auto darkIn = [&](int y) {
    int n = 0;
    for (int px = 16; px < 504 && px < dialog->width; ++px) {
      const uint32_t c = dialog->At(px, y);
      n += (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF) < 3 * 150;
    }
    return n;
  };
  int bands = 0, lastText = 0;
  bool inBand = false;
  for (int y = 34; y < listTop; ++y) {
    const bool text = darkIn(y) > 0;
    if (text && !inBand) ++bands;
    if (text) lastText = y;
    inBand = text;
  }
  EXPECT_EQ(bands, 3) << "lines of the hint shown above the list's heading";
  EXPECT_LT(lastText, listTop - 2) << "the hint's last line runs on under the list's heading at " << listTop;
  x.PressKey("Escape");
  run.Kill();
}

// Options open on its Log pane, View > Text Size > Make Text Bigger by its key (Ctrl+.) in
// the main window: the pane's untouched size popup shows the new size at once, and Return
// keeps it.
TEST(ProgramPrefs, TheLogPanesSizeFollowsTheTextSizeKeyWhileOpen) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  x.ParkPointer();
  ProgramRun run {"prefslogsize"};
  const auto open = startWithOptionsFromEditMenu(x, run, [] { Pref::logfontsizemenu = 20; });
  ASSERT_TRUE(open) << "no preferences window came up";
  const std::optional<kc_test::XObserver::WindowId> main = open->main, prefs = open->prefs;
  const int top = open->top, wider = open->wider;
  ASSERT_TRUE(showPane(x, *open, 3));  // the "Log" row, the fourth
  // The size popup, 88 x 20 at 502, 49 of the pages, drawn with its number.
  const int px = 502 + wider, py = top + 49;
  std::optional<kc_test::XObserver::Image> before;
  auto drawnAndSteady = [&] {
    before.reset();
    return WaitFor([&] {
      auto now = x.Grab(*prefs);
      if (!now || now->Uniform(px + 4, py + 3, 40, 14)) return false;
      const bool steady = before && now->Differences(*before, px, py, 88, 20) == 0;
      before = now;
      return steady;
    }, 20000);
  };
  ASSERT_TRUE(drawnAndSteady()) << "the Log pane's size popup was not drawn";
  // Options at the screen's right edge, the main window at its left: the popup stays in
  // sight while the main window is in front with the keyboard.
  int sw = 0, sh = 0, mx = 0, my = 0, mw = 0, mh = 0, ox = 0, oy = 0, ow = 0, oh = 0;
  ASSERT_TRUE(x.ScreenSize(sw, sh) && x.ScreenRect(*prefs, ox, oy, ow, oh));
  ASSERT_TRUE(x.Move(*main, 0, 0) && x.Move(*prefs, sw - ow, 0));
  ASSERT_TRUE(WaitFor([&] {
    return x.ScreenRect(*main, mx, my, mw, mh) && x.ScreenRect(*prefs, ox, oy, ow, oh) && mx == 0 && ox == sw - ow;
  }, 10000));
  ASSERT_LT(mx + mw, ox + px) << "the main window would hide the popup";
  // Taken again once the main window has the keyboard: the popup as it shows then.
  ASSERT_TRUE(x.FocusSteadily(*main));
  ASSERT_TRUE(drawnAndSteady());
  ASSERT_TRUE(x.PressKey("period", true)) << "Ctrl+.";
  EXPECT_TRUE(WaitFor([&] {
    auto now = x.Grab(*prefs);
    return now && now->Differences(*before, px, py, 88, 20) > 10;
  }, 15000)) << "the pane's size popup kept the old size";
  ASSERT_TRUE(x.FocusSteadily(*prefs));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "KeldarChat Options").has_value(); }, 15000));
  int64_t stored = 0;
  EXPECT_TRUE(WaitFor([&] {
    kc_app_test::WithProfilePrefs(run, [&] {
      Pref::LoadSavePrefs(true);
      stored = Pref::logfontsizemenu;
    });
    return stored == 21;
  }, 15000)) << "stored " << stored;
  run.Kill();
}

// "Always ask" stored; on the Props pane "Use these settings" and "Legacy (32 bit)" chosen;
// then Make Text Bigger (Ctrl+.) in the main window, which the open Log pane shows. The Props
// pane keeps the user's choices and its rules: the format popup still opens, and after
// "Always ask" and "Use these settings" again the size slider, moved by its End key, stops at
// the legacy format's largest size, which Return stores.
TEST(ProgramPrefs, ThePropsPaneKeepsItsRulesOnTheUsersChoicesAfterATextSizeChangedElsewhere) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  x.ParkPointer();
  ProgramRun run {"prefspropsrules"};
  const auto open = startWithOptionsFromEditMenu(x, run, [] {
    Pref::lockpropcreation = false;
    Pref::propformat = 0;
    Pref::importavatarsize = 20;
    Pref::logfontsizemenu = 20;
  });
  ASSERT_TRUE(open) << "no preferences window came up";
  const std::optional<kc_test::XObserver::WindowId> main = open->main, prefs = open->prefs;
  const int top = open->top, wider = open->wider;
  struct Area {
    int x, y, w, h;
  };
  // The window's places (the layout's, moved over with the pages, with room for the pages'
  // own margin): the Log pane's size popup; the Props pane's two radio buttons (clicked on
  // their captions), format popup with its row list below, slider and size label.
  const Area logSize {502 + wider, top + 49, 88, 20}, format {441 + wider, top + 145, 170, 20},
      rows {441 + wider, top + 168, 170, 108}, slider {358 + wider, top + 113, 250, 23}, label {350 + wider, top + 145, 90, 22};
  const int alwaysAskY = top + 49 + 10, useTheseY = top + 81 + 10, radioX = 306 + wider + 50;
  // The area as it shows once drawn and steady.
  auto steady = [&](const Area& a) {
    std::optional<kc_test::XObserver::Image> last, now;
    WaitFor([&] {
      now = x.Grab(*prefs);
      if (!now || now->Uniform(a.x + 2, a.y + 2, a.w - 4, a.h - 4)) return false;
      const bool same = last && now->Differences(*last, a.x, a.y, a.w, a.h) == 0;
      last = now;
      return same;
    }, 20000);
    return last;
  };
  auto differs = [&](const Area& a, const std::optional<kc_test::XObserver::Image>& from) {
    return from && WaitFor([&] {
      auto now = x.Grab(*prefs);
      return now && now->Differences(*from, a.x, a.y, a.w, a.h) > 10;
    }, 15000);
  };

  ASSERT_TRUE(showPane(x, *open, 3));  // Log
  const auto logBefore = steady(logSize);
  ASSERT_TRUE(logBefore) << "the Log pane's size popup was not drawn";
  ASSERT_TRUE(showPane(x, *open, 4));  // Props
  auto formatShown = steady(format);
  ASSERT_TRUE(formatShown) << "the Props pane's format popup was not drawn";
  ASSERT_TRUE(x.Click(*prefs, radioX, useTheseY));
  ASSERT_TRUE(differs(format, formatShown)) << "\"Use these settings\" left the format popup disabled";
  formatShown = steady(format);
  ASSERT_TRUE(x.Click(*prefs, format.x + 60, format.y + 10));
  ASSERT_TRUE(differs(rows, formatShown)) << "the format popup's rows did not show";
  ASSERT_TRUE(x.Click(*prefs, rows.x + 40, rows.y + 22 + 11));  // row 1, "Legacy  (32 bit)"
  ASSERT_TRUE(differs(format, formatShown)) << "the legacy row was not chosen";

  ASSERT_TRUE(x.FocusSteadily(*main));
  ASSERT_TRUE(x.PressKey("period", true)) << "Ctrl+.";
  ASSERT_TRUE(x.FocusSteadily(*prefs));
  ASSERT_TRUE(showPane(x, *open, 3));
  ASSERT_TRUE(differs(logSize, logBefore)) << "the Log pane did not follow the text size";
  ASSERT_TRUE(showPane(x, *open, 4));
  const auto legacyShown = steady(format);
  ASSERT_TRUE(legacyShown);
  ASSERT_TRUE(x.Click(*prefs, format.x + 60, format.y + 10));
  ASSERT_TRUE(differs(rows, legacyShown)) << "the format popup no longer opens";
  ASSERT_TRUE(x.Click(*prefs, rows.x + 40, rows.y + 22 + 11));  // the same row again
  ASSERT_TRUE(WaitFor([&] {
    auto now = x.Grab(*prefs);
    return now && now->Differences(*legacyShown, rows.x, rows.y, rows.w, rows.h) == 0;
  }, 15000)) << "the rows stayed up";
  ASSERT_TRUE(x.Click(*prefs, radioX, alwaysAskY));
  ASSERT_TRUE(differs(format, legacyShown)) << "\"Always ask\" left the format popup enabled";
  ASSERT_TRUE(x.Click(*prefs, radioX, useTheseY));
  ASSERT_TRUE(WaitFor([&] {
    auto now = x.Grab(*prefs);
    return now && now->Differences(*legacyShown, format.x, format.y, format.w, format.h) == 0;
  }, 15000)) << "\"Use these settings\" did not enable the format popup again";
  const auto sizeShown = steady(label);
  ASSERT_TRUE(sizeShown) << "the size label was not drawn";
  // A click in the track left of the thumb (at 20 of 88) moves it a page and gives it the keys.
  ASSERT_TRUE(x.Click(*prefs, slider.x + 22, slider.y + slider.h / 2));
  ASSERT_TRUE(x.PressKey("End"));
  ASSERT_TRUE(differs(label, sizeShown)) << "the slider took no key";
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "KeldarChat Options").has_value(); }, 15000));
  int64_t size = -1, chosen = -1, logged = -1;
  bool locked = false;
  EXPECT_TRUE(WaitFor([&] {
    kc_app_test::WithProfilePrefs(run, [&] {
      Pref::LoadSavePrefs(true);
      size = Pref::importavatarsize;
      chosen = Pref::propformat;
      locked = Pref::lockpropcreation;
      logged = Pref::logfontsizemenu;
    });
    return logged == 21;
  }, 15000)) << "the settings were not written";
  EXPECT_TRUE(locked);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(size, 88) << "a legacy prop of 132x132 at most";
  run.Kill();
}

class ProgramPrefsName : public kc_app_test::LoggedOnProgram {
protected:
  ProgramPrefsName() : LoggedOnProgram("prefsname") {}
  int NameMessages(const std::string& name) {
    int n = 0;
    for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140))
      if (m.type == "usrN") n += m.body.find(name) != std::string::npos ? 1 : 100;
    return n;
  }
};

TEST_F(ProgramPrefsName, TheNameInTheFieldReachesTheServerAtEachCloseAndTheDisk) {
  ASSERT_TRUE(FocusMainWindow());
  auto prefs = clickOptions(x, run, window);
  ASSERT_TRUE(prefs) << "no preferences window came up";
  // The name field has the focus with its text selected: typing replaces it.
  ASSERT_TRUE(x.FocusSteadily(*prefs));
  ASSERT_TRUE(x.TypeText("Newname"));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "KeldarChat Options").has_value(); }, 15000));
  ASSERT_TRUE(WaitFor([&] { return NameMessages("Newname") >= 1; }, 15000)) << "no new name reached the server";
  EXPECT_EQ(NameMessages("Newname"), 1);
  // Closing the window saved the settings, written off the loop: on the disk while the
  // program runs on.
  EXPECT_TRUE(WaitFor([&] { return nameSaved(run, "Newname"); }, 15000)) << "closing Options did not write the settings";
  // Opened and closed again unchanged, it sends the name once more.
  ASSERT_TRUE(x.FocusSteadily(*window));
  prefs = clickOptions(x, run, window);
  ASSERT_TRUE(prefs);
  ASSERT_TRUE(x.FocusSteadily(*prefs));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "KeldarChat Options").has_value(); }, 15000));
  ASSERT_TRUE(WaitFor([&] { return NameMessages("Newname") >= 2; }, 15000)) << "an unchanged name was not sent again";
  // The server answers nothing in between, so a third name would already be here with the
  // next message the client sends: the goodbye.
  CloseAndExpectCleanEnd();
  EXPECT_EQ(NameMessages("Newname"), 2);
  kc_app_test::WithProfilePrefs(run, [] {
    Pref::LoadSavePrefs(true);
    EXPECT_EQ(Pref::nametext(), "Newname") << "the settings file holds it first";
  });
}

class ProgramPrefsLogFile : public kc_app_test::LoggedOnProgram {
protected:
  ProgramPrefsLogFile() : LoggedOnProgram("prefslogfile") {}
  // The archive file that holds the text, under the profile.
  std::optional<std::filesystem::path> archiveHolding(const std::string& text) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(run.profile, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (ec) break;
      if (it->is_regular_file() && it->path().extension() == ".html" &&
          kc_app_test::ReadText(it->path()).find(text) != std::string::npos)
        return it->path();
    }
    return std::nullopt;
  }
};

// Options opened on its Log pane and closed by Return with nothing changed: the tab goes on
// writing to the file it has open, which is never closed to be opened again (a reopening
// tells "Continuing chat logging to file" in the chat log each time).
TEST_F(ProgramPrefsLogFile, AnOptionsCloseThatChangesNoLoggingKeepsTheOpenFile) {
  ASSERT_TRUE(FocusMainWindow());
  server.Send(Message(T("talk"), std::string("first words") + '\0', kVisitorId, false));
  std::optional<std::filesystem::path> file;
  ASSERT_TRUE(WaitFor([&] { return (file = archiveHolding("first words")).has_value(); }, 20000))
      << "the line was not archived";
  // The program's closing of a file it writes; the test's own reads close without writing.
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, file->c_str(), IN_CLOSE_WRITE), 0);
  auto prefs = kc_app_test::clickOptions(x, run, window);
  ASSERT_TRUE(prefs) << "no preferences window came up";
  std::optional<kc_test::XObserver::Image> shot;
  ASSERT_TRUE(WaitFor([&] { return (shot = x.Grab(*prefs)) && shot->width >= 720; }, 10000));
  ASSERT_TRUE(x.Click(*prefs, 50, shot->height - 638 + 3 * 28 + 14));  // the "Log" row
  ASSERT_TRUE(x.FocusSteadily(*prefs));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "KeldarChat Options").has_value(); }, 15000));
  server.Send(Message(T("talk"), std::string("later words") + '\0', kVisitorId, false));
  ASSERT_TRUE(WaitFor([&] { return archiveHolding("later words") == file; }, 20000))
      << "the later line did not reach the same file";
  int closes = 0;
  alignas(inotify_event) char events[4096];
  for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
    for (char* at = events; at < events + n; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
      if (reinterpret_cast<inotify_event*>(at)->mask & IN_CLOSE_WRITE) ++closes;
  close(watch);
  EXPECT_EQ(closes, 0) << "the archive file was closed and opened again";
  CloseAndExpectCleanEnd();
}

class ProgramPrefsNameOffline : public kc_app_test::LoggedOnProgram {
protected:
  ProgramPrefsNameOffline() : LoggedOnProgram("prefsnameoffline") {}
  void SetUp() override {
    kc_app_test::WithProfilePrefs(run, [] {
      Pref::autoReconnectMinutes = 1;  // a lost tab is dialled again
      Pref::LoadSavePrefs(false);
    });
    LoggedOnProgram::SetUp();
  }
};

// A name saved while the shown tab has lost its connection is the tab's own from then on:
// its next log-on carries it.
TEST_F(ProgramPrefsNameOffline, ANameSavedWhileTheTabIsDisconnectedIsTheOneItLogsOnWithAgain) {
  ASSERT_TRUE(FocusMainWindow());
  server.NextConnection();  // the connection ends; what follows is for the next one
  const auto ring = [&] { return kc_app_test::ReadText(run.SessionLog().parent_path() / "crashring.log"); };
  ASSERT_TRUE(WaitFor([&] { return ring().find("[ROOM] Connection lost.") != std::string::npos; }, 20000)) << ring();

  // Without a connection the toolbar is gone: Edit's last item, "Preferences...".
  std::optional<kc_test::XObserver::WindowId> prefs;
  ASSERT_TRUE(WaitFor([&] {
    if (!x.FocusSteadily(*window)) return false;
    x.PressKey("F10");
    x.PressKey("Right");
    x.PressKey("Up");
    x.PressKey("Return");
    return WaitFor([&] { return (prefs = x.MappedWindowTitled(run.pid, "KeldarChat Options")).has_value(); }, 8000);
  }, 60000)) << "no preferences window came up";
  ASSERT_TRUE(x.FocusSteadily(*prefs));
  ASSERT_TRUE(x.TypeText("Newname"));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitled(run.pid, "KeldarChat Options").has_value(); }, 15000));

  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.PressKey("r", true, true));  // try now rather than at the wait's end
  server.Send(kc_test::Opening(false));
  // Whatever the tab sends before it, the log-on names the user at its offset 20.
  std::string got;
  size_t regi = std::string::npos;
  ASSERT_TRUE(WaitFor([&] {
    got = server.Received();
    regi = got.find("regi");
    return server.Accepted() >= 2 && regi != std::string::npos && got.size() >= regi + 140;
  }, 60000)) << "the lost tab was not dialled again\n" << ring();
  EXPECT_EQ(got.substr(regi + 20, 8), std::string(1, char(7)) + "Newname");
  run.Kill();
}

}  // namespace
