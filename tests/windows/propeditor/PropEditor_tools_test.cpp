// The prop editor's tools as a person uses them on the shown window: tool buttons clicked,
// presses, drags and wheel turns on the edit canvas through the X display, with the held
// keys read live; what the canvas then shows is read back from the screen.
#include "tests/windows/propeditor/PropEditorSupport.h"

#include <unistd.h>

#include "platform/gui/Keyboard.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Slider.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/SuperButton.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"

namespace {

using pe_test::EditorBag;

// The shown editor with the pointer and the display beside it: points of a control in the
// X window's pixels (its menu bar lies above the controls).
struct ShownEditor {
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  std::shared_ptr<PropEditor> w;
  kc_test::XObserver::WindowId win = 0;
  int bar = 0;

  bool Show(std::shared_ptr<PropEditor> editor) {
    w = std::move(editor);
    if (!x.Ok() || !pointer.Ok()) return false;
    std::optional<kc_test::XObserver::WindowId> id;
    if (!kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitleStarting(getpid(), "Prop Editor")).has_value(); }, 10000))
      return false;
    win = *id;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    if (!x.ScreenRect(win, sx, sy, sw, sh) || !x.FocusSteadily(win)) return false;
    bar = sh - int(w->Height());
    return true;
  }
  std::pair<int, int> Of(const fw::Control& c, int64_t cx, int64_t cy) const {
    for (const fw::Control* p = &c; p; p = p->Parent()) cx += p->Left(), cy += p->Top();
    return {int(cx), int(cy) + bar};
  }
  // The middle of a prop pixel on the edit canvas at the zoom and scroll of the moment.
  std::pair<int, int> OnPixel(int64_t px, int64_t py) const {
    const int64_t m = w->magnify;
    auto c = w->Canvas2();
    return Of(*c, PropEditorState::Origin(c->Width(), w->PW() * m) + px * m + m / 2 - w->ScrollBarH()->Value(),
              PropEditorState::Origin(c->Height(), w->PH() * m) + py * m + m / 2 - w->ScrollBarV()->Value());
  }
  bool ClickTool(int64_t n) {
    auto b = w->ToolButton(n);
    const auto [bx, by] = Of(*b, 16, 16);
    return Drawn(*b) && pointer.Click(win, bx, by) && kc_test::RunLoopUntil([&] { return w->tool == n; }, 5000);
  }
  // A modifier (Shift_L, Control_L or Alt_L) held down or let go, once the program reads it
  // so: a release it never saw would leave the key held for the tests after this one.
  bool Hold(unsigned long keysym, bool down) {
    pointer.HoldKey(keysym, down);
    return kc_test::RunLoopUntil([&] {
      const bool held = keysym == 0xffe1   ? fw::Keyboard::AsyncShiftKey()
                        : keysym == 0xffe3 ? fw::Keyboard::AsyncControlKey()
                                           : fw::Keyboard::AsyncAltKey();
      return held == down;
    }, 5000);
  }
  bool Click(std::pair<int, int> at, int button = 1) { return pointer.Click(win, at.first, at.second, button); }
  void Wheel(std::pair<int, int> at, bool down) {
    pointer.MoveTo(win, at.first, at.second);
    pointer.Press(down ? 5 : 4);
    pointer.Release(down ? 5 : 4);
  }
  // The control drawn on the screen (not one colour), so that a click reaches it.
  bool Drawn(const fw::Control& c) {
    const auto [cx, cy] = Of(c, 0, 0);
    return kc_test::RunLoopUntil([&] {
      auto shot = x.Grab(win);
      return shot && !shot->Uniform(cx, cy, int(c.Width()), int(c.Height()));
    }, 5000);
  }
  // The screen's colour at a point of the edit canvas, once it shows what is wanted.
  bool CanvasShows(int64_t cx, int64_t cy, uint32_t rgb) {
    const auto [sx, sy] = Of(*w->Canvas2(), cx, cy);
    return kc_test::RunLoopUntil([&] {
      auto shot = x.Grab(win);
      return shot && sx < shot->width && sy < shot->height && (shot->At(sx, sy) & 0xFFFFFFu) == rgb;
    }, 5000);
  }
};

