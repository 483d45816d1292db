// The real program's decoration picker: Tools > Decoration Bag opens it over two stored
// decorations; a press on a cell wears that decoration (the others are told, the own tag
// shows it), None takes it off, Save tells the chat log, and the choice is in the
// preferences after quitting.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/Pref.h"
#include "platform/data/Digest.h"
#include "platform/draw/Picture.h"
#include "tests/app/ProgramDecorationKit.h"
#include "tests/app/ProgramMenus.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/ProgramWindowPlace.h"
#include "tests/app/TestFiles.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "tests/wire/WireMessages.h"

namespace {

namespace fs = std::filesystem;
using kc_app_test::Big32;
using kc_app_test::DecorationIdOf;
using kc_app_test::SolidPng;
using kc_app_test::Occupant;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;

constexpr int32_t kOwnId = 12;
constexpr int32_t kVisitorId = 31;

// The program in the garden with a visitor, its decoration picker open from the Tools menu.
void OpenInGarden(kc_test::XObserver& x, ProgramRun& run, kc_test::ScriptedServer& server,
                  std::optional<kc_test::XObserver::WindowId>& main, std::optional<kc_test::XObserver::WindowId>& picker) {
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId, kc_app_test::GardenWithSpot("Gate", "") +
                                               Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false) +
                                               Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  ASSERT_TRUE(WaitFor([&] { return (main = x.MappedWindowTitleStarting(run.pid, "Testbed - ")).has_value(); }, 20000))
      << ReadText(run.SessionLog());
  ASSERT_TRUE(x.FocusSteadily(*main));
  picker = kc_app_test::OpenDecorationBag(x, run, *main);
  ASSERT_TRUE(picker) << "the picker did not open";
}

// A decoration stored in the run's decorations folder, hoursOld hours old (the grid puts the
// newest first); its file.
fs::path StoreDecoration(const ProgramRun& run, const std::string& png, int hoursOld) {
  const fs::path folder = run.profile / "data" / "KeldarChat" / "decorations";
  fs::create_directories(folder);
  const fs::path file = folder / (std::to_string(DecorationIdOf(png)) + ".png");
  kc_app_test::WriteText(file, png);
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(hoursOld));
  return file;
}
// A solid 80 x 24 one.
fs::path StoreSolid(const ProgramRun& run, uint32_t rgb, int hoursOld) {
  return StoreDecoration(run, SolidPng(80, 24, rgb), hoursOld);
}

// A right-click on the picker's point, then the menu's last item, "Delete from my computer".
void DeleteFromCellMenu(kc_test::XObserver& x, kc_test::XPointer& pointer, kc_test::XObserver::WindowId picker, int px,
                        int py) {
  const auto menu = kc_app_test::RightClickMenu(x, pointer, picker, px, py);
  ASSERT_TRUE(menu) << "a right-click on the cell opened no menu";
  int mx = 0, my = 0, mw = 0, mh = 0;
  ASSERT_TRUE(WaitFor([&] { return x.ScreenRect(*menu, mx, my, mw, mh) && mh > 40; }, 15000));
  ASSERT_TRUE(pointer.Click(*menu, mw / 2, mh - 16));
  x.ParkPointer();
}

