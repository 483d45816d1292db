// The editor's modal panes on their own: the colour adjust mapping and pixel cases, then
// each dialog in a real X display, shown with its own modal call and answered through its
// handlers, keys and close box while that call runs; previews read back from the screen.
#include "tests/windows/animedit/PanesSupport.h"

#include "graphics/MyPictureFunctions.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/Slider.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XPointer.h"
#include "ui/Theme.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/animedit/EmoticonPickerDialog.h"
#include "windows/animedit/PropEditorBgRemove.h"
#include "windows/animedit/PropEditorColorAdjust.h"
#include "windows/animedit/PropEditorShapeCrop.h"

namespace {

using namespace panes_test;
using CA = PropEditorColorAdjust;

// The expected values pin a linear mapping: brightness is b / 200, contrast 1 + c / 200,
// saturation 1 + s / 100, and hue passes through in degrees. Zero on a slider therefore gives the
// neutral 0, 1, 1, 0. The comparisons are exact, so a formula that rounds differently at 1
// (1.005f, 1.01f) fails.
TEST(ColorAdjustMath, ParametersAndPixels) {
  struct P {
    int64_t b, c, s, h;
    float pb, pc, ps, ph;
  } params[] = {{100, 0, 0, 0, 0.5f, 1, 1, 0},     {-100, -100, -100, -180, -0.5f, 0.5f, 0, -180},
                {0, 100, 100, 180, 0, 1.5f, 2, 180}, {1, 1, 1, 1, 0.005f, 1.005f, 1.01f, 1}};
  for (const P& p : params) {
    const auto got = CA::ParametersFor(p.b, p.c, p.s, p.h);
    EXPECT_EQ(got.brightness, p.pb) << p.b;
    EXPECT_EQ(got.contrast, p.pc) << p.c;
    EXPECT_EQ(got.saturation, p.ps) << p.s;
    EXPECT_EQ(got.hue, p.ph) << p.h;
  }
  // Pixels are ARGB words. Brightness adds half of 255 at 100: red 100 + 127.5 = 227.5 becomes 228
  // (E4), while blue 200 stops at 255. Contrast scales from black, not mid-grey: 50 × 1.5 = 75
  // (4B). Saturation stretches the distance from a grey of about 78: 100 becomes 122 and 50
  // becomes 22. Hue turns about the grey axis, so red at 180 gives 170 in green and blue (AA), not
  // full cyan.
  struct Case {
    const char* what;
    int64_t b, c, s, h;
    uint32_t in, out;
  } cases[] = {
      {"brightness 100 on black", 100, 0, 0, 0, 0xFF000000u, 0xFF808080u},
      {"brightness 100", 100, 0, 0, 0, 0xFF6432C8u, 0xFFE4B2FFu},
      {"brightness -100", -100, 0, 0, 0, 0xFF6432C8u, 0xFF000049u},
      {"brightness 50", 50, 0, 0, 0, 0xFF0A141Eu, 0xFF4A545Eu},
      {"contrast 100", 0, 100, 0, 0, 0xFF6432C8u, 0xFF964BFFu},
      {"contrast -100", 0, -100, 0, 0, 0xFF6432C8u, 0xFF321964u},
      {"contrast keeps black", 0, 100, 0, 0, 0xFF000000u, 0xFF000000u},
      {"saturation -100", 0, 0, -100, 0, 0xFF6432C8u, 0xFF4E4E4Eu},
      {"saturation 100", 0, 0, 100, 0, 0xFF6432C8u, 0xFF7A16FFu},
      {"hue 120", 0, 0, 0, 120, 0xFFFF0000u, 0xFF00FF00u},
      {"hue -120", 0, 0, 0, -120, 0xFFFF0000u, 0xFF0000FFu},
      {"hue 180", 0, 0, 0, 180, 0xFFFF0000u, 0xFF00AAAAu},
      {"hue 90", 0, 0, 0, 90, 0xFFFF0000u, 0xFF55E800u},
      {"contrast 1: the sum formed in float", 0, 1, 0, 0, 0xFF6432C8u, 0xFF6532C9u},
      {"all 0 keeps the pixel, alpha too", 0, 0, 0, 0, 0x7F6432C8u, 0x7F6432C8u},
  };
  for (const Case& c : cases) {
    // A one-pixel picture isolates the arithmetic: no neighbour can influence the word read back.
    auto out = CA::Baked(Made(1, 1, {c.in}), c.b, c.c, c.s, c.h);
    ASSERT_TRUE(out) << c.what;
    EXPECT_EQ(out->PixelValues(1, 1)[0], c.out) << c.what << std::hex << " got " << out->PixelValues(1, 1)[0];
  }
}

// Cells are 50 pixels square, ten to a row, numbered row by row: (250, 120) is column 5, row 2, so
// 25. The edges matter most: 49 still belongs to the first cell and 50 starts the next.
TEST(EmoticonPickerMath, Cells) {
  struct Case {
    int64_t x, y, cell;
  } cases[] = {{0, 0, 0}, {50, 0, 1}, {0, 50, 10}, {49, 49, 0}, {499, 249, 49}, {250, 120, 25}};
  for (const Case& c : cases) EXPECT_EQ(EmoticonPickerDialog::CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
}

struct Panes : ::testing::Test {
  Screen screen;
  void SetUp() override { fw::Application::StartForTests(); }
  void TearDown() override {
    // A test that stops at a failed ASSERT leaves its dialog open, so all four kinds are closed
    // here; those not open come back null and are skipped. The casts give the list one common
    // pointer type.
    for (fw::Window* w : {static_cast<fw::Window*>(CA::IfOpen().get()), static_cast<fw::Window*>(PropEditorBgRemove::IfOpen().get()),
                          static_cast<fw::Window*>(PropEditorShapeCrop::IfOpen().get()),
                          static_cast<fw::Window*>(EmoticonPickerDialog::IfOpen().get())})
      if (w) w->Close();
    // Runs after the closes, so that calls still queued do not spill into the next test.
    kc_test::RunPendingCalls();
  }
  // A 220 × 220 frame: opaque blue with a clear top-left quarter and a red square.
  static std::shared_ptr<MyPicture> Frame() {
    // Rows are stored one after another, so pixel (x, y) is word y * 220 + x. The tests below
    // index with the same formula.
    std::vector<uint32_t> words(220 * 220, 0xFF2040C0u);
    for (int y = 0; y < 220; ++y)
      for (int x = 0; x < 220; ++x) {
        if (x < 110 && y < 110) words[size_t(y * 220 + x)] = 0u;
        if (x >= 150 && x < 200 && y >= 150 && y < 200) words[size_t(y * 220 + x)] = 0xFFFF0000u;
      }
    return Made(220, 220, words);
  }
};

TEST_F(Panes, ColorAdjustPreviewsWhatApplyGivesAndEndsByEveryRoad) {
  auto frame = Frame();
  // A copy of the pixels, taken before the dialog sees the frame; it serves both as the neutral
  // preview and as proof at the end that the frame was not written.
  const auto before = Words(*frame);
  auto d = CA::Instance();
  d->SetupPreview(frame);
  EXPECT_EQ(Words(*d->PreviewPicture()), before) << "values 0: the frame itself";
  // The answer runs inside the modal call, so its last step has to end the dialog; here that is
  // Return.
  ShowModalAnswering(*d, [&] {
    // Setting a slider's value is enough to update its label and the preview; no handler is called
    // by hand.
    d->sldBrightness()->SetValue(-25);
    d->sldHue()->SetValue(90);
    EXPECT_EQ(d->lblBrightness()->Text(), "Brightness: -25");
    EXPECT_EQ(d->lblHue()->Text(), "Hue: 90\u00B0");
    EXPECT_EQ(d->Title(), "Adjust Colors");
    EXPECT_EQ(d->btnOK()->Caption(), "Apply");
    // -25 / 200 is -0.125, and the untouched contrast and saturation stay at their neutral 1.
    auto want = MyPictureFunctions::BakeColorAdjustMac(frame, -0.125f, 1, 1, 90);
    EXPECT_EQ(Words(*d->PreviewPicture()), Words(*want)) << "one bake, with the editor's parameters";
    // On screen: the grey ground under the clear quarter, the baked blue beside it.
    const uint32_t blue = Words(*want)[50 * 220 + 160] & 0xFFFFFFu;
    EXPECT_TRUE(screen.waitPixel("Adjust Colors", 70 + 50, 14 + 50, 0xE8E8E8u));
    EXPECT_TRUE(screen.waitPixel("Adjust Colors", 70 + 160, 14 + 50, [&](uint32_t v) { return Near(v, blue); }));
    d->btnReset_Action();
    EXPECT_EQ(d->sldHue()->Value(), 0);
    EXPECT_EQ(d->lblHue()->Text(), "Hue: 0\u00B0");
    EXPECT_EQ(Words(*d->PreviewPicture()), before);
    // Moved after Reset on purpose: the accepted values must then be contrast 40 with brightness
    // 0, which shows that Reset cleared the stored -25 and not just the slider.
    d->sldContrast()->SetValue(40);
    EXPECT_TRUE(d->Event_KeyDown("\r")) << "Return presses Apply";
  });
  EXPECT_TRUE(d->accepted);
  EXPECT_EQ(d->contrast, 40);
  EXPECT_EQ(d->brightness, 0);
  EXPECT_EQ(Words(*frame), before) << "the dialog never writes the frame";
  d->Close();
  // Escape and the close box: nothing accepted, and each use starts from a fresh dialog.
  for (int way = 0; way < 2; ++way) {
    auto again = CA::Instance();
    // The variable d still holds the previous dialog, so a new one cannot merely reuse its address
    // and the comparison means something.
    EXPECT_NE(again, d);
    // Without a frame the dialog previews a placeholder 220 wide instead of failing.
    again->SetupPreview(nullptr);
    EXPECT_EQ(again->PreviewPicture()->Width, 220);
    EXPECT_EQ(again->sldBrightness()->Value(), 0);
    ShowModalAnswering(*again, [&] {
      again->sldSaturation()->SetValue(30);
      if (way == 0) EXPECT_TRUE(again->Event_KeyDown(std::string(1, char(27))));
      else EXPECT_TRUE(screen.x.SendDelete(*screen.x.MappedWindowTitled(getpid(), "Adjust Colors")));
    });
    EXPECT_FALSE(again->accepted) << way;
    // Escape only ends the modal call and leaves the window to its caller to close; the close box
    // closes the window itself.
    EXPECT_EQ(again->IsClosed(), way == 1);
    again->Close();
    d = again;
  }
}

// The dialog as a person works it: the brightness knob dragged with the pointer, Reset
// and Apply clicked on the shown window.
TEST_F(Panes, ColorAdjustSliderAndButtonsByThePointer) {
  // Held to the end of the test, because the display has one pointer that other tests may want to
  // move.
  kc_test::DisplayPointerLock lock;
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok());
  auto frame = Frame();
  auto d = CA::Instance();
  d->SetupPreview(frame);
  d->Show();
  std::optional<kc_test::XObserver::WindowId> id;
  // The condition also stores the window's id, so the pointer calls below may use it only once
  // this has succeeded. Being mapped is not enough; the dialog must also report itself on screen.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = screen.x.MappedWindowTitled(getpid(), "Adjust Colors")) && d->OnScreen(); }));
  screen.x.Raise(*id);
  // The knob stands in the middle of the slider at 0.
  ASSERT_TRUE(pointer.Drag(*id, 20 + 160, 264 + 11, 20 + 240, 264 + 11));
  // Only the direction is required, since the exact value depends on how the slider turns pixels
  // into steps. The value reached is read afterwards and used for the expectations.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return d->sldBrightness()->Value() > 0; }, 10000)) << "the knob did not move";
  // The result of this wait is not checked here; if the field never catches up, the comparison
  // after it reports the two values.
  kc_test::RunLoopUntil([&] { return d->brightness == d->sldBrightness()->Value(); }, 5000);
  const int64_t v = d->sldBrightness()->Value();
  EXPECT_EQ(d->brightness, v);
  EXPECT_EQ(d->lblBrightness()->Text(), "Brightness: " + std::to_string(v));
  // The division is done in double and then narrowed, and the pictures are compared word for word,
  // so the expected parameter has to round as the dialog's does.
  auto want = MyPictureFunctions::BakeColorAdjustMac(frame, float(double(v) / 200), 1, 1, 0);
  EXPECT_EQ(Words(*d->PreviewPicture()), Words(*want)) << "the preview follows the dragged value";
  const uint32_t bright = Words(*want)[50 * 220 + 160] & 0xFFFFFFu;
  EXPECT_TRUE(screen.waitPixel("Adjust Colors", 70 + 160, 14 + 50, [&](uint32_t p) { return Near(p, bright); }));
  ASSERT_TRUE(pointer.Click(*id, 20 + 35, 434 + 11)) << "Reset";
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return d->lblBrightness()->Text() == "Brightness: 0"; }, 10000));
  EXPECT_EQ(d->sldBrightness()->Value(), 0);
  EXPECT_EQ(Words(*d->PreviewPicture()), Words(*frame));
  ASSERT_TRUE(pointer.Click(*id, 260 + 40, 434 + 11)) << "Apply";
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return !d->Visible(); }, 10000)) << "Apply hides the dialog";
  EXPECT_TRUE(d->accepted);
}