// 58 pixels of zoom and scrolling: the zoom tool's clicks (a right click or Alt zooms out),
// the move tool's drag, the wheel (Shift for across), each bar stopping at its end and
// coming down to the smaller range a zoom out leaves.
TEST_F(EditorBag, ZoomPanAndTheWheelByHand) {
  ShownEditor s;
  ASSERT_TRUE(s.Show(Open(AddProp(0x400), 0)));
  auto& w = *s.w;
  ASSERT_EQ(w.magnify, 4);
  ASSERT_TRUE(s.ClickTool(8));
  const auto middle = s.Of(*w.Canvas2(), 150, 140);
  for (uint8_t want : {6, 8, 8}) {
    ASSERT_TRUE(s.Click(middle));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.magnify == want; }, 5000)) << int(want);
  }
  EXPECT_EQ(w.Buffer()->Width(), 352);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.ScrollBarH()->Maximum() == 48 && w.ScrollBarV()->Maximum() == 66; }, 5000));
  EXPECT_EQ(w.ScrollBarH()->Value(), 0) << "a zoom does not scroll";

  // The move tool: the view follows the pointer from the press, a bar stopping at its end.
  ASSERT_TRUE(s.ClickTool(7));
  ASSERT_TRUE(s.pointer.Drag(s.win, middle.first, middle.second, middle.first - 20, middle.second - 100));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.ScrollBarH()->Value() == 20 && w.ScrollBarV()->Value() == 66; }, 5000))
      << w.ScrollBarH()->Value() << "," << w.ScrollBarV()->Value();
  ASSERT_TRUE(s.pointer.Drag(s.win, middle.first, middle.second, middle.first + 20, middle.second + 30));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.ScrollBarH()->Value() == 0 && w.ScrollBarV()->Value() == 36; }, 5000));

  // The wheel: two canvas pixels a zoom step, down the view, or across with Shift.
  s.Wheel(middle, false);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.ScrollBarV()->Value() == 20; }, 5000)) << w.ScrollBarV()->Value();
  ASSERT_TRUE(s.Hold(0xffe1, true));  // Shift
  s.Wheel(middle, true);
  ASSERT_TRUE(s.Hold(0xffe1, false));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.ScrollBarH()->Value() == 16; }, 5000)) << w.ScrollBarH()->Value();
  EXPECT_EQ(w.ScrollBarV()->Value(), 20);
  EXPECT_EQ(w.magnify, 8) << "the wheel never zooms";
  for (int i = 0; i < 5; ++i) s.Wheel(middle, true);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.ScrollBarV()->Value() == 66; }, 5000)) << w.ScrollBarV()->Value();

  // Out by a right click: the next repaint brings both bars into the smaller ranges; the
  // picture, 264 pixels a side now, sits in the canvas's middle inside its black frame.
  ASSERT_TRUE(s.ClickTool(8));
  ASSERT_TRUE(s.Click(middle, 3));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.magnify == 6; }, 5000));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.ScrollBarH()->Value() == 0 && w.ScrollBarV()->Value() == 0; }, 5000));
  EXPECT_TRUE(s.CanvasShows(19, 100, 0x000000u)) << "the frame left of the picture";
  EXPECT_TRUE(s.CanvasShows(18, 100, 0xC0C0C0u));
  EXPECT_TRUE(s.CanvasShows(30, 100, 0xFF0000u));
  ASSERT_TRUE(s.Hold(0xffe9, true));  // Alt
  ASSERT_TRUE(s.Click(middle));
  ASSERT_TRUE(s.Hold(0xffe9, false));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w.magnify == 4; }, 5000));
}