TEST(ProgramDecoPicker, TheBagWearsACellAndNoneTakesItOff) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  x.ParkPointer();
  ProgramRun run {"decopicker"};
  // Two stored decorations, the orange one newer: it takes the first cell.
  const std::string orange = SolidPng(80, 24, 0xFF8800), teal = SolidPng(80, 24, 0x008888);
  StoreDecoration(run, orange, 0);
  StoreDecoration(run, teal, 2);
  const int64_t orangeId = DecorationIdOf(orange), tealId = DecorationIdOf(teal);

  kc_test::ScriptedServer server;
  std::optional<kc_test::XObserver::WindowId> main, picker;
  OpenInGarden(x, run, server, main, picker);
  if (HasFatalFailure()) return;

  // The first cell: the orange decoration, worn and announced.
  const std::string wornOrange = Big32(kVisitorId) + "deco" + std::to_string(orangeId);
  ASSERT_TRUE(WaitFor(
      [&] {
        x.Click(*picker, 8 + 8 + 40, 8 + 8 + 20);
        return server.WaitForText(wornOrange, 0, 1000);
      },
      20000))
      << ReadText(run.SessionLog());
  // Around the own tag at (200, 220) of the room, left of the picker in the screen's middle.
  EXPECT_TRUE(WaitFor(
      [&] {
        auto image = x.Grab(*main);
        auto box = image ? kc_app_test::FindColour(*image, 0xFF8800) : std::nullopt;
        return box && box->left < 400;
      },
      20000))
      << "the own tag does not show the decoration";

  // None: 0 goes out.
  const size_t before = server.ReceivedSize();
  const std::string none = Big32(kVisitorId) + "deco0";
  ASSERT_TRUE(WaitFor(
      [&] {
        x.Click(*picker, 216 + 36, 488 + 11);
        return server.WaitForText(none, before, 1000);
      },
      20000));
  // The teal one, then quit: the choice is kept.
  const std::string wornTeal = Big32(kVisitorId) + "deco" + std::to_string(tealId);
  ASSERT_TRUE(WaitFor(
      [&] {
        x.Click(*picker, 172 + 40, 8 + 8 + 20);
        return server.WaitForText(wornTeal, 0, 1000);
      },
      20000));
  // Save: the teal one is stored already; the room's chat log (kept on file) says so.
  auto logged = [&](const std::string& text) {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(run.profile / "data", ec))
      if (e.is_regular_file() && e.path().extension() != ".png" &&
          ReadText(e.path()).find(text) != std::string::npos)
        return true;
    return false;
  };
  ASSERT_TRUE(WaitFor(
      [&] {
        x.Click(*picker, 8 + 36, 456 + 11);
        return WaitFor([&] { return logged("This decoration is already in your bag."); }, 1000);
      },
      20000))
      << "no Save line in the chat log";
  ASSERT_TRUE(x.SendDelete(*main));
  ASSERT_TRUE(run.WaitForExit(20000));
  kc_app_test::WithProfilePrefs(run, [&] {
    EXPECT_FALSE(Pref::LoadSavePrefs(true));
    EXPECT_EQ(Pref::currentDecorationID, tealId);
  });
}

// An 80 x 24 decoration that is clear but for a patch in its middle: drawn over a cell, it
// leaves the cell's outline to be seen.
std::string PatchPng(uint32_t rgb) {
  auto p = fw::Picture::New(80, 24, 32);
  uint32_t* px = p->PixelsForOverwrite();
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 80; ++x) px[y * 80 + x] = x >= 30 && x < 50 && y >= 8 && y < 16 ? 0xFF000000u | rgb : 0u;
  return p->ToData(fw::Picture::FormatPNG).ToString();
}

