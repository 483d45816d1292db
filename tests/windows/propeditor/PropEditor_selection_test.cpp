// The editor worked as a person works it on the shown window: the select tool clicked, a
// rectangle dragged on the canvas, its creeping outline, the Edit and Image menus' commands
// through their shortcuts and the menu bar; the head preview, the colour strip and swatch,
// and the picker style from the menu bar.
#include "tests/windows/propeditor/PropEditorSupport.h"

#include <unistd.h>

#include "platform/gui/Clipboard.h"
#include "platform/gui/MenuItem.h"
#include "ui/SuperButton.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"

namespace {

using pe_test::EditorBag;

struct EditorOnScreen {
  kc_test::XObserver x;
  kc_test::XPointer input;
  kc_test::XObserver::WindowId win {};
  int bar = 0;  // the menu bar's height above the controls
  bool Find(PropEditor& w) {
    if (!x.Ok() || !input.Ok()) return false;
    std::optional<kc_test::XObserver::WindowId> id;
    if (!kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitleStarting(getpid(), "Prop Editor")).has_value(); }, 10000))
      return false;
    win = *id;
    auto shot = x.Grab(win);
    if (!shot) return false;
    bar = shot->height - int(w.Height());
    return x.FocusSteadily(win);
  }
  // A point of the window's content, as the window's controls count it.
  bool Click(int cx, int cy) { return input.Click(win, cx, cy + bar); }
  // F10, then Right (or with a negative count Left) as many times: the menu there, mapped,
  // once each step has shown. Right stops being a step to the next menu where a menu's
  // first item holds a submenu, so menus past Image are reached from the end.
  bool OpenMenu(int steps) {
    input.TypeKey(0xffc7);
    std::vector<kc_test::XObserver::WindowId> shown;
    if (!kc_test::RunLoopUntil([&] { return !(shown = x.MappedMenus()).empty(); }, 5000)) return false;
    for (int i = 0; i < std::abs(steps); ++i) {
      const auto before = shown;
      input.TypeKey(steps > 0 ? 0xff53 : 0xff51);
      if (!kc_test::RunLoopUntil([&] { return (shown = x.MappedMenus()) != before; }, 5000)) return false;
    }
    return !shown.empty();
  }
  struct Rect {
    kc_test::XObserver::WindowId id;
    int x, y, w, h;
  };
  std::vector<Rect> Menus() {
    std::vector<Rect> out;
    for (auto m : x.MappedMenus()) {
      Rect r {m, 0, 0, 0, 0};
      if (x.ScreenRect(m, r.x, r.y, r.w, r.h)) out.push_back(r);
    }
    std::sort(out.begin(), out.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
    return out;
  }
  // A click on row `row` of the `rows` equal rows of the leftmost open menu, an item with a
  // submenu: that submenu, shown beside the row once it opens.
  std::optional<Rect> ClickRow(int row, int rows) {
    const auto menus = Menus();
    if (menus.empty()) return std::nullopt;
    const Rect m = menus.front();
    const int cy = m.h * (2 * row + 1) / (2 * rows);
    if (!input.Click(m.id, m.w / 2, cy)) return std::nullopt;
    std::optional<Rect> beside;
    kc_test::RunLoopUntil([&] {
      for (const Rect& r : Menus())
        if (r.x >= m.x + m.w - 8 && r.y > m.y + cy - m.h / rows) beside = r;
      return beside.has_value();
    }, 5000);
    return beside;
  }
  // The canvas point of the middle of a prop pixel.
  std::pair<int, int> Pixel(PropEditor& w, int64_t px, int64_t py) {
    auto [cx, cy] = EditorBag::At(w, px, py);
    return {int(243 + cx), int(32 + cy) + bar};
  }
};

