// The running program with a prop in its bag: Window > Props opens the bag window, the prop
// selected and Edit clicked opens the prop editor on it; a pencil stroke (or the editor's
// Brightness/Contrast and Image Size dialogs) and Save leave a new prop in the edited one's
// place in the bag's files, the old record kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "core/GlobalsHelpers.h"
#include "core/StringUtils.h"
#include "graphics/MyPicture.h"
#include "graphics/MyPictureFunctions.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Clipboard.h"
#include "platform/loop/Loop.h"
#include "platform/gui/MessageDialog.h"
#include "props/BagPropFields.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropCatagory.h"
#include "props/PropM.h"
#include "core/Pref.h"
#include "platform/gui/Screen.h"
#include "tests/app/ProgramBagEditKit.h"
#include "tests/app/ProgramPixels.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XPointer.h"
#include "windows/propeditor/PropEditorImageSize.h"
#include "windows/propeditor/PropEditorState.h"

namespace {

using namespace kc_app_test;

constexpr uint32_t kRed = 0xFFC81E1Eu, kTeal = 0xFF1E8C8Cu;

// 44 × 44: red on the left half, teal on the right.
std::shared_ptr<MyPicture> TwoColours() {
  std::vector<uint32_t> words(44 * 44);
  for (size_t i = 0; i < words.size(); ++i) words[i] = i % 44 < 22 ? kRed : kTeal;
  return PropEditorState::FromWords(44, 44, words.data());
}

// What the bag holds after the program has quit, the Bag's first entry as its picture.
struct BagPictureAfter {
  std::vector<int32_t> bagIds, recordIds;
  std::shared_ptr<MyPicture> first;
};
BagPictureAfter ReadBack(const fs::path& data) {
  const BagAfter after = ReadBagBack(data);
  BagPictureAfter out {after.bagIds, after.recordIds, nullptr};
  if (after.first)
    out.first = PropM::DecodePropData(int64_t(after.first->data.size()), after.first->flags, after.first->data, true);
  return out;
}

class ProgramPropEditor : public BagEditingProgram {
protected:
  ProgramPropEditor() : BagEditingProgram("propeditor") { run.stderrFile = run.profile / "stderr.log"; }

  // The editor once its canvas is drawn.
  std::optional<Window> EditFirstProp(Window bag, const std::string& title) {
    return BagEditingProgram::EditFirstProp(
        bag, title, [](const kc_test::XObserver::Image& img) { return !img.Uniform(243, 60, 304, 250); });
  }

  // Window > Props, the prop's Edit, and the editor measured; none when any step failed.
  std::optional<Window> OpenEditor(const std::string& title) {
    auto bag = OpenBagFromMenu();
    if (!bag) return std::nullopt;
    auto editor = EditFirstProp(*bag, title);
    if (!editor || !MeasureBar(*editor)) return std::nullopt;
    return editor;
  }

  // The editor's menu bar sits above its 567 × 411 of controls, inside the same X window.
  int bar = 0;
  bool MeasureBar(Window editor) {
    int ex = 0, ey = 0, ew = 0, eh = 0;
    if (!x.ScreenRect(editor, ex, ey, ew, eh)) return false;
    bar = eh - 411;
    return ew == 567 && bar >= 0 && bar < 60;
  }
  std::pair<int, int> At(int cx, int cy) const { return {cx, cy + bar}; }
  // The canvas point of a prop pixel of a 44 × 44 prop at the editor's first zoom of 4.
  std::pair<int, int> Pixel(int px, int py) const { return At(243 + 64 + px * 4 + 2, 32 + 55 + py * 4 + 2); }

  // A press, moves in ten steps, a release, as a hand drags; the program reads them in order.
  void Drag(Window w, std::pair<int, int> from, std::pair<int, int> to) {
    x.MoveTo(w, from.first, from.second);
    x.Button(true);
    for (int i = 1; i <= 10; ++i)
      x.MoveTo(w, from.first + (to.first - from.first) * i / 10, from.second + (to.second - from.second) * i / 10);
    x.Button(false);
  }