// The colour under the pointer taken with Control on a pencil press (no undo step), the
// bucket filling what lies within the tolerance of the pressed pixel, and the eraser with
// Flood Erase ticked clearing a whole area at one press; the screen shows each.
TEST_F(EditorBag, PickFillAndFloodEraseByHand) {
  constexpr uint32_t kLeft = 0xFFC81E1Eu, kRight = 0xFFCA1E1Eu, kDot = 0xFF1E1EC8u;
  std::vector<uint32_t> words(44 * 44);
  for (size_t i = 0; i < words.size(); ++i) words[i] = i % 44 < 22 ? kLeft : kRight;
  words[44 + 1] = kDot;
  Pref::editfilltolerance = 1;
  Pref::editcheckerboard = false;
  Pref::editBGcolor = fw::Color::RGB(0, 0x80, 0);
  ShownEditor s;
  ASSERT_TRUE(s.Show(Open(AddProp(0x400, PropEditorState::FromWords(44, 44, words.data())), 0)));
  auto& w = *s.w;
  ASSERT_EQ(w.tool, 1);

  ASSERT_TRUE(s.Hold(0xffe3, true));  // Control
  ASSERT_TRUE(s.Click(s.OnPixel(1, 1)));
  ASSERT_TRUE(s.Hold(0xffe3, false));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return Pref::editpencolor == fw::Color::RGB(0x1E, 0x1E, 0xC8); }, 5000));
  EXPECT_FALSE(w.undoprop) << "a pick takes no undo step";
  EXPECT_EQ(w.prop->PixelValues(44, 44)[44 + 1], kDot);

  // Red 200 on the left, 202 on the right: a tolerance of 1 keeps the fill on the left.
  ASSERT_TRUE(s.ClickTool(4));
  ASSERT_TRUE(s.Click(s.OnPixel(5, 30)));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.prop->PixelValues(44, 44)[30 * 44 + 5] == kDot; }, 5000));
  auto after = w.prop->PixelValues(44, 44);
  EXPECT_EQ(after[30 * 44 + 21], kDot);
  EXPECT_EQ(after[30 * 44 + 22], kRight);
  EXPECT_TRUE(w.undoprop);
  const auto [lx, ly] = s.OnPixel(5, 30);
  const auto [cx, cy] = s.Of(*w.Canvas2(), 0, 0);
  EXPECT_TRUE(s.CanvasShows(lx - cx, ly - cy, 0x1E1EC8u));

  // The eraser's page holds Flood Erase; ticked, a press clears the right half at once.
  ASSERT_TRUE(s.ClickTool(3));
  auto box = w.flooderase();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return box->Visible() && w.PagePanel1()->Value() == 2; }, 5000));
  ASSERT_TRUE(s.Drawn(*box));
  ASSERT_TRUE(s.Click(s.Of(*box, 6, 7)));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return box->Value(); }, 5000));
  ASSERT_TRUE(s.Click(s.OnPixel(30, 10)));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.prop->PixelValues(44, 44)[10 * 44 + 30] >> 24 == 0; }, 5000));
  after = w.prop->PixelValues(44, 44);
  EXPECT_EQ(after[43 * 44 + 43] >> 24, 0u);
  EXPECT_EQ(after[43 * 44 + 21], kDot);
  const auto [rx, ry] = s.OnPixel(30, 10);
  EXPECT_TRUE(s.CanvasShows(rx - cx, ry - cy, 0x008000u)) << "the solid background shows where the prop was erased";
  ASSERT_TRUE(w._EditUndo_Action());
  EXPECT_EQ(w.prop->PixelValues(44, 44)[10 * 44 + 30], kRight) << "one undo step brings the half back";
}

// The three ways out of the editor after a stroke, a tool choice and the Ghost box clicked:
// Cancel and the close box leave the bag as it was, Save files the stroke and the box's
// bit as a new prop in the opened one's place; each stores the tool and the window's place
// and unlocks the bag.
TEST_F(EditorBag, CancelTheCloseBoxAndSaveByHand) {
  enum class Way { Cancel, CloseBox, Save };
  for (Way way : {Way::Cancel, Way::CloseBox, Way::Save}) {
    SCOPED_TRACE(int(way));
    Pref::edittool = 0;
    Pref::PropEditWinXY = Pref::Place(4, 0);
    const int64_t index = AddProp(0x40);
    auto& category = *PropM::PropCatagories[size_t(PropM::CurrentCatagoryIndex)];
    const std::vector<int32_t> listed = category.catID;
    const size_t records = PropM::PBid.size();
    ShownEditor s;
    ASSERT_TRUE(s.Show(Open(index, int64_t(listed.size()) - 1)));
    auto& w = *s.w;
    ASSERT_TRUE(PropM::propEditorOpen);
    const auto from = s.OnPixel(5, 5), to = s.OnPixel(30, 5);
    ASSERT_TRUE(s.pointer.Drag(s.win, from.first, from.second, to.first, to.second));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.prop->PixelValues(44, 44)[5 * 44 + 20] == 0xFF0000FFu; }, 5000));
    ASSERT_TRUE(s.ClickTool(3));
    ASSERT_TRUE(s.Click(s.Of(*w.CheckBox(2), 6, 7)));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.CheckBox(2)->Value(); }, 5000));
    const bool asked = way == Way::CloseBox ? s.x.SendDelete(s.win)
                       : s.Click(s.Of(way == Way::Save ? *w.PushButton1() : *w.PushButton2(), 40, 11));
    ASSERT_TRUE(asked);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.IsClosed(); }, 5000));
    EXPECT_FALSE(PropM::propEditorOpen) << "the bag is unlocked";
    EXPECT_EQ(Pref::edittool, 3);
    EXPECT_GT(Pref::PropEditWinXY[2], 0) << "the window's place is stored";
    if (way != Way::Save) {
      EXPECT_EQ(PropM::PBid.size(), records);
      EXPECT_EQ(category.catID, listed);
      continue;
    }
    ASSERT_EQ(PropM::PBid.size(), records + 1);
    EXPECT_EQ(category.catID.back(), PropM::PBid.back()) << "in the opened prop's place";
    EXPECT_EQ(category.catID.size(), listed.size());
    const auto saved = PropM::ReadBagPropFields(int64_t(records));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->flags, 0x40 | 0x4);
    auto picture = PropM::DecodePropData(int64_t(saved->data.size()), saved->flags & ~int64_t(0x4), saved->data, true);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->PixelValues(44, 44)[5 * 44 + 20] & 0xF8F8F8u, 0x0000F8u) << "the stroke, in 20 bits";
  }
}

