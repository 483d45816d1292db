// The running program's windows sized from outside far below their minimum, as a person
// drags a corner in: each holds at a size where its list or text box still shows a whole row
// or line of what it holds, and the toolkit warns of nothing (a scroll bar given less room
// than it needs writes a critical warning). The classic Prop Bag, opened at a stored width,
// can be narrowed to what its list headings need. Without a window manager and under one.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/Pref.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramMenus.h"
#include "tests/app/ProgramWindowPlace.h"
#include "tests/app/TestFiles.h"
#include "tests/support/WindowManagerRun.h"

namespace kc_app_test {
namespace minimums {
namespace {

using WindowId = kc_test::XObserver::WindowId;
using Image = kc_test::XObserver::Image;

constexpr int kTools = 5, kHelp = 6;  // on the main window's menu bar
constexpr int kPropBag = 7, kSounds = 10, kAbout = 1;  // their items, by the Downs that reach them

// Where the rows of text of a box stand in the window's image: the first and last line of
// pixels, within the box, that hold text (dark on the light ground of the themes in use).
struct TextRows {
  int first = -1, last = -1;
};
TextRows TextIn(const Image& img, int left, int top, int right, int bottom) {
  TextRows rows;
  for (int y = std::max(top, 0); y < std::min(bottom, img.height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, img.width); ++x) {
      const uint32_t px = img.At(x, y);
      if (((px >> 16 & 0xFF) + (px >> 8 & 0xFF) + (px & 0xFF)) < 3 * 0x70) {
        if (rows.first < 0) rows.first = y;
        rows.last = y;
        break;
      }
    }
  return rows;
}

struct Case {
  const char* what;
  int menu, down;
  const char* title;
  int askW, askH;  // asked from outside
  // Whether the image of the window at the size it holds shows its box's content whole;
  // what it shows otherwise.
  std::function<std::string(const Image&)> shows;
  bool classicBag = false;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// About's credits stand 20 from the left and the bottom, from 144 down; their scroll bar
// takes the right. They begin with an empty line: text must show below it.
std::string CreditsShow(const Image& img) {
  const TextRows t = TextIn(img, 22, 144, 330, img.height - 20);
  if (t.first < 0) return "no credits text in the box, " + std::to_string(img.height - 164) + " high";
  if (t.last >= img.height - 21) return "the credits' text cut at the box's bottom";
  return "";
}
// Sounds' list runs from above the top to 50 above the bottom; the file's name in its first
// row must show whole.
std::string SoundRowShows(const Image& img) {
  const TextRows t = TextIn(img, 4, 0, 200, img.height - 50);
  if (t.first < 0) return "no row in the list, " + std::to_string(img.height - 50) + " high";
  if (t.last >= img.height - 51) return "the row's name cut at the list's bottom";
  return "";
}
// The classic bag opens at the stored 475 wide; its headings need far less.
std::string NarrowedBelowStored(const Image& img) {
  return img.width < 475 ? "" : "it holds " + std::to_string(img.width) + " wide, as stored";
}

const Case kCases[] = {
    {"About, asked 1 x 1", kHelp, kAbout, "About KeldarChat", 1, 1, CreditsShow},
    {"About, asked 150 x 120", kHelp, kAbout, "About KeldarChat", 150, 120, CreditsShow},
    {"Sounds, asked 1 x 1", kTools, kSounds, "Sounds", 1, 1, SoundRowShows},
    {"the classic Prop Bag with its list 289 high, asked 1 x 1", kTools, kPropBag, "Prop Bag", 1, 1,
     NarrowedBelowStored, true},
};

class ProgramMinimums : public LoggedOnProgram, public ::testing::WithParamInterface<std::tuple<Case, bool>> {
protected:
  ProgramMinimums() : LoggedOnProgram("minimums") {
    run.stderrFile = run.profile / "stderr.txt";
    WriteText(run.profile / "data" / "KeldarChat" / "Media" / "Sounds" / "doorbell.wav", "RIFF");
    const Case& c = std::get<0>(GetParam());
    WithProfilePrefs(run, [&] {
      Pref::classicPropBag = c.classicBag;
      Pref::catListboxHeight = 289;
      Pref::PropwinXY = {100, 120, 600, 475};
      Pref::LoadSavePrefs(false);
    });
  }
  void SetUp() override {
    ASSERT_EQ(kc_test::StartWindowManagerIf(std::get<1>(GetParam()), wm), "");
    LoggedOnProgram::SetUp();
  }

  std::optional<WindowId> Open(const Case& c) {
    std::optional<WindowId> shown;
    WaitFor([&] {
      if (!ChooseFromMenuBar(x, *window, c.menu, c.down)) return false;
      return WaitFor([&] { return (shown = x.MappedWindowTitled(run.pid, c.title)).has_value(); }, 8000);
    }, 40000);
    return shown;
  }

  std::optional<kc_test::WindowManagerRun> wm;
};

TEST_P(ProgramMinimums, SizedFarDownItStillShowsARowOfItsContentAndTheToolkitWarnsOfNothing) {
  const Case& c = std::get<0>(GetParam());
  ASSERT_TRUE(FocusMainWindow());
  const auto shown = Open(c);
  ASSERT_TRUE(shown) << "the menu opened no window titled " << c.title;
  const auto opened = StillPlace(x, *shown);
  ASSERT_TRUE(opened);
  ASSERT_TRUE(x.Resize(*shown, c.askW, c.askH));
  // It holds once it has moved from its opening size and stands still.
  std::optional<ScreenPlace> held;
  ASSERT_TRUE(WaitFor([&] {
    held = StillPlace(x, *shown);
    return held && (held->w != opened->w || held->h != opened->h);
  }, 20000)) << "it kept its opening size";
  std::string why = "never grabbed";
  EXPECT_TRUE(WaitFor([&] {
    const auto image = x.Grab(*shown);
    return image && (why = c.shows(*image)).empty();
  }, 10000)) << "at " << held->w << " x " << held->h << ": " << why;
  EXPECT_EQ(ReadText(run.stderrFile).find("Gtk-CRITICAL"), std::string::npos) << ReadText(run.stderrFile);
  run.Kill();
}

INSTANTIATE_TEST_SUITE_P(Windows, ProgramMinimums, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                           std::string name = std::to_string(info.index / 2) + (std::get<1>(info.param) ? "UnderOpenbox" : "WithoutWindowManager");
                           return name;
                         });

}  // namespace
}  // namespace minimums
}  // namespace kc_app_test
