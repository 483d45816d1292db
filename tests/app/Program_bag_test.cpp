// The running program with a bag of known props in its profile: "~xt bagtest" typed into
// the chat line opens the grid test window with those props drawn; File > Import with a
// classic prop file's path typed into the real file chooser puts its props into the bag. A
// cell dropped on the own avatar is worn; the worn props export as one picture. A key that
// types nothing leaves the grid's keys working.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "core/Pref.h"
#include "platform/data/Compression.h"
#include "platform/draw/Picture.h"
#include "platform/draw/RGBSurface.h"

#include "tests/app/ProgramFileChooser.h"
#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramRoomPlace.h"
#include "tests/support/BagFiles.h"
#include "tests/support/ClassicPropFile.h"
#include "tests/support/XPointer.h"

namespace {

using namespace kc_app_test;
namespace bf = kc_test::bagfiles;

// Three props in the bag's main category, each a colour no theme draws.
const std::vector<bf::Prop> kProps = {
    {"Red hat", 1001, 0x11111111u, 230, 20, 20},
    {"Green scarf", 1002, 0x22222222u, 20, 210, 20},
    {"Blue boots", 1003, 0x33333333u, 20, 20, 230},
};

bool near(uint32_t px, uint8_t r, uint8_t g, uint8_t b) {
  auto d = [](int a, int c) { return std::abs(a - c) <= 12; };
  return d(int(px >> 16 & 0xFF), r) && d(int(px >> 8 & 0xFF), g) && d(int(px & 0xFF), b);
}

bool shows(const kc_test::XObserver::Image& img, const bf::Prop& p) {
  int64_t hits = 0;
  for (uint32_t px : img.pixels)
    if (near(px, p.r, p.g, p.b)) ++hits;
  return hits >= 30 * 30;  // a whole cell's picture, not a stray pixel
}

class ProgramBag : public LoggedOnProgram {
protected:
  ProgramBag() : LoggedOnProgram("bag") { run.stderrFile = run.profile / "stderr.log"; }
  void SetUp() override {
    bagFolder = run.profile / "data" / "KeldarChat" / "PropBag.bundle";
    bf::WriteBag(bagFolder, kProps, {{"Trash.favs", {}}, {"KeldarChat.favs", {0, 1, 2}}, {"2-Hats.favs", {}}});
    LoggedOnProgram::SetUp();
  }
  // The toolbar's Prop Bag button: the rightmost brown thing of the toolbar band (the door
  // button left of it is brown too).
  std::optional<std::pair<int, int>> BagButton() {
    auto img = x.Grab(*window);
    if (!img) return std::nullopt;
    std::vector<int> columns(size_t(img->width), 0);
    int64_t sy = 0, n = 0;
    for (int y = 0; y < std::min(img->height, 110); ++y)
      for (int x0 = 0; x0 < img->width; ++x0)
        if (near(img->At(x0, y), 150, 95, 45)) ++columns[size_t(x0)], sy += y, ++n;
    int right = -1;
    for (int x0 = img->width - 1; x0 >= 0 && right < 0; --x0)
      if (columns[size_t(x0)] >= 3) right = x0;
    if (right < 0 || n < 20) return std::nullopt;
    int64_t cx = 0, cn = 0, cy = 0, yn = 0;
    for (int x0 = std::max(0, right - 24); x0 <= right; ++x0) cx += int64_t(x0) * columns[size_t(x0)], cn += columns[size_t(x0)];
    for (int y = 0; y < std::min(img->height, 110); ++y)
      for (int x0 = std::max(0, right - 24); x0 <= right; ++x0)
        if (near(img->At(x0, y), 150, 95, 45)) cy += y, ++yn;
    return std::pair<int, int> {int(cx / cn), int(cy / yn)};
  }
  // Opens the bag window from the toolbar and waits until it shows the three props.
  std::optional<kc_test::XObserver::WindowId> OpenBagFromToolbar() {
    std::optional<kc_test::XObserver::WindowId> bag;
    // A loaded machine may still be laying the toolbar out when the button is first found, so
    // a click that opened nothing is given again where the button is found then.
    for (int attempt = 0; attempt < 3 && !bag; ++attempt) {
      // The chat log the start-up opens stays in front of the main window, as a window
      // manager keeps it, over the toolbar's right end: the main window is brought over it,
      // as a person moves the log aside, or the button is looked for under it; it is looked
      // for once the band's right end uncovered is drawn again.
      x.Raise(*window);
      WaitFor([&] {
        const auto img = x.Grab(*window);
        return img && img->width > 2 && img->height > 38 && img->At(img->width - 2, 38) != 0;
      }, 10000);
      std::optional<std::pair<int, int>> at;
      if (!WaitFor([&] { return (at = BagButton()).has_value(); }, 15000)) return std::nullopt;
      if (!x.Click(*window, at->first, at->second)) return std::nullopt;
      WaitFor([&] { return (bag = x.MappedWindowTitled(run.pid, "Prop Bag")).has_value(); }, 10000);
    }
    if (!bag) return std::nullopt;
    std::optional<kc_test::XObserver::Image> shot;
    const bool drawn = WaitFor(
        [&] {
          shot = x.Grab(*bag);
          return shot && shows(*shot, kProps[0]) && shows(*shot, kProps[1]) && shows(*shot, kProps[2]);
        },
        30000);
    if (shot && (!drawn || std::getenv("KC_KEEP_SHOTS"))) shot->WritePPM("/tmp/w67-bagwindow.ppm");
    if (!drawn) return std::nullopt;
    return bag;
  }
  // The centre of the grid's cell at a view position (cells of 66 from the grid's corner).
  static std::pair<int, int> Cell(int position) { return {4 + position * 66 + 33, 30 + 33}; }
  // The ids of the last worn-props message at the server.
  std::optional<std::vector<int32_t>> LastDress() {
    const std::string got = server.Received();
    std::optional<std::vector<int32_t>> last;
    for (size_t at = got.find("usrP"); at != std::string::npos; at = got.find("usrP", at + 1)) {
      if (at + 16 > got.size()) break;
      auto be = [&](size_t o) { return int32_t(uint8_t(got[o]) << 24 | uint8_t(got[o + 1]) << 16 | uint8_t(got[o + 2]) << 8 | uint8_t(got[o + 3])); };
      const int32_t n = be(at + 12);
      if (n < 0 || at + 16 + size_t(n) * 8 > got.size()) break;
      std::vector<int32_t> ids;
      for (int32_t i = 0; i < n; ++i) ids.push_back(be(at + 16 + size_t(i) * 8));
      last = ids;
    }
    return last;
  }
  // The prop id of the first prop dropped into the room that reached the server, whole.
  std::optional<int32_t> FirstDroppedId() {
    const std::string got = server.Received();
    const size_t at = got.find("nPrp");
    if (at == std::string::npos || got.size() < at + 16) return std::nullopt;
    auto be = [&](size_t o) { return int32_t(uint8_t(got[o]) << 24 | uint8_t(got[o + 1]) << 16 | uint8_t(got[o + 2]) << 8 | uint8_t(got[o + 3])); };
    return be(at + 12);
  }
  // A point of the room floor, away from the own avatar, that the bag window does not cover:
  // where the bag opens beside the main window depends on the window sizes at that moment.
  std::pair<int, int> OpenFloorBeside(kc_test::XObserver::WindowId bag) {
    int bx = 0, by = 0, bw = 0, bh = 0, wx = 0, wy = 0, ww = 0, wh = 0;
    if (!x.ScreenRect(bag, bx, by, bw, bh) || !x.ScreenRect(*window, wx, wy, ww, wh)) return {450, 260};
    for (std::pair<int, int> at : {std::pair {450, 260}, {400, 250}, {150, 200}}) {
      const int sx = wx + at.first, sy = wy + at.second;
      if (sx < bx - 8 || sx > bx + bw + 8 || sy < by - 8 || sy > by + bh + 8) return at;
    }
    return {450, 260};
  }
  // The bag window moved off a point of the main window, beside the main window where the
  // screen has room: it opens over the main window, a third down, and may cover that point.
  bool MoveBagOff(kc_test::XObserver::WindowId bag, std::pair<int, int> at) {
    int bx = 0, by = 0, bw = 0, bh = 0, wx = 0, wy = 0, ww = 0, wh = 0, sw = 0, sh = 0;
    if (!x.ScreenRect(bag, bx, by, bw, bh) || !x.ScreenRect(*window, wx, wy, ww, wh) || !x.ScreenSize(sw, sh)) return false;
    auto covers = [&](int left, int top) {
      const int sx = wx + at.first, sy = wy + at.second;
      return sx >= left - 8 && sx <= left + bw + 8 && sy >= top - 8 && sy <= top + bh + 8;
    };
    if (!covers(bx, by)) return true;
    const int nx = wx + ww + 8 + bw <= sw ? wx + ww + 8 : std::max(0, wx - bw - 8);
    if (covers(nx, by) || !x.Move(bag, nx, by)) return false;
    return WaitFor([&] { return x.ScreenRect(bag, bx, by, bw, bh) && !covers(bx, by); }, 10000);
  }
  // File > Export > Current Avatar from the keyboard, the path typed into its save dialog;
  // returns once the dialog has gone.
  void ExportAvatarTo(const fs::path& file) {
    ASSERT_TRUE(x.FocusSteadily(*window));
    // File menu: upward from its end Quit, Reload Cyborg, Save Avatar, then Export, whose
    // first item is the current avatar.
    ASSERT_TRUE(x.PressKey("F10"));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(x.PressKey("Up"));
    ASSERT_TRUE(x.PressKey("Right"));
    ASSERT_TRUE(x.PressKey("Return"));
    const char* title = "Export as PNG";
    std::optional<kc_test::XObserver::WindowId> chooser;
    ASSERT_TRUE(WaitFor([&] { return (chooser = x.MappedWindowTitled(run.pid, title)).has_value(); }, 60000))
        << "no save dialog came up";
    ASSERT_TRUE(x.FocusSteadily(*chooser));
    // The name field holds the proposed name, selected: the typed path replaces it.
    ASSERT_TRUE(x.PressKey("a", true));
    ASSERT_TRUE(x.TypeText(file.string()));
    auto chooserGone = [&] { return !x.MappedWindowTitled(run.pid, title).has_value(); };
    for (int tries = 0; tries < 10 && !chooserGone(); ++tries) {
      ASSERT_TRUE(x.PressKey("Return"));
      WaitFor(chooserGone, 2000);
    }
    ASSERT_TRUE(chooserGone()) << "the dialog did not take the typed path";
  }
  fs::path bagFolder;
};

TEST_F(ProgramBag, BagTestCommandOpensTheGridOverTheBagsProps) {
  WaitForStartUpToSettle();
  ASSERT_TRUE(x.FocusSteadily(*window));
  ASSERT_TRUE(x.TypeText("~xt bagtest"));
  ASSERT_TRUE(x.PressKey("Return"));
  std::optional<kc_test::XObserver::WindowId> test;
  ASSERT_TRUE(WaitFor([&] { return (test = x.MappedWindowTitled(run.pid, "PropGrid test (read only)")).has_value(); },
                      15000));
  std::optional<kc_test::XObserver::Image> shot;
  const bool drawn = WaitFor(
      [&] {
        shot = x.Grab(*test);
        return shot && shows(*shot, kProps[0]) && shows(*shot, kProps[1]) && shows(*shot, kProps[2]);
      },
      15000);
  if (shot && (!drawn || std::getenv("KC_KEEP_SHOTS"))) shot->WritePPM((std::getenv("KC_KEEP_SHOTS") ? std::string("/tmp/w67-bagtest.ppm") : (run.profile / "bagtest.ppm").string()));
  EXPECT_TRUE(drawn) << "the test window does not show the three props of the bag";
  EXPECT_TRUE(server.Received().find("bagtest") == std::string::npos);
  x.SendDelete(*test);
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramBag, ToolbarOpensTheBagWindowAndADoubleClickWearsTheProp) {
  WaitForStartUpToSettle();
  auto bag = OpenBagFromToolbar();
  ASSERT_TRUE(bag) << "the toolbar's Prop Bag button did not open the bag window with its props";
  // The newest prop comes first: a double click on the first cell wears "Blue boots".
  const auto [cx, cy] = Cell(0);
  ASSERT_TRUE(x.Click(*bag, cx, cy));
  ASSERT_TRUE(x.Click(*bag, cx, cy));
  ASSERT_TRUE(WaitFor([&] { return LastDress().has_value(); }, 15000)) << "no usrP reached the server";
  EXPECT_EQ(*LastDress(), (std::vector<int32_t> {kProps[2].id}));
  CloseAndExpectCleanEnd();
}

// A key that types no character, F5 (a macro key) or the keypad's 5 without Num Lock (a face
// key), leaves the grid answering the keys after it: the arrow moves the cursor from the
// clicked cell and Return wears the prop it came to.
TEST_F(ProgramBag, AKeyThatTypesNothingLeavesTheGridAnsweringKeys) {
  WaitForStartUpToSettle();
  auto bag = OpenBagFromToolbar();
  ASSERT_TRUE(bag) << "the toolbar's Prop Bag button did not open the bag window with its props";
  // The newest prop first: Blue boots, Green scarf, Red hat.
  const struct {
    const char* key;
    int clicked;
    const char* arrow;
    int32_t worn;
  } rows[] = {{"F5", 0, "Right", kProps[1].id}, {"KP_Begin", 1, "Left", kProps[2].id}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    ASSERT_TRUE(x.FocusSteadily(*bag));
    const auto [cx, cy] = Cell(r.clicked);
    ASSERT_TRUE(x.Click(*bag, cx, cy));
    ASSERT_TRUE(x.PressKey(r.key));
    ASSERT_TRUE(x.PressKey(r.arrow));
    ASSERT_TRUE(x.PressKey("Return"));
    // Each prop worn is put on over the ones before.
    EXPECT_TRUE(WaitFor([&] {
      const auto worn = LastDress();
      return worn && std::find(worn->begin(), worn->end(), r.worn) != worn->end();
    }, 15000))
        << "the grid did not wear the prop the arrow came to after the key; worn: "
        << testing::PrintToString(LastDress());
  }
  CloseAndExpectCleanEnd();
}

// Quitting with the bag window open keeps the Window menu's prop bag item checked, so that
// the next start opens the bag again; the window's own close would have cleared it.
TEST_F(ProgramBag, QuittingWithTheBagWindowOpenKeepsItsMenuItemChecked) {
  WaitForStartUpToSettle();
  ASSERT_TRUE(OpenBagFromToolbar());
  CloseAndExpectCleanEnd();
  bool checked = false;
  WithProfilePrefs(run, [&] {
    Pref::LoadSavePrefs(true);
    checked = Pref::MenuChecked("OptionsPropWindow");
  });
  EXPECT_TRUE(checked);
}

// A worn prop exported from File > Export > Current Avatar: the save dialog takes a path and
// the picture of the worn props, trimmed to them, is written there.
TEST_F(ProgramBag, TheExportedAvatarIsThePictureOfTheWornProps) {
  WaitForStartUpToSettle();
  auto bag = OpenBagFromToolbar();
  ASSERT_TRUE(bag);
  ASSERT_TRUE(x.Click(*bag, Cell(1).first, Cell(1).second));
  ASSERT_TRUE(x.Click(*bag, Cell(1).first, Cell(1).second));
  ASSERT_TRUE(WaitFor([&] { return LastDress() == std::vector<int32_t> {kProps[1].id}; }, 15000)) << "the green prop is not worn";
  const fs::path file = run.profile / "avatar.png";
  ASSERT_NO_FATAL_FAILURE(ExportAvatarTo(file));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(file); }, 15000)) << "no picture was written";
  std::shared_ptr<fw::Picture> picture;
  ASSERT_TRUE(WaitFor([&] { return (picture = fw::Picture::FromData(bf::Read(file))) != nullptr; }, 15000));
  EXPECT_EQ(picture->Width(), 44);
  EXPECT_EQ(picture->Height(), 44);
  EXPECT_TRUE(near(picture->RGBSurface()->Pixel(22, 22).ToARGB(), kProps[1].r, kProps[1].g, kProps[1].b));
  CloseAndExpectCleanEnd();
}