TEST_F(Panes, BgRemoveSamplesKeysAndResets) {
  auto frame = Frame();
  auto d = PropEditorBgRemove::Instance();
  d->SetupPreview(frame);
  EXPECT_EQ(d->lblTolerance()->Text(), "Tolerance: 20");
  EXPECT_EQ(d->lblFeather()->Text(), "Feather: 0");
  EXPECT_EQ(d->lblHint()->Text(), "Click a pixel in the preview");
  EXPECT_TRUE(d->chkApplyAll()->Value());
  // Green is only the starting value; hasPicked tells whether a colour was really sampled.
  EXPECT_EQ(std::tuple(d->pickedR, d->pickedG, d->pickedB, d->hasPicked), std::tuple(0, 255, 0, false));
  ShowModalAnswering(*d, [&] {
    // The clear quarter shows the checkerboard: the panel colour top left, the window's beside.
    const uint32_t a = Theme::GetColor("bg_window").ToARGB() & 0xFFFFFFu, b = Theme::GetColor("bg_panel").ToARGB() & 0xFFFFFFu;
    EXPECT_TRUE(screen.waitPixel("Remove Background", 20 + 5, 14 + 5, b));
    EXPECT_TRUE(screen.waitPixel("Remove Background", 20 + 15, 14 + 5, a));
    // Columns run from 0 to 219, so 220 is the first one outside.
    EXPECT_TRUE(d->cvsPreview_MouseDown(220, 5)) << "outside the picture: taken, nothing changes";
    EXPECT_FALSE(d->hasPicked);
    // This point is in the blue area, 2040C0, which reads as 32, 64, 192 in the hint.
    EXPECT_TRUE(d->cvsPreview_MouseDown(180, 30));
    EXPECT_EQ(d->lblHint()->Text(), "Sampled RGB(32,64,192)");
    EXPECT_EQ(Words(*d->PreviewPicture())[30 * 220 + 180], 0u) << "the blue is keyed out";
    EXPECT_EQ(Words(*d->PreviewPicture())[160 * 220 + 160], 0xFFFF0000u) << "the red stays";
    EXPECT_TRUE(screen.waitPixel("Remove Background", 260 + 30, 58 + 18, 0x2040C0u)) << "the swatch";
    // Either colour will do, as the test does not work out which square lies under this point.
    EXPECT_TRUE(screen.waitPixel("Remove Background", 20 + 185, 14 + 25, [&](uint32_t v) { return v == a || v == b; }))
        << "the checkerboard shows through the keyed pixels";
    d->sldTolerance()->SetValue(35);
    EXPECT_EQ(d->lblTolerance()->Text(), "Tolerance: 35");
    EXPECT_EQ(d->tolerance, 35);
    d->chkApplyAll()->SetValue(false);
    d->chkApplyAll_Action();
    d->btnReset_Action();
    EXPECT_FALSE(d->hasPicked);
    EXPECT_EQ(d->sldTolerance()->Value(), 20);
    EXPECT_EQ(d->lblHint()->Text(), "Click a pixel in the preview");
    EXPECT_FALSE(d->chkApplyAll()->Value()) << "the all-frames box keeps its state";
    EXPECT_EQ(Words(*d->PreviewPicture())[30 * 220 + 180], 0xFF2040C0u);
    // Reset dropped the sample, so a colour must be picked again for the result to have one. The
    // accepted tolerance is then 20, not the 35 set earlier, while the feather set here is kept.
    d->cvsPreview_MouseDown(180, 30);
    d->sldFeather()->SetValue(12);
    EXPECT_TRUE(d->Event_KeyDown("\r"));
  });
  EXPECT_TRUE(d->accepted && d->hasPicked);
  EXPECT_FALSE(d->applyToAll);
  EXPECT_EQ(std::tuple(d->pickedR, d->pickedG, d->pickedB, d->tolerance, d->feather), std::tuple(32, 64, 192, 20, 12));
  d->Close();
  // A smaller frame: a press inside the canvas but outside the picture changes nothing;
  // with no frame the click samples the clear placeholder's black.
  auto small = PropEditorBgRemove::Instance();
  small->SetupPreview(Filled(100, 80, 0xFF00FF00u));
  // The picture is 100 wide, so x = 150 falls beside it.
  EXPECT_TRUE(small->cvsPreview_MouseDown(150, 40));
  EXPECT_FALSE(small->hasPicked);
  small->SetupPreview(nullptr);
  EXPECT_TRUE(small->cvsPreview_MouseDown(5, 5));
  EXPECT_EQ(std::tuple(small->pickedR, small->pickedG, small->pickedB), std::tuple(0, 0, 0));
  ShowModalAnswering(*small, [&] { EXPECT_TRUE(small->Event_KeyDown(std::string(1, char(27)))); });
  EXPECT_FALSE(small->accepted);
}

