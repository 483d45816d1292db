// The running program's windows under a window manager (openbox, started for the test), which
// carries a move out some time after the program asks for it: a window closed where the user
// dragged it, or where it opened, reopens there, whichever item opens it; one with no place
// stored opens where its kind puts it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "core/Pref.h"

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/app/ProgramWindowPlace.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"

namespace kc_app_test {
namespace {

using WindowId = kc_test::XObserver::WindowId;

constexpr int kTools = 5;  // on the main window's menu bar
// Its items, by the Downs that reach them from the top (separators take none).
enum ToolsItem {
  kDraw = 6,
  kPropBag = 7,
  kSmileyFaces = 9,
  kSounds = 10,
  kAvatarMacros = 11,
  kNickDecorations = 12,
  kDecorationBag = 13,
};

using Rect = ScreenPlace;
std::string Text(const std::optional<Rect>& r) {
  return r ? std::to_string(r->x) + "," + std::to_string(r->y) + " " + std::to_string(r->w) + "x" + std::to_string(r->h)
           : std::string("gone");
}

class ProgramWindowPlaces : public LoggedOnProgram {
protected:
  ProgramWindowPlaces() : LoggedOnProgram("windowplaces") {}
  void SetUp() override {
    ASSERT_EQ(wm.Failure(), "");
    ASSERT_TRUE(pointer.Ok());
    LoggedOnProgram::SetUp();
  }

  std::optional<Rect> RectOf(WindowId w) { return PlaceOf(x, w); }

  // Chooses the Tools item until the window of that title is up (a key typed while the
  // program is still busy can be lost), then waits for the window manager to have framed it.
  std::optional<WindowId> Open(ToolsItem item, const std::string& title) {
    std::optional<WindowId> shown;
    WaitFor([&] {
      if (!ChooseFromMenuBar(x, *window, kTools, item)) return false;
      return WaitFor([&] { return (shown = x.MappedWindowTitled(run.pid, title)).has_value(); }, 8000);
    }, 40000);
    if (shown) WaitFor([&] { return x.AllowedActions(*shown).has_value(); }, 20000);
    return shown;
  }


  // The title bar's close button, as the window manager sends it.
  void Close(WindowId w) {
    ASSERT_TRUE(x.SendDelete(w));
    ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(w); }, 20000)) << "it did not close";
  }

  // Drags the window by its title bar, just above its content, by (dx, dy); where it ends
  // up, none when that is not by the pointer's way. From where it stands once its opening is
  // done: a size its opening still asks for would otherwise move the frame under the pointer,
  // or change the size read before the drag.
  std::optional<Rect> DragBy(WindowId w, int dx, int dy) {
    const auto from = Settled(w);
    if (!from) return std::nullopt;
    Rect want = *from;
    want.x += dx;
    want.y += dy;
    pointer.Drag(w, from->w / 2, -8, from->w / 2 + dx, -8 + dy);
    std::optional<Rect> now;
    return WaitFor([&] { return (now = RectOf(w)) && *now == want; }, 20000) ? now : std::nullopt;
  }

  // Whether the window comes to stand at r.
  ::testing::AssertionResult StandsAt(WindowId w, const Rect& r) {
    std::optional<Rect> now;
    if (WaitFor([&] { return (now = RectOf(w)) && *now == r; }, 20000)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << Text(now) << ", not at " << Text(r);
  }

  // The window open from one item, dragged by (dx, dy) and closed, then opened from the
  // other: it stands where it was closed, at the size it had. The reopened window.
  std::optional<WindowId> ReopensWhereDragged(WindowId shown, int dx, int dy, ToolsItem again,
                                              const std::string& title) {
    const auto moved = DragBy(shown, dx, dy);
    EXPECT_TRUE(moved) << "the drag did not move it by the pointer's way";
    if (!moved) return std::nullopt;
    Close(shown);
    const auto reopened = Open(again, title);
    EXPECT_TRUE(reopened) << "it did not open again";
    if (reopened) {
      EXPECT_TRUE(StandsAt(*reopened, *moved));
    }
    return reopened;
  }

  kc_test::WindowManagerRun wm;
  kc_test::XPointer pointer;
};