// A prop all of black opens fully transparent, so the canvas shows its background alone:
// the checkerboard, white cell first, then the colour View > Background > Solid Color
// chooses (asked for with "Select a Color", from the last solid colour), and the
// checkerboard again from Checker Board; a cancelled chooser changes nothing.
TEST_F(EditorBag, TheBackgroundFromTheViewMenu) {
  std::vector<uint32_t> black(44 * 44, 0xFF000000u);
  Pref::editBGcolor = fw::Color::RGB(0x10, 0x20, 0x30);
  ShownEditor s;
  ASSERT_TRUE(s.Show(Open(AddProp(0x400, PropEditorState::FromWords(44, 44, black.data())), 0)));
  auto& w = *s.w;
  EXPECT_EQ(w.prop->PixelValues(44, 44)[100] >> 24, 0u);
  ASSERT_TRUE(s.CanvasShows(64, 55, 0xFFFFFFu));
  ASSERT_TRUE(s.CanvasShows(74, 55, 0xCCCCCCu));
  ASSERT_TRUE(s.CanvasShows(63, 55, 0x000000u));
  std::vector<std::pair<std::string, fw::Color>> asked;
  bool confirm = true;
  fw::SelectColorTestHook = [&](const std::string& prompt, fw::Color start) {
    asked.emplace_back(prompt, start);
    return std::optional<fw::ColorAnswer>(fw::ColorAnswer {confirm, fw::Color::RGB(0x33, 0x66, 0x99)});
  };
  // F10 opens File; three steps right is View, its first entry Background.
  const auto background = [&](bool solid) {
    ASSERT_TRUE(s.x.FocusSteadily(s.win));
    s.pointer.TypeKey(0xffc7);  // F10
    for (int i = 0; i < 3; ++i) s.pointer.TypeKey(0xff53);  // Right
    s.pointer.TypeKey(0xff54);  // Down
    s.pointer.TypeKey(0xff53);  // Right, into Background
    if (solid) s.pointer.TypeKey(0xff54);
    s.pointer.TypeKey(0xff0d);  // Return
  };
  background(true);
  ASSERT_TRUE(s.CanvasShows(64, 55, 0x336699u));
  ASSERT_TRUE(s.CanvasShows(74, 55, 0x336699u));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, "Select a Color");
  EXPECT_EQ(asked[0].second, fw::Color::RGB(0x10, 0x20, 0x30));
  EXPECT_FALSE(Pref::editcheckerboard);
  EXPECT_TRUE(w.Item("BackgroundSolidColor")->Checked());
  EXPECT_FALSE(w.Item("ViewCheckerBoard")->Checked());
  background(false);
  ASSERT_TRUE(s.CanvasShows(64, 55, 0xFFFFFFu));
  EXPECT_TRUE(Pref::editcheckerboard);
  EXPECT_TRUE(w.Item("ViewCheckerBoard")->Checked());
  EXPECT_FALSE(w.Item("BackgroundSolidColor")->Checked());
  confirm = false;
  background(true);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return asked.size() == 2; }, 5000));
  EXPECT_EQ(asked[1].second, fw::Color::RGB(0x33, 0x66, 0x99)) << "the chooser starts from the last solid colour";
  EXPECT_TRUE(s.CanvasShows(74, 55, 0xCCCCCCu));
  EXPECT_TRUE(Pref::editcheckerboard);
  EXPECT_TRUE(w.Item("ViewCheckerBoard")->Checked());
}