  // The dialog a menu path of the editor opens: F10, Rights to the menu, then the keys.
  std::optional<Window> EditorMenu(Window editor, int rights, const std::vector<std::string>& keys, const std::string& title) {
    if (!x.FocusSteadily(editor)) return std::nullopt;
    x.PressKey("F10");
    for (int i = 0; i < rights; ++i) x.PressKey("Right");
    for (const auto& k : keys) x.PressKey(k);
    std::optional<Window> dialog;
    if (!WaitFor([&] { return (dialog = x.MappedWindowTitled(run.pid, title)).has_value(); }, 15000)) return std::nullopt;
    if (!x.FocusSteadily(*dialog)) return std::nullopt;
    return dialog;
  }

  bool Gone(const std::string& title) {
    return WaitFor([&] { return !x.MappedWindowTitleStarting(run.pid, title).has_value(); }, 15000);
  }
};

// A legacy 20-bit prop, written as an older client stored it.
class ProgramPropEditor20 : public ProgramPropEditor {
protected:
  static constexpr int32_t oldId = 5151;
  void Fill() override {
    auto pic = TwoColours();
    const auto be = [](int64_t v) { return StringUtils::Short2Ascii(v, false); };
    const std::string record = StringUtils::PstringPADDING("Sign", 32) + be(44) + be(44) + be(0) + be(0) + be(0) +
                               be(0x40) + PropM::propencode20BIT(*pic);
    ASSERT_TRUE(PropM::PropBagWrite(record, oldId, 0x5151u, 0));
    PropM::PropBagSaveFav(oldId, 0x5151u, true);
  }
};

// A custom 32-bit prop, as the program's own import makes one.
class ProgramPropEditor32 : public ProgramPropEditor {
protected:
  void Fill() override {
    PropM::KeldarClutOpen();
    ASSERT_TRUE(PropM::editpropdata("Sun", TwoColours(), 0x400, 0, 0, 0).filed);
  }
};

// Two screens side by side, 0..480 and 480..1280, both 1024 high; the main window's saved
// place puts it on the second, off that screen's middle (one screen would hide where the
// editor goes).
class ProgramPropEditorTwoScreens : public ProgramPropEditor20 {
protected:
  static constexpr const char* kScreens = "0,0,480,1024;480,0,800,1024";
  ProgramPropEditorTwoScreens() {
    run.extraEnv.push_back(std::string("KC_SCREENS=") + kScreens);
    WithProfilePrefs(run, [] {
      Pref::KelwinXY = {90, 500, 480, 600};
      Pref::LoadSavePrefs(false);
    });
  }
};

TEST_F(ProgramPropEditorTwoScreens, TheEditorOpensInTheMiddleOfTheScreenThatShowsTheBagWindow) {
  const auto screens = fw::ScreensListed(kScreens);
  ASSERT_EQ(screens.size(), 2u);
  ASSERT_NE(screens[0].Left, screens[1].Left) << "the two screens stand side by side";
  auto bag = OpenBagFromMenu();
  ASSERT_TRUE(bag) << "Window > Props did not open the bag window";
  int bx = 0, by = 0, bw = 0, bh = 0;
  ASSERT_TRUE(x.ScreenRect(*bag, bx, by, bw, bh));
  ASSERT_GE(bx + bw / 2, 480) << "the bag window is not on the second screen";
  auto editor = EditFirstProp(*bag, "Prop Editor  -  Legacy 20bit");
  ASSERT_TRUE(editor) << "Edit did not open the editor";
  int ex = 0, ey = 0, ew = 0, eh = 0;
  EXPECT_TRUE(WaitFor([&] {
    return x.ScreenRect(*editor, ex, ey, ew, eh) && std::abs(ex + ew / 2 - 880) <= 2 && std::abs(ey + eh / 2 - 512) <= 2;
  }, 10000)) << "the editor at " << ex << "," << ey << " " << ew << "x" << eh << ", the bag window at " << bx << ","
             << by << " " << bw << "x" << bh;
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramPropEditor20, EditFromTheBagWindowAndSaveFilesTheStrokeInTheOldPlace) {
  auto bag = OpenBagFromMenu();
  ASSERT_TRUE(bag) << "Window > Props did not open the bag window";
  auto editor = EditFirstProp(*bag, "Prop Editor  -  Legacy 20bit");
  ASSERT_TRUE(editor) << "Edit did not open the editor on the 20-bit prop";
  ASSERT_TRUE(MeasureBar(*editor)) << "not 567 × 411 under its menu bar";
  // Its small tool buttons fit what the toolkit puts around their icons and captions.
  const std::string err = ReadText(run.stderrFile);
  EXPECT_EQ(err.find("WARNING"), std::string::npos) << err;

  ASSERT_TRUE(x.Click(*editor, At(10 + 16, 39 + 16).first, At(10 + 16, 39 + 16).second)) << "the pencil";
  const auto before = x.Grab(*editor);
  ASSERT_TRUE(before);
  Drag(*editor, Pixel(10, 30), Pixel(30, 30));
  // The stroke shows on the canvas, across both halves.
  ASSERT_TRUE(WaitFor([&] {
    auto img = x.Grab(*editor);
    if (!img) return false;
    for (int px : {12, 20, 28})
      if (img->At(Pixel(px, 30).first, Pixel(px, 30).second) == before->At(Pixel(px, 30).first, Pixel(px, 30).second)) return false;
    return true;
  }, 10000)) << "no stroke on the canvas";
  ASSERT_TRUE(x.Click(*editor, At(467 + 40, 381 + 11).first, At(467 + 40, 381 + 11).second)) << "Save";
  ASSERT_TRUE(Gone("Prop Editor")) << "the editor stays after Save";
  CloseAndExpectCleanEnd();

  const BagPictureAfter after = ReadBack(Data());
  ASSERT_EQ(after.bagIds.size(), 1u);
  EXPECT_NE(after.bagIds[0], oldId) << "a new prop in the edited one's place";
  EXPECT_NE(std::find(after.recordIds.begin(), after.recordIds.end(), oldId), after.recordIds.end())
      << "the old record is kept";
  ASSERT_TRUE(after.first);
  ASSERT_EQ(after.first->Width, 44);
  const auto px = after.first->PixelValues(44, 44);
  // One pen colour along the stroke, over both halves of the picture.
  const uint32_t pen = px[size_t(30 * 44 + 12)];
  EXPECT_FALSE(Near(pen, kRed, 12));
  EXPECT_FALSE(Near(pen, kTeal, 12));
  for (int x0 : {12, 20, 28}) EXPECT_TRUE(Near(px[size_t(30 * 44 + x0)], pen, 0)) << "stroke at " << x0;
  EXPECT_TRUE(Near(px[size_t(5 * 44 + 5)], kRed, 12)) << "the rest unchanged";
  EXPECT_TRUE(Near(px[size_t(5 * 44 + 40)], kTeal, 12));
}

// The menu bar's "Prop ID 5151" entry, reached with F10 and chosen with Return, puts the
// prop's id on the clipboard as text.
// The paintbrush's "Not Yet" stays on its own 32 × 32 button (44, 39): nothing is drawn
// between the pencil's icon (24 pixels, in the middle of 10, 39) and the brush button.
TEST_F(ProgramPropEditor20, TheBrushsCaptionStaysOffThePencil) {
  auto bag = OpenBagFromMenu();
  ASSERT_TRUE(bag) << "Window > Props did not open the bag window";
  auto editor = EditFirstProp(*bag, "Prop Editor  -  Legacy 20bit");
  ASSERT_TRUE(editor && MeasureBar(*editor)) << "no editor 567 × 411 under its menu bar";
  const kc_app_test::Box palette {At(0, 39).first, At(0, 39).second, At(150, 71).first, At(150, 71).second};
  const auto image = SteadyImage(x, *editor, palette);
  ASSERT_TRUE(image) << "the tool palette kept changing";
  // Each column from the icon's right edge to the brush button's left one colour between
  // the pencil button's rounded corners.
  for (int cx = 10 + 28; cx < 44; ++cx) {
    int inked = 0;
    const uint32_t top = image->At(At(cx, 39 + 8).first, At(cx, 39 + 8).second);
    for (int cy = 39 + 8; cy < 39 + 24; ++cy) inked += image->At(At(cx, cy).first, At(cx, cy).second) != top;
    EXPECT_EQ(inked, 0) << "ink in column " << cx;
  }
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramPropEditor20, ThePropIdEntryOfTheMenuBarCopiesTheId) {
  kc_test::DisplayClipboardLock lock;
  fw::Clipboard::SetText("before");
  auto editor = OpenEditor("Prop Editor  -  Legacy 20bit");
  ASSERT_TRUE(editor) << "Window > Props and Edit did not open the editor";
  ASSERT_TRUE(x.FocusSteadily(*editor));
  x.PressKey("F10");
  for (int i = 0; i < 4; ++i) x.PressKey("Right");
  x.PressKey("Return");
  EXPECT_TRUE(fw::RunLoopUntil([] { return fw::Clipboard::Text() == "5151"; }, 15000)) << fw::Clipboard::Text();
  CloseAndExpectCleanEnd();
}

// The Prop Name field clicked, the editing keys act on its text, where the editor's own Edit
// menu took them for the canvas (a marquee, its picture on the clipboard, nothing pasted).
// Each row's keys, then Ctrl+A and Ctrl+C: the clipboard holds the name the row leaves, and
// the canvas looks as it did.
TEST_F(ProgramPropEditor20, TheEditingKeysActOnTheFocusedPropNameField) {
  kc_test::DisplayClipboardLock lock;
  auto editor = OpenEditor("Prop Editor  -  Legacy 20bit");
  ASSERT_TRUE(editor) << "Window > Props and Edit did not open the editor";
  ASSERT_TRUE(x.FocusSteadily(*editor));
  const auto canvas = [&](const kc_test::XObserver::Image& a, const kc_test::XObserver::Image& b) {
    return a.Differences(b, At(243, 32).first, At(243, 32).second, 304, 286);
  };
  const auto field = At(243 + 58, 381 + 11);
  const auto fieldChanged = [&](const kc_test::XObserver::Image& a, const kc_test::XObserver::Image& b) {
    return a.Differences(b, At(243, 381).first, At(243, 381).second, 116, 22) > 40;  // more than a caret
  };
  ASSERT_TRUE(x.Click(*editor, field.first, field.second)) << "the Prop Name field";
  const auto before = x.Grab(*editor);
  ASSERT_TRUE(before);
  const struct {
    const char* keys;
    std::string clipboard;  // set before the keys
    std::function<void()> press;
    std::string name;  // the field's text after them
  } cases[] = {
      {"Ctrl+A, Ctrl+C", "before", [] {}, "Sign"},
      {"Ctrl+A, then \"Tester\" typed", "before", [&] { x.PressKey("a", true), x.TypeText("Tester"); }, "Tester"},
      {"Ctrl+A, Ctrl+V", "Pasted", [&] { x.PressKey("a", true), x.PressKey("v", true); }, "Pasted"},
  };
  std::string name = "Sign";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    fw::Clipboard::SetText(c.clipboard);
    ASSERT_TRUE(fw::RunLoopUntil([&] { return fw::Clipboard::Text() == c.clipboard; }, 10000));
    const auto keys = x.Grab(*editor);
    ASSERT_TRUE(keys);
    c.press();
    // A new name drawn in the field before it is copied (this process serves the paste).
    if (c.name != name) {
      EXPECT_TRUE(fw::RunLoopUntil([&] {
        const auto now = x.Grab(*editor);
        return now && fieldChanged(*keys, *now);
      }, 15000)) << "the field's text did not change";
    }
    name = c.name;
    // A paste lands once this process has served it, which a loaded machine may leave until
    // after a copy: the copy is asked again until it brings the field's text.
    EXPECT_TRUE(fw::RunLoopUntil([&] {
      x.PressKey("a", true);
      x.PressKey("c", true);
      return fw::RunLoopUntil([&] { return fw::Clipboard::Text() == c.name; }, 1000);
    }, 15000))
        << "the clipboard holds \"" << fw::Clipboard::Text() << "\""
        << (fw::Clipboard::PictureAvailable() ? " and a picture" : "");
    const auto now = x.Grab(*editor);
    ASSERT_TRUE(now);
    EXPECT_EQ(canvas(*before, *now), 0) << "the canvas changed";
  }
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramPropEditor32, BrightnessAndImageSizeFromTheEditorsMenuReachTheSavedProp) {
  auto editor = OpenEditor("Prop Editor");
  ASSERT_TRUE(editor) << "Window > Props and Edit did not open the editor";

  // Image > Adjustments > Brightness/Contrast; the brightness slider dragged past its end.
  auto bc = EditorMenu(*editor, 2, {"Down", "Right", "Return"}, "Brightness/Contrast");
  ASSERT_TRUE(bc) << "no Brightness/Contrast dialog";
  auto before = x.Grab(*editor);
  ASSERT_TRUE(before);
  Drag(*bc, {20 + 106, 48 + 11}, {350, 48 + 11});
  ASSERT_TRUE(WaitFor([&] {
    auto img = x.Grab(*editor);
    return img && img->Differences(*before, 243, 32 + bar, 304, 286) > 1000;
  }, 10000)) << "the editor does not show the brighter picture";
  ASSERT_TRUE(x.Click(*bc, 260 + 40, 15 + 11)) << "OK";
  ASSERT_TRUE(Gone("Brightness/Contrast"));

  // Image > Image Size with Keep Aspect Ratio on: the width slider taken to 88.
  auto size = EditorMenu(*editor, 2, {"Down", "Down", "Return"}, "Image Size");
  ASSERT_TRUE(size) << "no Image Size dialog";
  Drag(*size, {20 + 106, 48 + 11}, {0, 48 + 11});
  ASSERT_TRUE(x.PressKey("Home"));
  for (int i = 1; i < 88; ++i) ASSERT_TRUE(x.PressKey("Right"));
  ASSERT_TRUE(x.Click(*size, 276 + 40, 14 + 11)) << "OK";
  ASSERT_TRUE(Gone("Image Size"));
  ASSERT_TRUE(x.Click(*editor, At(467 + 40, 381 + 11).first, At(467 + 40, 381 + 11).second)) << "Save";
  ASSERT_TRUE(Gone("Prop Editor")) << "the editor stays after Save";
  CloseAndExpectCleanEnd();

  // What the two dialogs make of the picture: the bake at +0.3, then one resize of it.
  auto original = TwoColours();
  auto baked = MyPictureFunctions::BakeColorAdjustMac(original->MakeCopy(1.0f, GdiPlus::Format32bppARGB), 0.3f, 1, 1, 0);
  ASSERT_TRUE(baked);
  auto shown = PropEditorState::FromWords(baked->Width, baked->Height, baked->mNativePic->Pixels());
  auto saved = shown->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
  saved->mNativeMask.reset();
  auto expected = saved->Resize(88, 88, PropEditorImageSize::InterpolationFor(2), true);
  ASSERT_TRUE(expected);

  const BagPictureAfter after = ReadBack(Data());
  ASSERT_EQ(after.bagIds.size(), 1u);
  ASSERT_TRUE(after.first);
  EXPECT_EQ(after.first->Width, 88);
  EXPECT_EQ(after.first->Height, 88);
  if (after.first->Width != 88 || after.first->Height != 88) return;
  const auto got = after.first->PixelValues(88, 88), want = expected->PixelValues(88, 88);
  int64_t off = 0;
  for (size_t i = 0; i < got.size(); ++i)
    if (!Near(got[i], want[i], 2) || !Near(got[i] >> 24, want[i] >> 24, 2)) ++off;
  EXPECT_EQ(off, 0) << "pixels that are not the brightened picture resized";
  EXPECT_GT(int(got[size_t(44 * 88 + 10)] >> 16 & 0xFF), int(kRed >> 16 & 0xFF)) << "brighter than the original";
}