// Tools > Prop Bag first opens over the main window, across its middle and a third down;
// dragged away and closed, it opens again where it was, its left as well as its top.
TEST_F(ProgramWindowPlaces, ThePropBagReopensWhereItWasDragged) {
  ASSERT_TRUE(FocusMainWindow());
  const auto main = RectOf(*window);
  ASSERT_TRUE(main);
  auto bag = Open(kPropBag, "Prop Bag");
  ASSERT_TRUE(bag) << "Tools > Prop Bag opened no window";
  std::optional<Rect> first;
  EXPECT_TRUE(WaitFor([&] {
    return (first = RectOf(*bag)) && first->x == main->x + (main->w - first->w) / 2 &&
           first->y == main->y + (main->h - first->h) / 3;
  }, 20000)) << "at " << Text(first) << ", the main window at " << Text(main);
  const std::pair<int, int> drags[] = {{150, 60}, {-90, 40}, {60, -80}};
  for (const auto& [dx, dy] : drags) {
    SCOPED_TRACE("dragged by " + std::to_string(dx) + "," + std::to_string(dy));
    ASSERT_TRUE(bag = ReopensWhereDragged(*bag, dx, dy, kPropBag, "Prop Bag"));
  }
  run.Kill();
}

// The decorations window, dragged and closed after Tools > Nick Decorations opened it,
// opens from Tools > Decoration Bag where it was closed, and the other way round.
TEST_F(ProgramWindowPlaces, TheDecorationsWindowReopensWhereItWasDraggedFromTheOtherItem) {
  ASSERT_TRUE(FocusMainWindow());
  auto picker = Open(kNickDecorations, "Decorations");
  ASSERT_TRUE(picker) << "Tools > Nick Decorations opened no window";
  ASSERT_TRUE(picker = ReopensWhereDragged(*picker, -120, -70, kDecorationBag, "Decorations"));
  ASSERT_TRUE(picker = ReopensWhereDragged(*picker, 90, 50, kNickDecorations, "Decorations"));
  run.Kill();
}

// A window opened and closed again without a move reopens where it stood each time: the
// place it stored is the one it was given, left and top.
TEST_F(ProgramWindowPlaces, AnUnmovedWindowReopensWhereItStood) {
  ASSERT_TRUE(FocusMainWindow());
  const struct {
    ToolsItem item;
    const char* title;
  } windows[] = {
      {kSounds, "Sounds"}, {kSmileyFaces, "Smiley Faces"}, {kAvatarMacros, "Avatar Macros"}, {kDraw, "Draw"}};
  for (const auto& item : windows) {
    SCOPED_TRACE(item.title);
    std::optional<Rect> first;
    for (int round = 0; round < 4; ++round) {
      const auto shown = Open(item.item, item.title);
      ASSERT_TRUE(shown) << "round " << round << ": no window";
      if (!first) first = Settled(*shown);
      ASSERT_TRUE(first);
      EXPECT_TRUE(StandsAt(*shown, *first)) << "round " << round;
      Close(*shown);
    }
  }
  run.Kill();
}

// The chat log without its title bar, its stored place hanging over the screen's left or
// top edge (enough of it shows for the place to be taken), opens whole on the screen and
// stays there once its place has been settled, with no window manager and under one.
TEST(ProgramChatLogPlaces, AStoredPlaceOverTheLeftOrTopEdgeOpensTheLogWhole) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  const struct {
    const char* what;
    Pref::Place place;  // top, left, height, width
  } places[] = {
      {"55 over the left edge", {25, -55, 600, 400}},
      {"30 over the top edge", {-30, 100, 600, 400}},
  };
  for (const bool managed : {false, true}) {
    std::optional<kc_test::WindowManagerRun> wm;
    if (managed) {
      wm.emplace();
      ASSERT_EQ(wm->Failure(), "");
    }
    for (const auto& p : places) {
      SCOPED_TRACE(std::string(p.what) + (managed ? ", under openbox" : ", no window manager"));
      kc_test::XObserver x;
      ASSERT_TRUE(x.Ok()) << "no X display";
      ProgramRun run {"logplace"};
      WithProfilePrefs(run, [&] {
        Pref::LoadSavePrefs(true);
        Pref::chatLogPrototypeXY = p.place;
        Pref::chatLogNoTitleBar = true;
        Pref::LoadSavePrefs(false);
      });
      ASSERT_TRUE(run.Start({}));
      std::optional<WindowId> log;
      ASSERT_TRUE(WaitFor([&] { return (log = x.MappedWindowTitled(run.pid, "Chat Log")).has_value(); }, 30000))
          << "no chat log at start";
      // Its place is put back once a quarter second after it was placed: looked at after that.
      const auto ring = [&] { return ReadText(run.SessionLog().parent_path() / "crashring.log"); };
      ASSERT_TRUE(WaitFor([&] { return ring().find("[LOGPOS] settle html") != std::string::npos; }, 30000)) << ring();
      const auto at = StillPlace(x, *log);
      ASSERT_TRUE(at);
      EXPECT_TRUE(at->x >= 0 && at->y >= 0 && at->x + at->w <= 1280 && at->y + at->h <= 1024)
          << "at " << Text(at) << " on a screen of 1280x1024";
      run.Kill();
    }
  }
}

}  // namespace
}  // namespace kc_app_test