// An export to a place that takes no file writes nothing and says nothing: the next export
// goes on as usual, and no error window came up between them.
TEST_F(ProgramBag, AnExportThatCannotBeWrittenIsDroppedSilently) {
  WaitForStartUpToSettle();
  const fs::path refused = "/proc/avatar.png";  // no one, not even root, makes a file there
  ASSERT_NO_FATAL_FAILURE(ExportAvatarTo(refused));
  EXPECT_FALSE(fs::exists(refused));
  const fs::path file = run.profile / "after.png";
  ASSERT_NO_FATAL_FAILURE(ExportAvatarTo(file));
  EXPECT_TRUE(WaitFor([&] { return fs::exists(file); }, 15000)) << "the export after it wrote nothing";
  EXPECT_FALSE(x.MappedWindowTitled(run.pid, "KeldarChat hit an unexpected error").has_value());
  const fs::path ring = run.profile / "data" / "KeldarChat" / "logs" / "crashring.log";
  EXPECT_EQ(fs::exists(ring) ? bf::Read(ring).find("[CRASH]") : std::string::npos, std::string::npos)
      << "the refused export was taken for a crash";
  CloseAndExpectCleanEnd();
}

// A press on a cell, a few moves to start the drag, then the pointer to the target and up.
// During the drag each move waits until the drag's picture has followed the pointer: the
// program has then read every message before that move, the target's answers to earlier
// positions among them, so the release is not taken for a drop nobody accepted yet.
// whileOver runs with the pointer at the target, the button still down.
void DragTo(kc_test::XObserver& x, pid_t pid, kc_test::XObserver::WindowId from, std::pair<int, int> start,
            kc_test::XObserver::WindowId to, std::pair<int, int> end, const std::function<void()>& whileOver = {}) {
  auto iconFollows = [&](kc_test::XObserver::WindowId w, int px, int py) {
    int sx = 0, sy = 0;
    if (!x.ToScreen(w, px, py, sx, sy)) return false;
    return WaitFor(
        [&] {
          for (auto icon : x.WindowsOf(pid)) {
            int ix = 0, iy = 0, iw = 0, ih = 0;
            if (!x.IsMapped(icon) || !x.ScreenRect(icon, ix, iy, iw, ih) || iw > 120 || ih > 120) continue;
            if (sx >= ix - 4 && sx <= ix + iw + 4 && sy >= iy - 4 && sy <= iy + ih + 4) return true;
          }
          return false;
        },
        3000);
  };
  x.MoveTo(from, start.first, start.second);
  x.Button(true);
  for (int i = 1; i <= 6; ++i) x.MoveTo(from, start.first + 2 * i, start.second + i);
  // The toolkit merges moves it has not read yet: the drag starts only once the program has
  // seen a move inside the pressed cell, which its picture under the pointer shows.
  iconFollows(from, start.first + 12, start.second + 6);
  for (int i = 0; i <= 8; ++i) {
    const int px = end.first - (8 - i) * 3, py = end.second - (8 - i) * 2;
    x.MoveTo(to, px, py);
    iconFollows(to, px, py);
  }
  if (whileOver) whileOver();
  x.Button(false);
}

