// The running program's windows that size themselves as they open, sized by the user and
// closed: each reopens at the size it was closed at, and the Prop Bag's category list at the
// height stored for it. Their own opening reads the size the stored one gave them. The same
// holds under a window manager (openbox, started for the test), which answers a size some
// time after the program asks for it, also once the band above a bag's category list was
// dragged, which raises the bag's minimum height, and for the other kind of bag, which opens
// at the size and the list height the first one stored. Sized large and then below its
// minimum, it comes back at the size it held.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/Pref.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/app/ProgramWindowPlace.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XPointer.h"

namespace kc_app_test {
namespace {

using WindowId = kc_test::XObserver::WindowId;

constexpr int kTools = 5;  // on the main window's menu bar
constexpr int kPropBag = 7, kDecorationBag = 13;  // its items, by the Downs that reach them
// View > Classic Windows > Prop Bag: the bar's third menu, its eighth item, the fourth of that.
constexpr int kView = 2, kClassicWindows = 8, kClassicPropBag = 4;

struct Case {
  const char* what;
  bool classicBag;
  int catsH;               // the stored category list height; 0 leaves the first run's
  Pref::Place storedBag;   // the Prop Bag's stored place and size (top, left, height, width)
  int item;
  const char* title;
  int w, h;                // sized to by the user before the close
  int dragUp;              // the band above the category list dragged up by so much; 0: not
  bool thenOther;          // then the other kind of bag opened from the size this one stored
  int catsHAfter;          // the list height the last close stores; 0: not looked at
  int w2 = 0, h2 = 0;      // then sized to this, below its minimum; 0: not
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

const Case kCases[] = {
    // No decoration stored: the grid shows its empty text, which no longer widens the picker
    // from its design size over the size stored.
    {"the decoration picker with no decoration stored", false, 0, {}, kDecorationBag, "Decorations", 640, 470, 0, false, 0},
    // The classic bag's list headings do not fit its design width in the font in use.
    {"the classic Prop Bag", true, 0, {}, kPropBag, "Prop Bag", 480, 640, 0, false, 0},
    // A list 200 high fits a bag 640 high, not the design height.
    {"the Prop Bag with its list 200 high", false, 200, {100, 120, 640, 420}, kPropBag, "Prop Bag", 440, 660, 0, false, 200},
    // The list dragged taller raises the minimum height past the design height, which the
    // window manager's answer to the first size of the opening must not bring back.
    {"the Prop Bag with its list dragged taller", false, 89, {}, kPropBag, "Prop Bag", 480, 720, 100, true, 189},
    {"the classic Prop Bag with its list dragged taller", true, 86, {}, kPropBag, "Prop Bag", 480, 640, 100, true, 186},
    // Sized large, then below its minimum, which it holds: that size, not one from before it
    // settled, comes back.
    {"the decoration picker sized large then small", false, 0, {}, kDecorationBag, "Decorations", 640, 700, 0, false, 0,
     200, 200},
};

class ProgramReopenSize : public LoggedOnProgram, public ::testing::WithParamInterface<Case> {
protected:
  ProgramReopenSize() : LoggedOnProgram("reopensize") {
    run.stderrFile = run.profile / "stderr.txt";
    const Case& c = GetParam();
    WithProfilePrefs(run, [&] {
      Pref::classicPropBag = c.classicBag;
      if (c.catsH) Pref::catListboxHeight = uint16_t(c.catsH);
      if (!c.storedBag.empty()) Pref::PropwinXY = c.storedBag;
      Pref::LoadSavePrefs(false);
    });
  }
  void SetUp() override {
    ASSERT_TRUE(pointer.Ok());
    LoggedOnProgram::SetUp();
  }

  // Chooses the Tools item until the window of that title is up (a key typed while the
  // program is still busy can be lost).
  std::optional<WindowId> Open(const Case& c) {
    std::optional<WindowId> shown;
    WaitFor([&] {
      if (!ChooseFromMenuBar(x, *window, kTools, c.item)) return false;
      return WaitFor([&] { return (shown = x.MappedWindowTitled(run.pid, c.title)).has_value(); }, 8000);
    }, 40000);
    return shown;
  }


  void Close(WindowId w) {
    ASSERT_TRUE(x.SendDelete(w));
    ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(w); }, 20000)) << "it did not close";
  }