TEST_F(EditorBag, ARectangleDraggedWithTheSelectToolCreepsAndTheEditCommandsTakeIt) {
  kc_test::DisplayClipboardLock lock;
  Globals::LoadKeyboardMap();
  auto w = Open(AddProp(0x400, pe_test::Sample()), 0);
  EditorOnScreen s;
  ASSERT_TRUE(s.Find(*w));
  ASSERT_TRUE(s.Click(78 + 16, 73 + 16)) << "the select tool";
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->tool == 5; }, 5000));
  const auto from = s.Pixel(*w, 10, 10), to = s.Pixel(*w, 30, 20);
  ASSERT_TRUE(s.input.Drag(s.win, from.first, from.second, to.first, to.second));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->selectionOn && w->lastx == -10000 && w->SelR() == 30; }, 5000));
  EXPECT_EQ(w->SelL(), 10);
  EXPECT_EQ(w->SelT(), 10);
  EXPECT_EQ(w->SelB(), 20);

  // The outline on the top edge, one canvas pixel inside the rectangle's first row: black
  // and white dashes (a few pixels at the ends stay unmarked), and it creeps (the timer
  // moves the dashes one pixel a tick).
  const int64_t m = w->magnify;
  const auto edgeRow = [&](const kc_test::XObserver::Image& img) {
    std::vector<uint32_t> row;
    auto [x0, y0] = s.Pixel(*w, 10, 10);
    x0 -= int(m / 2), y0 -= int(m / 2);
    for (int i = 1; i < int(20 * m); ++i) row.push_back(img.At(x0 + i, y0 + 1));
    return row;
  };
  // Dashed: only black and white but for a few pixels at the ends, a third or more of each.
  const auto dashed = [](const std::vector<uint32_t>& row) {
    const auto white = std::count(row.begin(), row.end(), 0xFFFFFFu);
    const auto black = std::count(row.begin(), row.end(), 0x000000u);
    const auto n = int64_t(row.size());
    return white > n / 3 && black > n / 3 && white + black >= n - 6;
  };
  std::vector<uint32_t> first, later;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    auto img = s.x.Grab(s.win);
    if (!img) return false;
    const auto row = edgeRow(*img);
    if (!dashed(row)) return false;
    (first.empty() ? first : later) = row;
    return !later.empty() && later != first;
  }, 10000)) << "no creeping dashes on the top edge";

  // Ctrl+C: the selected 20 × 10 pixels on the clipboard, the picture as it was.
  fw::Clipboard::SetText("before");
  s.input.TypeChord({0xffe3, 'c'});
  std::shared_ptr<fw::Picture> copied;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return fw::Clipboard::PictureAvailable() && (copied = fw::Clipboard::GetPicture()); }, 10000));
  EXPECT_EQ(copied->Width(), 20);
  EXPECT_EQ(copied->Height(), 10);
  EXPECT_EQ(w->prop->PixelValues(44, 44)[15 * 44 + 15], 0xFFFF0000u);
  EXPECT_TRUE(w->selectionOn);

  // Delete clears the rectangle and ends the selection; Ctrl+Z brings the pixels back.
  s.input.TypeKey(0xffff);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !w->selectionOn; }, 5000));
  EXPECT_EQ(w->prop->PixelValues(44, 44)[15 * 44 + 15] >> 24, 0u);
  EXPECT_EQ(w->prop->PixelValues(44, 44)[9 * 44 + 9], 0xFFFF0000u);
  s.input.TypeChord({0xffe3, 'z'});
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->prop->PixelValues(44, 44)[15 * 44 + 15] == 0xFFFF0000u; }, 5000));

  // Ctrl+V: the copied pixels float at the top-left corner, the select tool chosen; Image >
  // Crop makes them the picture, its offset moved by nothing.
  w->ToolButton(1)->Push();
  const int64_t x0 = w->propx, y0 = w->propy;
  s.input.TypeChord({0xffe3, 'v'});
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->selectionpic != nullptr; }, 10000));
  EXPECT_EQ(w->SelR(), 20);
  EXPECT_EQ(w->SelB(), 10);
  EXPECT_EQ(w->tool, 5);
  // Canvas Size stands enabled beside Crop and choosing it changes nothing.
  ASSERT_TRUE(s.OpenMenu(2)) << "the Image menu did not open";
  EXPECT_TRUE(w->Item("ImageCanvasSize")->Enabled()) << "Canvas Size is greyed";
  // Up from the end, whether or not the first item is lit: Crop, Image Rotation, Canvas Size.
  for (int i = 0; i < 3; ++i) s.input.TypeKey(0xff52);
  s.input.TypeKey(0xff0d);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return s.x.MappedMenus().empty(); }, 5000));
  EXPECT_EQ(w->PW(), 44);
  EXPECT_TRUE(w->selectionpic);
  ASSERT_TRUE(s.OpenMenu(2)) << "the Image menu did not open";
  s.input.TypeKey(0xff52);  // Up: the menu's last item, Crop
  s.input.TypeKey(0xff0d);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->PW() == 20 && !w->selectionOn; }, 10000)) << "Crop was not chosen";
  EXPECT_EQ(w->PH(), 10);
  EXPECT_EQ(w->propx, x0);
  EXPECT_EQ(w->propy, y0);
}