TEST_F(ProgramBag, ACellDraggedOntoTheRoomDropsThatProp) {
  WaitForStartUpToSettle();
  auto bag = OpenBagFromToolbar();
  ASSERT_TRUE(bag);
  // The bag may cover every open point of the floor where it opens: it is moved off one.
  const auto floor = OpenFloorBeside(*bag);
  ASSERT_TRUE(MoveBagOff(*bag, floor)) << "the bag window stays over the floor";
  DragTo(x, run.pid, *bag, Cell(1), *window, floor);
  ASSERT_TRUE(WaitFor([&] { return FirstDroppedId().has_value(); }, 15000)) << "no nPrp reached the server";
  EXPECT_EQ(*FirstDroppedId(), kProps[1].id) << "the dragged cell's prop, the green one";
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramBag, ACellDraggedOntoTheOwnAvatarWearsThatProp) {
  WaitForStartUpToSettle();
  // Two clicks on the floor walk the avatar; it then stands under the second click.
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok()) << "no XTest on the display";
  RoomPlace place;
  ASSERT_TRUE(place.Locate(pointer, *window, server)) << "a click on the room floor sent no position to the server";
  auto bag = OpenBagFromToolbar();
  ASSERT_TRUE(bag);
  ASSERT_TRUE(MoveBagOff(*bag, {RoomPlace::kSecond.x, RoomPlace::kSecond.y})) << "the bag window stays over the avatar";
  const size_t before = server.ReceivedSize();
  DragTo(x, run.pid, *bag, Cell(1), *window, {RoomPlace::kSecond.x, RoomPlace::kSecond.y});
  ASSERT_TRUE(WaitFor([&] { return server.Received().find("usrP", before) != std::string::npos; }, 15000))
      << "no usrP reached the server";
  EXPECT_EQ(*LastDress(), (std::vector<int32_t> {kProps[1].id})) << "the dragged cell's prop, the green one, worn";
  EXPECT_EQ(server.Received().find("nPrp", before), std::string::npos) << "nothing dropped into the room";
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramBag, ACellDraggedOntoAnotherCategoryMovesItThere) {
  WaitForStartUpToSettle();
  auto bag = OpenBagFromToolbar();
  ASSERT_TRUE(bag);
  // The list shows Hats, Bag, Trash from the top; rows of 24 from the list's top at 290.
  bool titled = false;
  DragTo(x, run.pid, *bag, Cell(0), *bag, {60, 290 + 12},
         [&] { titled = WaitFor([&] { return x.Title(*bag) == "Prop Bag: \u2192 Hats"; }, 10000); });
  EXPECT_TRUE(titled) << "the title does not name the category under the drag";
  EXPECT_TRUE(WaitFor([&] { return x.Title(*bag) == "Prop Bag"; }, 10000)) << "the title is not put back after the drop";
  ASSERT_TRUE(WaitFor([&] { return bf::FavIds(bagFolder / "2-Hats.favs") == std::vector<int32_t> {kProps[2].id}; }, 15000))
      << "the Hats category's file does not hold the dragged prop";
  CloseAndExpectCleanEnd();
  EXPECT_EQ(bf::FavIds(bagFolder / "2-Hats.favs"), (std::vector<int32_t> {kProps[2].id}));
  EXPECT_EQ(bf::FavIds(bagFolder / "KeldarChat.favs"), (std::vector<int32_t> {kProps[0].id, kProps[1].id}))
      << "moved, not copied";
}

