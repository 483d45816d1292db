// The prop editor's brightness/contrast and image size dialogs: their arithmetic without a
// window, then both dialogs on a real editor in a real X display, their sliders moved from
// code with the focus given as a user's drag gives it.
#include "tests/windows/propeditor/PropEditorSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <set>

#include "graphics/MyPictureFunctions.h"
#include "platform/base/String.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/Label.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextField.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/propeditor/PropEditorBrightnessContrast.h"
#include "windows/propeditor/PropEditorImageSize.h"

namespace {

using BC = PropEditorBrightnessContrast;
using IS = PropEditorImageSize;
using pe_test::EditorBag;

// The field is the slider less its neutral place. Brightness is field / 500, so 300 - 150 = 150
// gives 0.3. Contrast is 1 + field / 200, so 0 - 100 = -100 gives 0.5. At the neutral place the
// factors are 0 and 1, which change nothing.
TEST(PropEditorDialogMath, SlidersFieldsAndAdjustments) {
  struct Case {
    int64_t slider, neutral, field;
    double value;
    bool brightness;
  } cases[] = {{0, 150, -150, -0.3, true},   {150, 150, 0, 0, true},    {300, 150, 150, 0.3, true},
               {0, 100, -100, 0.5, false},   {100, 100, 0, 1, false},   {200, 100, 100, 1.5, false}};
  for (auto& c : cases) {
    EXPECT_EQ(BC::FieldFromSlider(c.slider, c.neutral), c.field);
    EXPECT_NEAR(c.brightness ? BC::BrightnessFor(c.field) : BC::ContrastFor(c.field), c.value, 1e-12) << c.slider;
  }
  EXPECT_NEAR(BC::BrightnessFor(500), 1.0, 1e-12) << "typed values are not held to the slider's range";
  // 1 - 300 / 200 = -0.5: contrast is not stopped at zero either.
  EXPECT_NEAR(BC::ContrastFor(-300), -0.5, 1e-12);
  // A typed number past the 64-bit range saturates; the bake then ends every channel at an end.
  const int64_t huge = fw::String::ToInteger("99999999999999999999");
  EXPECT_EQ(huge, INT64_MAX);
  // One opaque colour, one half-transparent grey, opaque white and one fully clear pixel, so the
  // extreme factors meet different alpha values too.
  std::vector<uint32_t> words = {0xFF102030u, 0x80808080u, 0xFFFFFFFFu, 0x00000000u};
  auto pic = PropEditorState::FromWords(2, 2, words.data());
  // Brightness far up, contrast far up and brightness far down. Negating `huge` is fine because
  // -INT64_MAX still fits in 64 bits.
  for (auto [b, c] : {std::pair {BC::BrightnessFor(huge), 1.0}, {0.0, BC::ContrastFor(huge)}, {BC::BrightnessFor(-huge), 1.0}}) {
    auto baked = MyPictureFunctions::BakeColorAdjustMac(pic, float(b), float(c), 1, 0);
    ASSERT_TRUE(baked);
    for (uint32_t v : baked->PixelValues(2, 2))
      for (int shift : {0, 8, 16}) {
        const uint32_t ch = (v >> shift) & 255;
        EXPECT_TRUE(ch == 0 || ch == 255) << std::hex << v;
      }
  }
}

// RatioSide takes this side's saved length, the other side's saved length and the other side's new
// one: 30 * 88 / 44 = 60. It rounds to the nearest, as 30 * 45 / 44 = 30.7 gives 31. A zero in
// either saved length gives no value, which also avoids dividing by zero.
TEST(PropEditorDialogMath, RatiosOffsetsAndModes) {
  EXPECT_EQ(IS::RatioSide(30, 44, 88), 60);
  EXPECT_EQ(IS::RatioSide(30, 44, 45), 31);
  EXPECT_EQ(IS::RatioSide(200, 100, 110), 220);
  EXPECT_EQ(IS::RatioSide(100, 200, 220), 110);
  EXPECT_FALSE(IS::RatioSide(30, 0, 88)) << "a saved side of 0 gives no ratio";
  EXPECT_FALSE(IS::RatioSide(0, 44, 88));
  EXPECT_EQ(IS::InterpolationFor(0), 5);
  EXPECT_EQ(IS::InterpolationFor(2), 7);
  PropEditorState s;
  s.propx = s.propy = 0;
  // The resized picture stays centred on the old 44-pixel side: (44 - 88) / 2 = -22. Odd
  // differences drop the half toward zero, so 45 gives 0, 47 gives -1 and 41 gives 1.
  // ResizedOffset and boundryOffset are checked together, since the second works on what the first
  // returns.
  struct Case {
    int64_t side, offset;
  } cases[] = {{88, -22}, {45, 0}, {47, -1}, {41, 1}, {220, -88}};
  for (auto& c : cases) {
    s.prop = MyPicture::New(c.side, c.side);
    const int64_t o = PropEditorState::ResizedOffset(0, 44, c.side);
    int64_t x = 0, y = 0;
    s.boundryOffset(x, y, o, o);
    EXPECT_EQ(x, c.offset) << c.side;
    EXPECT_EQ(y, c.offset) << c.side;
  }
}

// A 44 × h picture with a clear column at x = 0 and a gradient elsewhere.
std::shared_ptr<MyPicture> Test44(int64_t h) {
  std::vector<uint32_t> words(size_t(44 * h));
  // x * 5 reaches at most 215, and y * 3 stays within a byte up to a height of 86. A taller
  // picture would carry into the channel above. Neighbouring pixels differ, so a shifted or
  // resampled picture cannot pass for the original.
  for (int64_t y = 0; y < h; ++y)
    for (int64_t x = 0; x < 44; ++x)
      words[size_t(y * 44 + x)] = x == 0 ? 0u : 0xFF000000u | uint32_t(x * 5) << 16 | uint32_t(y * 3) << 8 | 0x40u;
  return PropEditorState::FromWords(44, h, words.data());
}

// Holds the editor and a view of the X display for the tests below. The dialogs change the picture
// of the open editor, so each test opens the editor first and then reaches a dialog through the
// editor's menu.
struct Dialogs : EditorBag {
  kc_test::XObserver x;
  std::shared_ptr<PropEditor> w;
  void OpenEditor(int64_t h) {
    w = Open(AddProp(0x400, Test44(h)), 0);
    ASSERT_FALSE(w->IsClosed());
  }
  // A test that stops at a failed ASSERT can leave a dialog open. Both kinds are closed here
  // before the base class clears up.
  void TearDown() override {
    if (auto d = BC::IfOpen()) d->Close();
    if (auto d = IS::IfOpen()) d->Close();
    EditorBag::TearDown();
  }
  // The dialog shown and focused, its control given the focus as a press on it does.
  void Focus(fw::Window& dialog, fw::Control& control, const std::string& title) {
    // The window appears on the display some time after the menu call, so its title is waited for
    // before it is given the focus. The control comes last, and the helper returns only when the
    // control reports the focus.
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return x.MappedWindowTitled(getpid(), title).has_value(); }, 10000));
    ASSERT_TRUE(x.FocusSteadily(*x.MappedWindowTitled(getpid(), title)));
    control.SetFocus();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return control.HasFocus(); }, 5000)) << dialog.Title();
  }
  // Reads the whole picture at its own size, so comparing two results compares every pixel, alpha
  // included.
  static std::vector<uint32_t> Words(MyPicture& p) { return p.PixelValues(p.Width, p.Height); }
  // For a look at the dialog over the editor: KC_PROPEDITOR_SHOT names a folder.
  static void Shot(const std::string& name) {
    if (const char* folder = std::getenv("KC_PROPEDITOR_SHOT")) {
      // Lets the windows finish painting before the screen is captured. Without the variable
      // nothing here runs, the wait included.
      fw::DoEvents(500);
      std::system(("import -window root " + std::string(folder) + "/" + name + ".png").c_str());
    }
  }
};