TEST_F(Panes, ShapeCropSettingsDragOutlineAndResult) {
  auto d = PropEditorShapeCrop::Instance();
  d->SetupPreview(Filled(220, 220, 0xFF2040C0u));
  // The corners are inclusive: 220 pixels run from 0 to 219.
  EXPECT_EQ(std::tuple(d->x1, d->y1, d->x2, d->y2), std::tuple(0, 0, 219, 219));
  EXPECT_EQ(d->lblRotation()->Text(), "Rotation: 0\u00B0");
  EXPECT_EQ(d->popShape()->ListIndex(), 0);
  EXPECT_TRUE(d->chkApplyAll()->Value());
  ShowModalAnswering(*d, [&] {
    EXPECT_EQ(d->popShape()->List(4), "Heart");
    EXPECT_LT(d->btnOK()->Left(), d->btnCancel()->Left()) << "Apply and Cancel change places at open";
    // The red outline: the circle's first point at (219, 109).
    EXPECT_TRUE(screen.waitPixel("Shape Crop", 20 + 219, 14 + 109, 0xFF0000u));
    EXPECT_TRUE(screen.waitPixel("Shape Crop", 20 + 110, 14 + 110, 0x2040C0u)) << "no fill inside";
    d->sldZoom()->SetValue(25);
    EXPECT_EQ(d->lblZoom()->Text(), "Shape width: 25%");
    // The width scales about the centre, 109.5, and the height stays. At 25% the half-width is
    // 27.375, giving 82.125 and 136.875, cut to 82 and 136. At 400% it is 438, giving -328.5 and
    // 547.5, cut toward zero to -328 and 547; the box is not limited to the picture.
    EXPECT_EQ(std::tuple(d->x1, d->y1, d->x2, d->y2), std::tuple(82, 0, 136, 219));
    d->sldZoom()->SetValue(400);
    EXPECT_EQ(std::tuple(d->x1, d->x2), std::tuple(-328, 547));
    d->sldZoom()->SetValue(100);
    d->sldRotation()->SetValue(-45);
    EXPECT_EQ(d->lblRotation()->Text(), "Rotation: -45\u00B0");
    // Rotation is kept apart from the box, whose corners stay as they were.
    EXPECT_EQ(std::tuple(d->x1, d->y1, d->x2, d->y2), std::tuple(0, 0, 219, 219));
    EXPECT_TRUE(d->cvsPreview_MouseDown(100, 100));
    d->cvsPreview_MouseDrag(110, 105);
    // The release point counts, not the last drag: from (100, 100) to (130, 90) is 30, -10. The
    // shape is still turned by -45 here, yet the shift follows the pointer's own axes.
    d->cvsPreview_MouseUp(130, 90);
    EXPECT_EQ(std::tuple(d->ShiftX(), d->ShiftY(), d->IsPanning()), std::tuple(30, -10, false)) << "ends where released";
    EXPECT_EQ(std::tuple(d->x1, d->y1), std::tuple(30, -10));
    d->btnFitView_Action();
    EXPECT_EQ(std::tuple(d->ShiftX(), d->x1, d->y1, d->x2, d->y2), std::tuple(0, 0, 0, 219, 219));
    EXPECT_EQ(d->shapeRotation, 0.0f);
    d->popShape()->SetListIndex(4);
    d->popShape_Change();
    // Unlike the shape menu above, the box gets no handler call here, and the accepted result must
    // still say false.
    d->chkApplyAll()->SetValue(false);
    EXPECT_TRUE(d->Event_KeyDown("\r"));
  });
  EXPECT_TRUE(d->accepted && d->hasSelection);
  EXPECT_EQ(d->shapeType, 4);
  EXPECT_FALSE(d->applyToAll);
  d->Close();
  auto blank = PropEditorShapeCrop::Instance();
  // A picture with no width is treated like an empty one: the selection falls back to the full 220
  // square.
  blank->SetupPreview(MyPicture::New(0, 10));
  EXPECT_EQ(std::tuple(blank->x1, blank->y1, blank->x2, blank->y2), std::tuple(0, 0, 219, 219));
  ShowModalAnswering(*blank, [&] { EXPECT_TRUE(screen.x.SendDelete(*screen.x.MappedWindowTitled(getpid(), "Shape Crop"))); });
  EXPECT_FALSE(blank->accepted);
}