// A cell dragged from the bag window onto the second row of the avatar macros window
// (opened from its Window menu item) fills that macro slot with the prop.
TEST_F(ProgramBag, ACellDraggedOntoAMacroRowFillsThatSlot) {
  WaitForStartUpToSettle();
  const auto macros = OpenMacros();
  ASSERT_TRUE(macros) << "no macros window";
  auto bag = OpenBagFromToolbar();
  ASSERT_TRUE(bag);
  // Beside the bag window, so that the rows are not under it.
  int bx = 0, by = 0, bw = 0, bh = 0, mx = 0, my = 0, mw = 0, mh = 0, sw = 0, sh = 0;
  ASSERT_TRUE(x.ScreenRect(*bag, bx, by, bw, bh) && x.ScreenRect(*macros, mx, my, mw, mh) && x.ScreenSize(sw, sh));
  const int nx = bx + bw + 8 + mw <= sw ? bx + bw + 8 : std::max(0, bx - mw - 8);
  ASSERT_TRUE(x.Move(*macros, nx, 0));
  ASSERT_TRUE(WaitFor([&] { return x.ScreenRect(*macros, mx, my, mw, mh) && mx == nx; }, 10000));
  const int top = mh - 442 + 20;  // the list's rows below its 20-pixel header
  DragTo(x, run.pid, *bag, Cell(1), *macros, {100, top + 220 + 110});
  const auto slot1 = [&] {
    const std::string file = bf::Read(bagFolder / "macro");
    return file.size() >= 84 ? file.substr(42, 42) : std::string();
  };
  ASSERT_TRUE(WaitFor([&] { return !slot1().empty() && slot1().substr(0, 4) != std::string(4, '\0'); }, 15000))
      << "the drop stored nothing in slot 1";
  EXPECT_EQ(slot1().substr(0, 8), bf::BE32(uint32_t(kProps[1].id)) + bf::BE32(0)) << "the dragged cell's prop alone";
  CloseAndExpectCleanEnd();
}