// The open picker outlines the worn decoration whoever changes it: a "~deco" typed in the
// chat field moves the outline at once, or takes it away, without a hover or an expose.
TEST(ProgramDecoPicker, TheOutlineFollowsTheWornDecorationChangedInTheChatField) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  x.ParkPointer();
  ProgramRun run {"decooutline"};
  // Two of them, the orange one newer: it takes the first cell.
  const std::string orange = PatchPng(0xFF8800), teal = PatchPng(0x008888);
  StoreDecoration(run, orange, 0);
  StoreDecoration(run, teal, 2);
  const int64_t orangeId = DecorationIdOf(orange), tealId = DecorationIdOf(teal);
  kc_test::ScriptedServer server;
  std::optional<kc_test::XObserver::WindowId> main, picker;
  OpenInGarden(x, run, server, main, picker);
  if (HasFatalFailure()) return;
  // The main window, raised to type in its chat field, is kept off the picker's grid: a
  // window taken off it would have the grid drawn again. Moved once the start-up, which puts
  // the main window back where it placed it, is over.
  ASSERT_TRUE(run.WaitForStartUpEnd(20000));
  int sw = 0, sh = 0, mx = 0, my = 0, mw = 0, mh = 0, px = 0, py = 0, pw = 0, ph = 0;
  ASSERT_TRUE(x.ScreenSize(sw, sh) && x.ScreenRect(*picker, px, py, pw, ph));
  ASSERT_TRUE(x.Move(*picker, sw - pw, 0));
  ASSERT_TRUE(x.Move(*main, 0, ph / 2));
  ASSERT_TRUE(WaitFor([&] {
    return x.ScreenRect(*picker, px, py, pw, ph) && px == sw - pw && x.ScreenRect(*main, mx, my, mw, mh) && mx == 0 &&
           my >= ph / 2;
  }, 20000)) << "the picker at " << px << "," << py << ", the main window at " << mx << "," << my;
  const auto still = kc_app_test::StillPlace(x, *main);
  ASSERT_TRUE(still && still->x == 0) << "the main window went back over the picker";
  // The cells' left edges, halfway down, in the window: the grid stands 8 in, its cells 8 in
  // from it, 156 wide and 69 high, 8 apart.
  constexpr int kEdgeY = 8 + 8 + 34;
  const int edgeX[2] = {8 + 8 + 1, 8 + 8 + 156 + 8 + 1};
  auto edges = [&]() -> std::optional<std::pair<uint32_t, uint32_t>> {
    const auto image = x.Grab(*picker);
    if (!image) return std::nullopt;
    return std::pair(image->At(edgeX[0], kEdgeY), image->At(edgeX[1], kEdgeY));
  };
  // Worn by a click on the first cell: its edge takes the outline's colour.
  const std::string wornOrange = Big32(kVisitorId) + "deco" + std::to_string(orangeId);
  ASSERT_TRUE(WaitFor([&] {
    x.Click(*picker, 8 + 8 + 40, 8 + 8 + 20);
    return server.WaitForText(wornOrange, 0, 1000);
  }, 20000)) << ReadText(run.SessionLog());
  x.ParkPointer();
  std::optional<std::pair<uint32_t, uint32_t>> now;
  ASSERT_TRUE(WaitFor([&] { return (now = edges()) && now->first != now->second; }, 20000)) << "no outline on the worn cell";
  const uint32_t outline = now->first, plain = now->second;

  const struct {
    std::string typed;
    int outlined;  // the cell, -1 for none
  } cases[] = {
      {"~deco off", -1},
      {"~deco " + std::to_string(tealId), 1},
      {"~deco " + std::to_string(orangeId), 0},
      {"~deco 0", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(x.FocusSteadily(*main));
    ASSERT_TRUE(x.TypeText(c.typed) && x.PressKey("Return"));
    const std::pair<uint32_t, uint32_t> want(c.outlined == 0 ? outline : plain, c.outlined == 1 ? outline : plain);
    EXPECT_TRUE(WaitFor([&] { return (now = edges()) && *now == want; }, 20000))
        << std::hex << "the edges " << (now ? now->first : 0) << " and " << (now ? now->second : 0) << ", the outline "
        << outline << ", a plain edge " << plain << std::dec << "; the main window at "
        << (x.ScreenRect(*main, mx, my, mw, mh) ? std::to_string(mx) + "," + std::to_string(my) : std::string("?"));
  }
  ASSERT_TRUE(x.SendDelete(*main));
  ASSERT_TRUE(run.WaitForExit(20000));
}

// The program's picker driven by the pointer as a person's mouse drives it.
struct ProgramDecoPickerPointer : testing::Test {
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  void SetUp() override {
    if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
    ASSERT_TRUE(x.Ok()) << "no X display";
    ASSERT_TRUE(pointer.Ok()) << "the display has no XTest";
    x.ParkPointer();
  }
};