TEST_F(Dialogs, BrightnessShowsTheBakeAndOkKeepsItWithOneUndoStep) {
  OpenEditor(44);
  // `original` keeps the picture object and `before` a copy of its pixels. The expected results
  // below are baked from `original` after previews have run, so they match only if a preview
  // leaves that object as it was.
  auto original = w->prop;
  const auto before = Words(*original);
  ASSERT_TRUE(w->MacMenuInvoke("ImageAdjustmentsBrightnessContrast"));
  auto d = BC::IfOpen();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->brightness()->Text(), "0");
  EXPECT_EQ(d->Slider1()->Value(), 150);
  Focus(*d, *d->Slider1(), "Brightness/Contrast");
  d->Slider1()->SetValue(300);
  EXPECT_EQ(d->brightness()->Text(), "150") << "the slider reports a value set from code at once";
  Shot("brightness");
  // The slider shows in its 23-pixel row, not only the grey behind it.
  EXPECT_TRUE(kc_test::RunLoopUntil([&] {
    auto img = x.Grab(*x.MappedWindowTitled(getpid(), "Brightness/Contrast"));
    std::set<uint32_t> colours;
    // Looks at rows 48 to 70 and asks for more than 4 colours, which a plain background would not
    // give. A failed grab leaves the set empty, so the wait simply tries again.
    for (int yy = 48; img && yy < 71; ++yy)
      for (int xx = 20; xx < 232; ++xx) colours.insert(img->At(xx, yy));
    return colours.size() > 4;
  }, 5000));
  // Slider 300 is field 150, and 150 / 500 = 0.3. Contrast is still at its neutral 1.
  auto want = MyPictureFunctions::BakeColorAdjustMac(original->MakeCopy(1.0f, GdiPlus::Format32bppARGB), 0.3f, 1, 1, 0);
  EXPECT_EQ(Words(*w->prop), Words(*want));
  EXPECT_EQ(w->prop->PixelValues(44, 44)[0] >> 24, 0u) << "clear pixels stay clear";
  d->Slider2()->SetValue(0);
  EXPECT_EQ(d->contrast()->Text(), "-100");
  // Both adjustments are baked in one pass from the untouched picture. Baking contrast onto the
  // brightened preview would clip channels twice and give other pixels.
  want = MyPictureFunctions::BakeColorAdjustMac(original->MakeCopy(1.0f, GdiPlus::Format32bppARGB), 0.3f, 0.5f, 1, 0);
  EXPECT_EQ(Words(*w->prop), Words(*want));
  // Previews must not touch the undo state. Only OK fills it, which is why one step goes back over
  // both slider moves.
  EXPECT_FALSE(w->undoprop);
  d->PushButton1_Action();
  EXPECT_TRUE(d->IsClosed());
  ASSERT_TRUE(w->undoprop);
  EXPECT_EQ(Words(*w->undoprop), before) << "the undo step holds the picture of before";
  EXPECT_EQ(Words(*w->prop), Words(*want));
  // Reopened: the layout values again.
  ASSERT_TRUE(w->MacMenuInvoke("ImageAdjustmentsBrightnessContrast"));
  auto again = BC::IfOpen();
  ASSERT_TRUE(again);
  // `d` still holds the closed dialog, so its address cannot be used again and a different pointer
  // really means a new dialog.
  EXPECT_NE(again, d);
  EXPECT_EQ(again->Slider1()->Value(), 150);
  EXPECT_EQ(again->contrast()->Text(), "0");
}