// The same bag with the classic window chosen in the profile's preferences.
class ProgramClassicBag : public ProgramBag {
protected:
  void SetUp() override {
    WithProfilePrefs(run, [] {
      Pref::classicPropBag = true;
      // A first start shows the toolbar and the chat log; a settings file says so.
      Pref::SetMenuChecked("OptionsToolbar", true);
      Pref::SetMenuChecked("OptionsChatLog", true);
      Pref::LoadSavePrefs(false);
    });
    ProgramBag::SetUp();
  }
  // The classic grid: cells of 44 from (4, 3), the newest first; the first row holds at least
  // three (the window may open wider by whole cells for its category headings).
  static std::pair<int, int> ClassicCell(int n) { return {4 + (n % 3) * 44 + 22, 3 + (n / 3) * 44 + 22}; }
};

TEST_F(ProgramClassicBag, ToolbarOpensTheClassicWindowAndADoubleClickWearsTheProp) {
  WaitForStartUpToSettle();
  auto bag = OpenBagFromToolbar();
  ASSERT_TRUE(bag) << "the toolbar's Prop Bag button did not open the classic window with its props";
  int x0 = 0, y0 = 0, w0 = 0, h0 = 0;
  ASSERT_TRUE(x.ScreenRect(*bag, x0, y0, w0, h0));
  // 265, or wider by whole cells of 44 where its category headings need it.
  EXPECT_TRUE(w0 >= 265 && w0 <= 265 + 2 * 44 && (w0 - 265) % 44 == 0) << w0 << ": the classic window, not the default one";
  const auto [cx, cy] = ClassicCell(0);
  ASSERT_TRUE(x.Click(*bag, cx, cy));
  ASSERT_TRUE(x.Click(*bag, cx, cy));
  ASSERT_TRUE(WaitFor([&] { return LastDress().has_value(); }, 15000)) << "no usrP reached the server";
  EXPECT_EQ(*LastDress(), (std::vector<int32_t> {kProps[2].id}));
  CloseAndExpectCleanEnd();
  // The bag was open as the program quit: its menu item keeps the check, so the next start
  // opens it again.
  WithProfilePrefs(run, [] {
    EXPECT_FALSE(Pref::LoadSavePrefs(true));
    EXPECT_TRUE(Pref::MenuChecked("OptionsPropWindow"));
  });
}