// The outline dragged with the pointer on the shown preview, and Apply clicked where the
// opening moved it (the two buttons change places).
TEST_F(Panes, ShapeCropDragAndApplyByThePointer) {
  kc_test::DisplayPointerLock lock;
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok());
  auto d = PropEditorShapeCrop::Instance();
  d->SetupPreview(Filled(220, 220, 0xFF2040C0u));
  d->Show();
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = screen.x.MappedWindowTitled(getpid(), "Shape Crop")) && d->OnScreen(); }));
  screen.x.Raise(*id);
  EXPECT_TRUE(screen.waitPixel("Shape Crop", 20 + 219, 14 + 109, 0xFF0000u)) << "the circle's first point";
  ASSERT_TRUE(pointer.Drag(*id, 20 + 100, 14 + 100, 20 + 70, 14 + 90));
  // The shift can reach -30 while the button is still down, so the wait also asks for the pan to
  // have ended.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !d->IsPanning() && d->ShiftX() == -30; }, 10000))
      << "the drag ended at " << d->ShiftX() << "," << d->ShiftY();
  // Every corner moves by (-30, -10): 219 becomes 189 across and 209 down. The circle's first
  // point goes from (219, 109) to (189, 99) likewise.
  EXPECT_EQ(std::tuple(d->ShiftY(), d->x1, d->y1, d->x2, d->y2), std::tuple(-10, -30, -10, 189, 209));
  EXPECT_TRUE(screen.waitPixel("Shape Crop", 20 + 189, 14 + 99, 0xFF0000u)) << "the outline moved with the pointer";
  ASSERT_TRUE(pointer.Click(*id, 350 + 40, 324 + 15)) << "Apply, moved to Cancel's place";
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return !d->Visible(); }, 10000));
  EXPECT_TRUE(d->accepted && d->hasSelection);
  EXPECT_EQ(std::tuple(d->x1, d->y1, d->x2, d->y2), std::tuple(-30, -10, 189, 209));
}