TEST_F(Dialogs, BrightnessCancelEscapeAndTheCloseBoxPutThePictureBack) {
  OpenEditor(44);
  const auto before = Words(*w->prop);
  kc_test::XPointer keys;
  // Way 0 is the Cancel button, way 1 the Escape key and way 2 the window's close box. All three
  // run on one editor, so each round also starts from a picture the round before has put back.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    ASSERT_TRUE(w->MacMenuInvoke("ImageAdjustmentsBrightnessContrast"));
    auto d = BC::IfOpen();
    ASSERT_TRUE(d);
    Focus(*d, *d->brightness(), "Brightness/Contrast");
    // Text set in the field previews without the slider: 60 / 500 = 0.12. The next line makes sure
    // the picture did change, or the later comparison would prove nothing.
    d->brightness()->SetText("60");
    EXPECT_NE(Words(*w->prop), before);
    if (way == 0) {
      d->PushButton2_Action();
    } else if (way == 1) {
      // Return with Control held does nothing; Escape cancels.
      keys.HoldKey(0xffe3, true);
      // The key goes through the X display and arrives later, so its state is waited for before
      // the handler is called, and again after the release. Otherwise the Escape below might still
      // be seen with Control held.
      ASSERT_TRUE(kc_test::RunLoopUntil([] { return fw::Keyboard::AsyncControlKey(); }, 5000));
      EXPECT_FALSE(d->Event_KeyDown("\r"));
      keys.HoldKey(0xffe3, false);
      ASSERT_TRUE(kc_test::RunLoopUntil([] { return !fw::Keyboard::AsyncControlKey(); }, 5000));
      EXPECT_FALSE(d->IsClosed());
      EXPECT_TRUE(d->Event_KeyDown(std::string(1, char(27))));
    } else {
      ASSERT_TRUE(x.SendDelete(*x.MappedWindowTitled(getpid(), "Brightness/Contrast")));
    }
    // The close box request arrives through the event loop, so the dialog may still be open at
    // this point. The buttons and keys share the same wait.
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return d->IsClosed(); }, 5000));
    EXPECT_EQ(Words(*w->prop), before);
    EXPECT_FALSE(w->undoprop) << "the undo state is untouched";
  }
}