// The rectangle selection by hand: a drag draws it between pixel edges, a press inside
// lifts the pixels (clearing where they were, with "Clear Selection When Dragged" on) and a
// drag carries them, a press outside drops them there, and a click with no drag leaves no
// selection. The outline shows on the screen while the selection lasts.
TEST_F(EditorBag, SelectionByHand) {
  Pref::editcutselection = true;
  Pref::edittool = 5;
  ShownEditor s;
  ASSERT_TRUE(s.Show(Open(AddProp(0x400), 0)));
  auto& w = *s.w;
  ASSERT_EQ(w.tool, 5);
  ASSERT_TRUE(w.cutselection()->Value());
  const auto drag = [&](std::pair<int64_t, int64_t> a, std::pair<int64_t, int64_t> b) {
    const auto from = s.OnPixel(a.first, a.second), to = s.OnPixel(b.first, b.second);
    return s.pointer.Drag(s.win, from.first, from.second, to.first, to.second);
  };
  ASSERT_TRUE(drag({1, 1}, {4, 3}));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.selectionx2 == 4 && w.selectiony2 == 3; }, 5000));
  EXPECT_EQ(w.selectionx1, 1);
  EXPECT_EQ(w.selectiony1, 1);
  EXPECT_TRUE(w.selectionOn);
  EXPECT_EQ(w.SelectionTimer.RunMode(), fw::Timer::Mode::Multiple);
  // The outline runs along the selection's top edge, one buffer pixel inside it.
  const auto [ox, oy] = s.OnPixel(0, 0);
  const auto [cx, cy] = s.Of(*w.Canvas2(), 0, 0);
  const int64_t edgeY = oy - cy - 2 + 4 * 1 + 1, leftX = ox - cx - 2 + 4 * 1 + 1;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    auto shot = s.x.Grab(s.win);
    if (!shot) return false;
    int dark = 0, light = 0;
    for (int64_t u = leftX; u < leftX + 12; ++u) {
      const uint32_t c = shot->At(int(cx + u), int(cy + edgeY)) & 0xFFFFFFu;
      dark += c == 0, light += c == 0xFFFFFFu;
    }
    return dark > 0 && light > 0;
  }, 5000)) << "black and white dashes on the selection's edge";

  // Inside: the pixels lift and their place clears at the press; the drag carries them.
  const uint32_t green = w.prop->PixelValues(44, 44)[44 + 1];
  ASSERT_EQ(green, 0xFF00FF00u);
  ASSERT_TRUE(drag({2, 2}, {12, 7}));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w.selectionx1 == 11; }, 5000)) << w.selectionx1;
  EXPECT_EQ(w.selectiony1, 6);
  EXPECT_EQ(w.selectionx2, 14);
  EXPECT_EQ(w.selectiony2, 8);
  ASSERT_TRUE(w.selectionpic);
  EXPECT_EQ(w.prop->PixelValues(44, 44)[44 + 1] >> 24, 0u) << "cleared where it was lifted";

  // Outside: dropped where it was carried; the click made no selection of its own.
  ASSERT_TRUE(s.Click(s.OnPixel(30, 30)));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !w.selectionOn; }, 5000));
  EXPECT_FALSE(w.selectionpic);
  EXPECT_EQ(w.SelectionTimer.RunMode(), fw::Timer::Mode::Off);
  const auto after = w.prop->PixelValues(44, 44);
  EXPECT_EQ(after[6 * 44 + 11], 0xFF00FF00u) << "the green pixel, carried 10 across and 5 down";
  EXPECT_EQ(after[8 * 44 + 14], 0xFFFF0000u) << "past the carried block";
  EXPECT_EQ(after[2 * 44 + 3] >> 24, 0u);
}

}  // namespace