TEST_F(EditorBag, TheHeadPreviewTheColourControlsAndThePickerStyleActWhenWorked) {
  auto w = Open(AddProp(0x400, pe_test::Sample()), 0);
  EditorOnScreen s;
  ASSERT_TRUE(s.Find(*w));
  const auto strip = w->Canvas3()->Backdrop();
  ASSERT_TRUE(strip) << "no picker picture";

  // The head preview: the prop grabbed 10 pixels inside its corner follows the pointer.
  const int64_t x0 = w->propx, y0 = w->propy;
  const int gx = int(10 + 88 + x0 + 10), gy = int(183 + 88 + y0 + 10) + s.bar;
  ASSERT_TRUE(s.input.Drag(s.win, gx, gy, gx + 12, gy - 7));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->propx == x0 + 12 && w->propy == y0 - 7 && w->lastx == -10000; }, 5000));

  // The strip: a drag picks the colour under the pointer, the swatch shows it.
  const int sx = 150, sy = 30;
  const fw::Color under = fw::Color::FromARGB(strip->Pixels()[sy * strip->Width() + sx]).Opaque();
  ASSERT_TRUE(s.input.Drag(s.win, 11 + 5, 115 + 5 + s.bar, 11 + sx, 115 + sy + s.bar));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return Pref::editpencolor == under; }, 5000));

  // The swatch: the chooser asks with its own prompt, starting from the colour.
  std::string prompt;
  fw::Color start;
  fw::SelectColorTestHook = [&](const std::string& p, fw::Color c) {
    prompt = p, start = c;
    return std::optional<fw::ColorAnswer>(fw::ColorAnswer {true, fw::Color::RGB(10, 20, 30)});
  };
  ASSERT_TRUE(s.Click(167 + 22, 55 + 18));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return Pref::editpencolor == fw::Color::RGB(10, 20, 30); }, 5000));
  EXPECT_EQ(prompt, "Select a Foreground Color");
  EXPECT_EQ(start, under);

  // View > Color Picker Style > 8 bit: the mark moves, the strip shows the 8-bit picker.
  ASSERT_TRUE(s.OpenMenu(-2));  // File, Prop ID (no menu), View
  const auto picker = s.ClickRow(1, 2);
  ASSERT_TRUE(picker) << "no Color Picker Style submenu";
  // Auto, a separator, 32 bit, 8 bit: the last item's middle lies half an item above the end.
  ASSERT_TRUE(s.input.Click(picker->id, picker->w / 2, picker->h - picker->h / 7));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return Pref::propeditcolorpickerstyle == 2; }, 5000));
  EXPECT_TRUE(w->Item("ColorPicker8bit")->Checked());
  EXPECT_FALSE(w->Item("ColorPickerAuto")->Checked());
  EXPECT_FALSE(w->Item("ColorPicker32bit")->Checked());
  auto eight = fw::Picture::Open(Globals::App.ResourceFiles.Child("ColorSelect2.png").NativePath());
  ASSERT_TRUE(eight && w->Canvas3()->Backdrop());
  EXPECT_EQ(w->Canvas3()->Backdrop()->Pixels()[sy * eight->Width() + sx], eight->Pixels()[sy * eight->Width() + sx]);
  EXPECT_NE(w->Canvas3()->Backdrop(), strip);
}

}  // namespace