TEST_F(ProgramClassicBag, ASelectedCellDraggedOntoTheRoomDropsThatProp) {
  WaitForStartUpToSettle();
  auto bag = OpenBagFromToolbar();
  ASSERT_TRUE(bag);
  // A drag starts from a prop already selected: the green one, the second cell.
  ASSERT_TRUE(x.Click(*bag, ClassicCell(1).first, ClassicCell(1).second));
  DragTo(x, run.pid, *bag, ClassicCell(1), *window, OpenFloorBeside(*bag));
  ASSERT_TRUE(WaitFor([&] { return FirstDroppedId().has_value(); }, 15000)) << "no nPrp reached the server";
  EXPECT_EQ(*FirstDroppedId(), kProps[1].id) << "the dragged cell's prop, the green one";
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramBag, FileImportOfAClassicPropFileFillsTheBag) {
  // A little-endian classic file whose favourites are two 32-bit props, one compressed.
  kc_test::ClassicFile classic;
  classic.props = {{2001, 0xABCD0001u, "Old cap", 0x100, fw::Compression::Compress(bf::Solid32(200, 100, 0))},
                   {2002, 0xABCD0002u, "Old coat", 0x100, bf::Solid32(0, 100, 200)}};
  classic.props[1].image = fw::Compression::Compress(classic.props[1].image);
  classic.favs = {{2001, 0xABCD0001u}, {2002, 0xABCD0002u}};
  const fs::path file = run.profile / "home" / "Keldar.prp";
  bf::Put(file, classic.bytes());

  WaitForStartUpToSettle();
  ASSERT_TRUE(x.FocusSteadily(*window));
  // File menu from the keyboard: the last items upward are Quit, Reload Cyborg, Save
  // Avatar, Export and Import Prop File, whose second item is the classic file.
  ASSERT_TRUE(x.PressKey("F10"));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(x.PressKey("Up"));
  ASSERT_TRUE(x.PressKey("Right"));
  ASSERT_TRUE(x.PressKey("Down"));
  ASSERT_TRUE(x.PressKey("Return"));
  std::optional<kc_test::XObserver::WindowId> chooser;
  ASSERT_TRUE(WaitFor([&] { return (chooser = x.MappedWindowTitled(run.pid, "Select a Keldar.prp file")).has_value(); },
                      60000))
      << "no file chooser came up";
  std::string why;
  ASSERT_TRUE(OpenInChooser(x, run.pid, *chooser, "Select a Keldar.prp file", file.string(), why)) << why;
  CloseAndExpectCleanEnd();
  // Ctrl+L moves the chooser's focus to an entry not yet realised: its release is no complaint.
  const std::string said = ReadText(run.stderrFile);
  EXPECT_EQ(said.find("CRITICAL"), std::string::npos) << said;

  EXPECT_EQ(bf::FavIds(bagFolder / "KeldarChat.favs"), (std::vector<int32_t> {1001, 1002, 1003, 2002, 2001}))
      << "the favourites join the current category, walked from the list's end";
  const std::string data = bf::Read(bagFolder / "KeldarChat.props");
  EXPECT_NE(data.find(std::string("\x07Old cap")), std::string::npos);
  EXPECT_NE(data.find(bf::Solid32(200, 100, 0)), std::string::npos) << "the compressed image is stored inflated";
  EXPECT_NE(data.find(bf::Solid32(0, 100, 200)), std::string::npos);
}