TEST_F(Dialogs, ImageSizeKeepsTheAspectRatioAndPreviewsFromTheSavedCopy) {
  // A height of 30 gives sides that differ, 44 to 30, so swapped sides or a wrong ratio would
  // show.
  OpenEditor(30);
  // With the offsets at 0, the later -22 is wholly the centring of the wider picture: (44 - 88) /
  // 2.
  w->propx = 0, w->propy = 0;
  Pref::propeditconstrainproportions = true;
  Pref::propeditresizequality = 3;
  ASSERT_TRUE(w->MacMenuInvoke("ImageImageSize"));
  auto d = IS::IfOpen();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Slider1()->Value(), 44);
  EXPECT_EQ(d->Slider2()->Value(), 30);
  EXPECT_EQ(d->wwidth()->Text(), "44");
  EXPECT_EQ(d->PopupMenu1()->SelectedRowIndex(), 2) << "a stored 3 shows Bicubic";
  EXPECT_EQ(w->PW(), 44);
  // Taken before any slider moves, as the reference for the previews and for the undo step at the
  // end.
  auto saved = w->prop->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
  Focus(*d, *d->Slider1(), "Image Size");
  // The ratio moves the height along: 30 * 88 / 44 = 60.
  d->Slider1()->SetValue(88);
  EXPECT_EQ(d->Slider2()->Value(), 60);
  EXPECT_EQ(d->hheight()->Text(), "60");
  EXPECT_EQ(w->PW(), 88);
  EXPECT_EQ(w->PH(), 60);
  EXPECT_EQ(w->propx, -22);
  Shot("imagesize");
  // Goes up and back down to the opening width. A preview made from the 100-wide one would carry
  // the loss of two resamplings, whereas the expected picture is resampled once from the saved
  // copy.
  d->Slider1()->SetValue(100);
  d->Slider1()->SetValue(44);
  EXPECT_EQ(w->PW(), 44);
  auto once = saved->Resize(44, 30, 7, true)->MakeCopy(1.0f, GdiPlus::Format32bppARGB);
  EXPECT_EQ(Words(*w->prop), Words(*once)) << "previews are made from the saved copy, not from each other";
  // Off: the other slider stays. Checked again: back to the size of the opening.
  d->constrain()->SetValue(false);
  // With the ratio off, only the width follows, and the height stays at the 30 it had.
  d->Slider1()->SetValue(100);
  EXPECT_EQ(d->Slider2()->Value(), 30);
  EXPECT_EQ(w->PW(), 100);
  d->constrain()->SetValue(true);
  d->constrain_Action();
  EXPECT_EQ(d->Slider1()->Value(), 44);
  EXPECT_EQ(d->Slider2()->Value(), 30);
  EXPECT_EQ(w->PW(), 44);
  // Cancel: picture and offsets of the opening; the choices become the preferences.
  d->Slider1()->SetValue(88);
  d->PopupMenu1()->SetSelectedRowIndex(1);
  d->constrain()->SetValue(false);
  d->PushButton2_Action();
  EXPECT_EQ(w->PW(), 44);
  EXPECT_EQ(w->propx, 0);
  EXPECT_FALSE(w->undoprop);
  EXPECT_EQ(Pref::propeditresizequality, 1);
  EXPECT_FALSE(Pref::propeditconstrainproportions);
  ASSERT_TRUE(w->MacMenuInvoke("ImageImageSize"));
  auto again = IS::IfOpen();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->PopupMenu1()->SelectedRowIndex(), 1);
  EXPECT_FALSE(again->constrain()->Value());
  // OK without a change: one undo step with the picture of before.
  again->PushButton1_Action();
  ASSERT_TRUE(w->undoprop);
  EXPECT_EQ(Words(*w->undoprop), Words(*saved));
  EXPECT_EQ(w->PW(), 44);
}