// Shift held through a pencil drag draws a straight line of the pen's width (1 at the
// editor's first pen size): one row, not the brush's three. With Anti-Alias ticked, a
// slanted line leaves blended pixels along its edges.
TEST_F(ProgramPropEditor20, ShiftDragDrawsAStraightLineOfThePenWidthAndAntiAliasSmoothsIt) {
  auto editor = OpenEditor("Prop Editor  -  Legacy 20bit");
  ASSERT_TRUE(editor) << "Window > Props and Edit did not open the editor";
  ASSERT_TRUE(x.Click(*editor, At(10 + 16, 39 + 16).first, At(10 + 16, 39 + 16).second)) << "the pencil";
  kc_test::XPointer keys;
  const auto line = [&](std::pair<int, int> from, std::pair<int, int> to) {
    const auto before = x.Grab(*editor);
    keys.HoldKey(0xffe1, true);
    Drag(*editor, from, to);
    // Shift stays down until the line is drawn: the editor reads the key's state as it takes
    // the drag, which a loaded machine does well after the drag was sent.
    const bool drawn = before && WaitFor([&] {
      auto img = x.Grab(*editor);
      return img && img->At(to.first, to.second) != before->At(to.first, to.second);
    }, 10000);
    keys.HoldKey(0xffe1, false);
    return drawn;
  };
  ASSERT_TRUE(line(Pixel(10, 30), Pixel(30, 30))) << "no line on the canvas";
  // The slanted line is drawn only once the Anti-Alias box shows its tick: a loaded machine
  // may take the click later than the drag that follows it. The pointer waits away from the
  // box, so its look is the box's state, not its hover.
  const Box box {At(47, 7).first, At(47, 7).second, At(47 + 14, 7 + 14).first, At(47 + 14, 7 + 14).second};
  const auto away = At(47 + 7, 7 + 40);
  ASSERT_TRUE(x.MoveTo(*editor, away.first, away.second));
  const auto unticked = SteadyImage(x, *editor, box);
  ASSERT_TRUE(unticked) << "the Anti-Alias box keeps changing";
  ASSERT_TRUE(x.Click(*editor, At(47 + 7, 7 + 7).first, At(47 + 7, 7 + 7).second)) << "Anti-Alias";
  ASSERT_TRUE(x.MoveTo(*editor, away.first, away.second));
  ASSERT_TRUE(WaitFor([&] {
    const auto now = SteadyImage(x, *editor, box);
    return now && now->Differences(*unticked, box.left, box.top, box.right - box.left, box.bottom - box.top) > 4;
  }, 15000)) << "the Anti-Alias box shows no tick";
  ASSERT_TRUE(line(Pixel(2, 4), Pixel(40, 16))) << "no slanted line on the canvas";
  ASSERT_TRUE(x.Click(*editor, At(467 + 40, 381 + 11).first, At(467 + 40, 381 + 11).second)) << "Save";
  ASSERT_TRUE(Gone("Prop Editor"));
  CloseAndExpectCleanEnd();

  const BagPictureAfter after = ReadBack(Data());
  ASSERT_TRUE(after.first);
  ASSERT_EQ(after.first->Width, 44);
  const auto px = after.first->PixelValues(44, 44);
  const auto at = [&](int x0, int y0) { return px[size_t(y0 * 44 + x0)]; };
  // The row the pointer went along (the canvas rounds the pointer to a prop row): the one
  // row whose middle is neither of the picture's colours.
  const auto own = [](int x0) { return x0 < 22 ? kRed : kTeal; };
  int row = -1;
  for (int y0 = 26; y0 <= 34; ++y0)
    if (!Near(at(20, y0), own(20), 12)) {
      EXPECT_EQ(row, -1) << "a second row drawn at " << y0;
      row = y0;
    }
  ASSERT_NE(row, -1) << "no line in the saved picture";
  const uint32_t pen = at(20, row);
  for (int x0 : {10, 15, 25, 30}) EXPECT_TRUE(Near(at(x0, row), pen, 0)) << "line at " << x0;
  EXPECT_TRUE(Near(at(9, row), own(9), 12)) << "the line starts at the press";
  EXPECT_TRUE(Near(at(31, row), own(31), 12)) << "and ends at the release";
  // Along the slanted line: pixels that are neither the pen nor the picture's own colours.
  int blended = 0;
  for (int y0 = 3; y0 <= 17; ++y0)
    for (int x0 = 2; x0 <= 40; ++x0)
      if (!Near(at(x0, y0), pen, 24) && !Near(at(x0, y0), kRed, 24) && !Near(at(x0, y0), kTeal, 24)) ++blended;
  EXPECT_GT(blended, 5) << "the anti-aliased line has no smoothed edge";
}

}  // namespace
