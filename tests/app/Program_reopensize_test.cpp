// The running program's windows that size themselves as they open, sized by the user and
// closed: each reopens at the size it was closed at, and the Prop Bag's category list at the
// height stored for it. Their own opening reads the size the stored one gave them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/Pref.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/app/ProgramWindowPlace.h"

namespace kc_app_test {
namespace {

using WindowId = kc_test::XObserver::WindowId;

constexpr int kTools = 5;  // on the main window's menu bar
constexpr int kPropBag = 7, kDecorationBag = 13;  // its items, by the Downs that reach them

struct Case {
  const char* what;
  bool classicBag;
  int catsH;               // the stored category list height; 0 leaves the first run's
  Pref::Place storedBag;   // the Prop Bag's stored place and size (top, left, height, width)
  int item;
  const char* title;
  int w, h;                // sized to by the user before the close
  int catsHAfter;          // the list height the last close stores; 0: not looked at
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

const Case kCases[] = {
    // No decoration stored: the grid shows its empty text, which no longer widens the picker
    // from its design size over the size stored.
    {"the decoration picker with no decoration stored", false, 0, {}, kDecorationBag, "Decorations", 640, 470, 0},
    // The classic bag's list headings do not fit its design width in the font in use.
    {"the classic Prop Bag", true, 0, {}, kPropBag, "Prop Bag", 480, 640, 0},
    // A list 200 high fits a bag 640 high, not the design height.
    {"the Prop Bag with its list 200 high", false, 200, {100, 120, 640, 420}, kPropBag, "Prop Bag", 440, 660, 200},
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

  // Its size once its opening is done: the program has answered a ping sent after the window
  // showed, so that the sizes its opening asked for are asked, and then the size holds still.
  std::optional<ScreenPlace> Settled(WindowId w) {
    const auto pongs = [&] {
      size_t n = 0;
      for (const auto& m : kc_test::SplitMessages(server.Received(), false, 140)) n += m.type == "pong";
      return n;
    };
    const size_t before = pongs();
    server.Send(Message(T("ping"), "", 0, false));
    if (!WaitFor([&] { return pongs() > before; }, 20000)) return std::nullopt;
    return StillPlace(x, w);
  }

  void Close(WindowId w) {
    ASSERT_TRUE(x.SendDelete(w));
    ASSERT_TRUE(WaitFor([&] { return !x.IsMapped(w); }, 20000)) << "it did not close";
  }
};

std::string Size(const std::optional<ScreenPlace>& r) {
  return r ? std::to_string(r->w) + "x" + std::to_string(r->h) : std::string("gone");
}

TEST_P(ProgramReopenSize, ItReopensAtTheSizeItWasClosedAt) {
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
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("reopened " + std::to_string(round) + " time(s)");
    Close(*shown);
    ASSERT_TRUE(shown = Open(c)) << "it did not open again";
    const auto again = Settled(*shown);
    EXPECT_EQ(Size(again), Size(sized)) << "closed at " << Size(sized);
  }
  Close(*shown);
  CloseAndExpectCleanEnd();
  if (c.catsHAfter) {
    WithProfilePrefs(run, [&] {
      Pref::LoadSavePrefs(true);
      EXPECT_EQ(int(Pref::catListboxHeight), c.catsHAfter) << "the list height the close stored";
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ProgramReopenSize, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace kc_app_test