// Tab from the width slider goes round every control that takes the keyboard, the
// interpolation popup among them.
TEST_F(Dialogs, TabInTheImageSizeDialogReachesTheInterpolationPopup) {
  OpenEditor(30);
  ASSERT_TRUE(w->MacMenuInvoke("ImageImageSize"));
  auto d = IS::IfOpen();
  ASSERT_TRUE(d);
  Focus(*d, *d->Slider1(), "Image Size");
  // Starts with the slider and gathers each control Tab reaches. The loop ends at the popup, on
  // coming round to the slider or after 8 presses. The `break` comes before the push, so a round
  // without the popup ends on another control and fails the last check.
  std::vector<fw::Control*> visited {d->Focus()};
  for (int i = 0; i < 8 && visited.back() != d->PopupMenu1().get(); ++i) {
    fw::Control* before = d->Focus();
    ASSERT_TRUE(x.PressKey("Tab"));
    // The key press travels through the display, so the focus change is waited for. Without this,
    // the next pass would compare against a stale control.
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return d->Focus() != before; }, 5000)) << "Tab moved nothing";
    if (d->Focus() == d->Slider1().get()) break;  // round once
    visited.push_back(d->Focus());
  }
  EXPECT_EQ(visited.back(), d->PopupMenu1().get()) << "Tab went round without the popup";
}

TEST_F(Dialogs, ImageSizeHoldsTheRatioAtTheOtherSidesMaximum) {
  w = Open(AddProp(0x400, pe_test::Sample(100, 200)), 0);
  Pref::propeditconstrainproportions = true;
  ASSERT_TRUE(w->MacMenuInvoke("ImageImageSize"));
  auto d = IS::IfOpen();
  ASSERT_TRUE(d);
  Focus(*d, *d->Slider1(), "Image Size");
  d->Slider1()->SetValue(110);
  EXPECT_EQ(d->Slider2()->Value(), 220);
  // The sides are 1 to 2, so 111 would need a height of 222, above the slider's 220. The height
  // stays at 220 and the width is worked back from it: 100 * 220 / 200 = 110.
  d->Slider1()->SetValue(111);
  EXPECT_EQ(d->Slider1()->Value(), 110) << "clamped back, nested inside its own handler";
  EXPECT_EQ(d->Slider2()->Value(), 220);
  d->PushButton1_Action();
  EXPECT_EQ(w->PW(), 110);
  EXPECT_EQ(w->PH(), 220);
}

}  // namespace