// A room script names props in any letter case, as the program compares names: a name in
// small letters with its final sigma finds the prop named in capitals, and of two props of
// one name the newest is the one found.
class ProgramPropNames : public ProgramBag {
protected:
  void SetUp() override {
    bagFolder = run.profile / "data" / "KeldarChat" / "PropBag.bundle";
    bf::WriteBag(bagFolder,
                 {{"ΟΔΟΣ", 1101, 0x44444444u, 90, 90, 90},
                  {"Red hat", 1102, 0x55555555u, 200, 40, 40},
                  {"red HAT", 1103, 0x66666666u, 210, 50, 50}},
                 {{"Trash.favs", {}}, {"KeldarChat.favs", {0, 1, 2}}});
    WithProfilePrefs(run, [] {
      Pref::disableZirnPropNames = false;  // Options: scripts may name props
      Pref::LoadSavePrefs(false);
    });
    LoggedOnProgram::SetUp();
  }
};

TEST_F(ProgramPropNames, ARoomScriptFindsAPropByItsNameInAnyLetterCase) {
  server.Send(Message(T("blow"), "UTF-8", static_cast<int32_t>(T("OCNE")), false));  // the scripts' text is UTF-8
  const struct {
    const char* name;
    int32_t worn;
  } cases[] = {{"οδος", 1101}, {"RED HAT", 1103}, {"ΟΔΟΣ", 1101}};
  int16_t id = 30;
  for (const auto& c : cases) {
    server.Send(RoomWithSpots(id++, "Hall", {std::string("ON ENTER { [ \"") + c.name + "\" ] SETPROPS }"}) +
                Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
    EXPECT_TRUE(WaitFor([&] { return LastDress() == std::vector<int32_t> {c.worn}; }, 20000))
        << c.name << ": worn " << testing::PrintToString(LastDress());
  }
  CloseAndExpectCleanEnd();
}

}  // namespace