TEST_F(Panes, EmoticonPickerHoverChoiceAndCancel) {
  // The hover is moved by hand here: the real pointer is kept off the dialog, whose opening
  // under it would move the hover to the cell below it.
  ASSERT_TRUE(screen.x.ParkPointer());
  auto icon = Filled(20, 20, 0xFF00A000u);
  for (int way = 0; way < 2; ++way) {
    auto d = EmoticonPickerDialog::Instance();
    // Both callbacks are set before the dialog is shown. With 23 entries, cells 0 to 22 are
    // filled: two full rows and three cells of the third.
    d->emoticonCount = [] { return 23; };
    d->emoticonImage = [icon](int64_t) { return icon; };
    ShowModalAnswering(*d, [&] {
      EXPECT_EQ(d->HoverIndex(), -1);
      d->canvasGrid_MouseMove(260, 60);  // cell 15
      EXPECT_EQ(d->HoverIndex(), 15);
      // One pixel inside the cell's corner at (250, 50), where the centred 44-pixel picture does
      // not reach, so the highlight is visible.
      EXPECT_TRUE(screen.waitPixel("Choose Emoticon", 5 + 251, 5 + 51, 0xDDEEFFu)) << "the highlight";
      EXPECT_TRUE(screen.waitPixel("Choose Emoticon", 5 + 275, 5 + 75, 0x00A000u)) << "the picture, squeezed to 44";
      EXPECT_TRUE(screen.waitPixel("Choose Emoticon", 5 + 50 * 2, 5 + 100, 0xCCCCCCu)) << "cell 22's outline";
      d->canvasGrid_MouseMove(260, 110);  // cell 25, past the list
      // Moving onto a blank cell clears the hover instead of leaving it on 15.
      EXPECT_EQ(d->HoverIndex(), -1);
      EXPECT_TRUE(d->canvasGrid_MouseDown(260, 110));
      EXPECT_TRUE(d->Visible()) << "a blank cell ends nothing";
      if (way == 0) d->canvasGrid_MouseDown(160, 60);  // cell 13
      else d->btnPickerCancel_Action();
    });
    // Cancelling gives -1 even though a cell had been hovered and a blank one pressed.
    EXPECT_EQ(d->selectedIndex, way == 0 ? 13 : -1);
    d->Close();
  }
}

}  // namespace