// A cell's own menu, raised by a right-click: its last item, "Delete from my computer", by a
// click: the decoration's picture leaves the disk at once, and no question comes up.
TEST_F(ProgramDecoPickerPointer, DeleteFromACellsMenuRemovesItsFile) {
  ProgramRun run {"decomenu"};
  const fs::path file = StoreSolid(run, 0xFF8800, 1);
  kc_test::ScriptedServer server;
  std::optional<kc_test::XObserver::WindowId> main, picker;
  OpenInGarden(x, run, server, main, picker);
  if (HasFatalFailure()) return;
  DeleteFromCellMenu(x, pointer, *picker, 8 + 8 + 40, 8 + 8 + 20);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(file); }, 20000)) << "the decoration's picture stays";
  for (auto w : x.WindowsOf(run.pid))
    EXPECT_FALSE(x.IsMapped(w) && w != *main && w != *picker && x.Title(w) != "Chat Log")
        << "the delete asked something: " << x.Title(w);
  ASSERT_TRUE(x.SendDelete(*main));
  ASSERT_TRUE(run.WaitForExit(20000));
}

// Thirteen decorations fill seven rows, the grid scrolled by the wheel to its end; deleting
// the last one from its menu leaves six rows, and the grid stands at the end of its shorter
// range: the row above takes the place the deleted one had, with no empty band below it.
TEST_F(ProgramDecoPickerPointer, AfterADeleteShortensTheGridItStaysScrolledWithinIt) {
  ProgramRun run {"decoscroll"};
  // Cell i, newest first, in a colour of its own.
  auto colour = [](int i) { return uint32_t(0x101010 * (i + 1)) ^ 0x00C000; };
  fs::path last;
  for (int i = 0; i < 13; ++i) last = StoreSolid(run, colour(i), i + 1);
  // A room without the own avatar: no name tag in the cells, whose decorations then stay
  // within them (a band 18 high across the middle).
  kc_test::ScriptedServer server;
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId, kc_app_test::GardenWithSpot("Gate", "")));
  std::optional<kc_test::XObserver::WindowId> main;
  ASSERT_TRUE(WaitFor([&] { return (main = x.MappedWindowTitleStarting(run.pid, "Testbed - ")).has_value(); }, 20000))
      << ReadText(run.SessionLog());
  ASSERT_TRUE(x.FocusSteadily(*main));
  const auto picker = kc_app_test::OpenDecorationBag(x, run, *main);
  ASSERT_TRUE(picker) << "the picker did not open";

  // The canvas (at 8, 8, 438 high) holds 547 pixels of rows of 77: only at the end of its
  // range (109) does the band of the last row's cell 12 cross canvas y 395.
  const int px = 8 + 40, py = 8 + 395;
  auto shows = [&](uint32_t rgb) {
    auto image = x.Grab(*picker);
    return image && image->At(px, py) == rgb;
  };
  // The wheel turned toward the user (button 5) scrolls toward the end.
  ASSERT_TRUE(WaitFor(
      [&] {
        pointer.Click(*picker, 170, 200, 5);
        return WaitFor([&] { return shows(colour(12)); }, 300);
      },
      20000))
      << "the wheel did not scroll the grid to its end";

  DeleteFromCellMenu(x, pointer, *picker, px, py);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] { return !fs::exists(last); }, 20000)) << "the decoration's picture stays";
  // Six rows, 470 pixels, a range of 32: row 5 (cells 10 and 11) now stands where row 6 stood.
  EXPECT_TRUE(WaitFor([&] { return shows(colour(10)); }, 20000)) << "the grid stands past the end of its range";
  ASSERT_TRUE(x.SendDelete(*main));
  ASSERT_TRUE(run.WaitForExit(20000));
}

}  // namespace