  // The band above the category list, list high, in a bag h high, dragged up by dy. The
  // window keeps its size: the list takes the height from the grid above it.
  void DragListBand(WindowId w, bool classic, int h, int list, int dy) {
    // The classic list stands 5 above the bottom and its band just above it; the new bag's
    // list 4 above the bottom, its band of 6 above that.
    const int band = classic ? h - 5 - list - 3 : h - 4 - list - 3;
    ASSERT_TRUE(pointer.Drag(w, 40, band, 40, band - dy));
    // The drag's end is read once the program has answered what came before it.
    ASSERT_TRUE(Settled(w));
  }

  // View > Classic Windows > Prop Bag: the other kind of bag from now on.
  void SwitchBagKind() {
    ASSERT_TRUE(FocusMainWindow());
    ASSERT_TRUE(ChooseFromMenuBar(x, *window, kView, kClassicWindows, kClassicPropBag));
  }

  void Check() {
    const Case& c = GetParam();
    ASSERT_TRUE(FocusMainWindow());
    auto shown = Open(c);
    ASSERT_TRUE(shown) << "Tools opened no window titled " << c.title << "\n" << ReadText(run.stderrFile);
    const auto first = Settled(*shown);
    ASSERT_TRUE(first) << "it did not settle\n" << ReadText(run.stderrFile);
    if (!c.storedBag.empty()) {
      EXPECT_EQ(Size(first), std::to_string(c.storedBag[3]) + "x" + std::to_string(c.storedBag[2])) << "the stored size";
    }
    // Sized by the user: its frame pulled to the new size.
    ASSERT_TRUE(x.Resize(*shown, c.w, c.h));
    std::optional<ScreenPlace> sized;
    ASSERT_TRUE(WaitFor([&] { return (sized = PlaceOf(x, *shown)) && sized->w == c.w && sized->h == c.h; }, 20000))
        << "it stands at " << Size(sized);
    sized = Settled(*shown);
    ASSERT_TRUE(sized);
    if (c.w2) {
      const ScreenPlace large = *sized;
      ASSERT_TRUE(x.Resize(*shown, c.w2, c.h2));
      ASSERT_TRUE(WaitFor([&] { return (sized = PlaceOf(x, *shown)) && (sized->w != large.w || sized->h != large.h); },
                          20000))
          << "it stayed at " << Size(sized);
      sized = Settled(*shown);
      ASSERT_TRUE(sized);
    }
    if (c.dragUp) {
      ASSERT_NO_FATAL_FAILURE(DragListBand(*shown, c.classicBag, sized->h, c.catsH, c.dragUp));
      EXPECT_EQ(Size(PlaceOf(x, *shown)), Size(sized)) << "the drag sized the window";
    }
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE("reopened " + std::to_string(round) + " time(s)");
      Close(*shown);
      ASSERT_TRUE(shown = Open(c)) << "it did not open again";
      const auto again = Settled(*shown);
      EXPECT_EQ(Size(again), Size(sized)) << "closed at " << Size(sized);
    }
    Close(*shown);
    if (c.thenOther) {
      SCOPED_TRACE("the other kind of bag");
      ASSERT_NO_FATAL_FAILURE(SwitchBagKind());
      ASSERT_TRUE(shown = Open(c)) << "the other bag did not open";
      EXPECT_EQ(Size(Settled(*shown)), Size(sized)) << "the first bag was closed at " << Size(sized);
      Close(*shown);
    }
    CloseAndExpectCleanEnd();
    if (c.catsHAfter) {
      WithProfilePrefs(run, [&] {
        Pref::LoadSavePrefs(true);
        EXPECT_EQ(int(Pref::catListboxHeight), c.catsHAfter) << "the list height the close stored";
      });
    }
  }

  static std::string Size(const std::optional<ScreenPlace>& r) {
    return r ? std::to_string(r->w) + "x" + std::to_string(r->h) : std::string("gone");
  }

  kc_test::XPointer pointer;
};

// Under a window manager, as a person's desktop has one.
class ProgramReopenSizeManaged : public ProgramReopenSize {
protected:
  void SetUp() override {
    ASSERT_EQ(wm.Failure(), "");
    ProgramReopenSize::SetUp();
  }
  kc_test::WindowManagerRun wm;
};

TEST_P(ProgramReopenSize, ItReopensAtTheSizeItWasClosedAt) { Check(); }
TEST_P(ProgramReopenSizeManaged, ItReopensAtTheSizeItWasClosedAt) { Check(); }

INSTANTIATE_TEST_SUITE_P(Windows, ProgramReopenSize, ::testing::ValuesIn(kCases));
INSTANTIATE_TEST_SUITE_P(Windows, ProgramReopenSizeManaged, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace kc_app_test
