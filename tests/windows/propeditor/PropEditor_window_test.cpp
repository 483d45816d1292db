// The prop editor's window in a real X display: the places of its controls at the smallest
// size and larger, the menus' enabling, the drawn canvas, the keys through the display
// (Delete, the arrows, Space's move cursor), export, the commands by name.
#include "tests/windows/propeditor/PropEditorSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/gui/Label.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextField.h"
#include "platform/gui/UpDownArrows.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/SuperButton.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/controls/NumberDialContainer.h"

namespace {

using pe_test::EditorBag;
namespace fs = std::filesystem;

struct Place {
  const char* name;
  int64_t left, top, width, height;
};

void ExpectPlaces(PropEditor& w, std::initializer_list<Place> places) {
  for (const auto& p : places) {
    auto c = w.ControlByName(p.name);
    ASSERT_TRUE(c) << p.name;
    EXPECT_TRUE(kc_test::RunLoopUntil([&] {
      return c->Left() == p.left && c->Top() == p.top && c->Width() == p.width && c->Height() == p.height;
    }, 5000)) << p.name << " at " << c->Left() << "," << c->Top() << " " << c->Width() << "x" << c->Height();
  }
}

TEST_F(EditorBag, ControlsFollowTheWindowSize) {
  auto w = Open(AddProp(0x40), 0);
  ExpectPlaces(*w, {{"Canvas2", 243, 32, 304, 286}, {"BevelButton5", 78, 73, 32, 32}, {"PushButton1", 467, 381, 80, 22}});
  EXPECT_TRUE(w->ToolButton(1)->Value());
  EXPECT_FALSE(w->ToolButton(2)->Enabled());
  EXPECT_FALSE(w->StaticText(3)->Visible());
  EXPECT_FALSE(w->CheckBox(5)->Visible());
  w->Resize(567, 411);
  ExpectPlaces(*w, {{"Canvas2", 243, 32, 304, 284}, {"ScrollBarV", 547, 32, 16, 284}, {"ScrollBarH", 243, 316, 304, 16},
                    {"Canvas1", 10, 181, 220, 220}, {"propname", 243, 379, 116, 22}});
  w->Resize(667, 413);
  ExpectPlaces(*w, {{"Canvas2", 243, 32, 404, 286}, {"ScrollBarH", 243, 318, 404, 16}, {"ScrollBarV", 647, 32, 16, 286},
                    {"PagePanel1", 337, 0, 327, 27}, {"propname", 243, 381, 216, 22}, {"CheckBox1", 481, 342, 77, 14},
                    {"CheckBox2", 481, 358, 77, 14}, {"CheckBox3", 570, 342, 77, 14}, {"PushButton2", 475, 381, 80, 22},
                    {"PushButton1", 567, 381, 80, 22}, {"BevelButton8", 112, 39, 32, 32}, {"Canvas3", 11, 115, 200, 52}});
  w->Resize(567, 513);
  ExpectPlaces(*w, {{"Canvas2", 243, 32, 304, 386}, {"ScrollBarH", 243, 418, 304, 16}, {"Canvas1", 10, 283, 220, 220},
                    {"showNametag", 243, 442, 133, 14}, {"CheckBox1", 381, 442, 77, 14}, {"CheckBox3", 470, 442, 77, 14},
                    {"CheckBox2", 381, 458, 77, 14}, {"CheckBox4", 470, 458, 77, 14}, {"StaticText1", 243, 459, 123, 20},
                    {"propname", 243, 481, 116, 22}, {"PushButton1", 467, 481, 80, 22}});
}

// The paintbrush's "Not Yet" is drawn within its own 32 × 32 button: the palette round it
// looks the same with the caption and without it, and the caption shows on the button.
TEST_F(EditorBag, TheBrushsCaptionStaysOnItsOwnButton) {
  auto w = Open(AddProp(0x40), 0);
  auto brush = w->ToolButton(2);
  ASSERT_EQ(brush->Caption(), "Not Yet");
  kc_test::XObserver x;
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitleStarting(getpid(), w->Title())).has_value(); }, 10000));
  // The palette's band once two grabs a moment apart show it alike; bar: the menu bar above.
  int bar = 0;
  auto steady = [&] {
    std::optional<kc_test::XObserver::Image> last, now;
    kc_test::RunLoopUntil([&] {
      fw::DoEvents(150);
      now = x.Grab(*id);
      bar = now ? now->height - int(w->Height()) : 0;
      const bool same = now && last && now->Differences(*last, 0, bar + 30, 160, 80) == 0;
      last = now;
      return same;
    }, 10000);
    return now;
  };
  const auto with = steady();
  ASSERT_TRUE(with);
  brush->SetCaption("");
  const auto without = steady();
  ASSERT_TRUE(without);
  const int top = bar + 39;
  EXPECT_EQ(with->Differences(*without, 10, top, 32, 32), 0) << "the caption reaches the pencil";
  EXPECT_EQ(with->Differences(*without, 0, bar + 30, 160, 80) - with->Differences(*without, 44, top, 32, 32), 0)
      << "the caption reaches past its button";
  EXPECT_GT(with->Differences(*without, 44, top, 32, 32), 20) << "no caption on the brush";
}

// The name field shows a new prop's whole default name: "KeldarChat Prop" is drawn as wide
// as the name is in the field's font, its last letter not under the field's edge.
TEST_F(EditorBag, TheNameFieldShowsTheWholeDefaultName) {
  auto w = Open(AddProp(0x40), 0);
  std::shared_ptr<fw::TextField> field = w->propname();
  field->SetText("KeldarChat Prop");
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitleStarting(getpid(), w->Title())).has_value(); }, 10000));
  auto dark = [](uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 100; };
  // The ink of the text, from the field's left edge to its right.
  auto inkWidth = [&](const kc_test::XObserver::Image& image, int below) {
    const int left = int(field->Left()), top = int(field->Top()) + below, fw_ = int(field->Width()), h = int(field->Height());
    // Not before the field is painted: a window not yet drawn is dark all over.
    if (image.width < left + fw_ || image.height < top + h || dark(image.At(left + 3, top + 3))) return 0;
    int l = 1 << 30, r = -1;
    for (int yy = top + 4; yy < top + h - 4; ++yy)
      for (int xx = left + 2; xx < left + fw_ - 2; ++xx)
        if (dark(image.At(xx, yy))) l = std::min(l, xx), r = std::max(r, xx);
    return r < 0 ? 0 : r - l + 1;
  };
  int drawn = 0;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    const auto image = x.Grab(*id);
    if (!image) return false;
    drawn = inkWidth(*image, image->height - int(w->Height()));
    return drawn > 20;
  }, 10000)) << "no name drawn";
  // The same text's ink in a field of its own, wide enough for any name.
  auto other = std::make_shared<fw::Window>(fw::Window::Kind::Document, 400, 60);
  other->SetTitle("Whole name");
  auto wide = std::make_shared<fw::TextField>();
  wide->SetBounds(10, 11, 300, field->Height());
  wide->SetText("KeldarChat Prop");
  other->AddControl(wide, "wide");
  auto focus = std::make_shared<fw::TextField>();  // takes the focus: the name shows no caret
  focus->SetBounds(320, 11, 60, field->Height());
  other->AddControl(focus, "focus");
  other->Show();
  focus->SetFocus();
  wide->SetSelection(0, 0);
  std::optional<kc_test::XObserver::WindowId> otherId;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (otherId = x.MappedWindowTitled(getpid(), "Whole name")).has_value(); }, 10000));
  field = wide;
  int whole = 0;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    const auto image = x.Grab(*otherId);
    return image && (whole = inkWidth(*image, image->height - int(other->Height()))) > 20;
  }, 10000));
  other->Close();
  EXPECT_EQ(drawn, whole) << "the name is cut at the field's edge";
}

TEST_F(EditorBag, MenusFollowSelectionAndUndo) {
  auto w = Open(AddProp(0x400, pe_test::Sample(100, 60)), 0);
  const auto enabled = [&](const char* name) {
    w->Event_EnableMenuItems();
    return w->Item(name)->Enabled();
  };
  for (const char* name : {"EditCut", "EditCopy", "EditClear", "ImageCropToSelection", "EditUndo"}) EXPECT_FALSE(enabled(name)) << name;
  EXPECT_TRUE(enabled("EditPaste"));
  EXPECT_TRUE(enabled("EditSelectAll"));
  EXPECT_TRUE(w->Item("ImageAdjustmentsBrightnessContrast")->Caption() == "Brightness/Contrast");
  w->_EditSelectAll_Action();
  EXPECT_EQ(w->tool, 5) << "select all chooses the selection tool";
  EXPECT_EQ(w->SelectionTimer.RunMode(), fw::Timer::Mode::Multiple);
  for (const char* name : {"EditCut", "EditCopy", "EditClear", "ImageCropToSelection"}) EXPECT_TRUE(enabled(name)) << name;
  w->EditDelete();
  EXPECT_FALSE(enabled("EditCut"));
  EXPECT_TRUE(enabled("EditUndo"));
  EXPECT_EQ(w->prop->PixelValues(100, 60)[0] >> 24, 0u) << "delete cleared the selected pixels";
  w->_EditUndo_Action();
  EXPECT_EQ(w->prop->PixelValues(100, 60)[0] >> 24, 255u);
  EXPECT_TRUE(enabled("EditUndo"));
  // Commands by name run without the enabling rules; others are not reachable by name.
  EXPECT_TRUE(w->MacMenuInvoke("ImageCropToSelection"));
  EXPECT_EQ(w->PW(), 100);
  EXPECT_FALSE(w->MacMenuInvoke("EditUndo"));
  EXPECT_FALSE(w->MacMenuInvoke("PropidMenu"));
  EXPECT_TRUE(w->MacMenuInvoke("ImageRotationRotateRight"));
  EXPECT_EQ(w->PW(), 60);
  Pref::editcheckerboard = false;
  EXPECT_TRUE(w->MacMenuInvoke("ViewCheckerBoard"));
  EXPECT_TRUE(Pref::editcheckerboard);
  EXPECT_TRUE(w->Item("ViewCheckerBoard")->Checked());
  fw::SelectColorTestHook = [](const std::string&, fw::Color) { return std::optional<fw::ColorAnswer>(fw::ColorAnswer {}); };
  EXPECT_TRUE(w->MacMenuInvoke("BackgroundSolidColor"));
  EXPECT_TRUE(Pref::editcheckerboard) << "a cancelled chooser changes nothing";
}

// The canvas as its paint event draws it: the picture magnified over the checkerboard,
// light grey around it, the black frame.
TEST_F(EditorBag, CanvasDrawsThePictureMagnified) {
  std::vector<uint32_t> words(44 * 44, 0xFFFF0000u);
  words[0] = 0x00000000u;  // one clear pixel at the corner
  auto w = Open(AddProp(0x100, PropEditorState::FromWords(44, 44, words.data())), 0);
  auto c = w->Canvas2();
  auto shot = fw::Picture::New(c->Width(), c->Height());
  w->UpdateRect(*shot->Graphics());
  const uint32_t* px = shot->Pixels();
  const auto at = [&](int64_t x, int64_t y) { return px[y * c->Width() + x] & 0xFFFFFFu; };
  EXPECT_EQ(at(10, 10), 0xC0C0C0u);
  EXPECT_EQ(at(63, 54), 0x000000u) << "the frame";
  EXPECT_EQ(at(64, 55), 0xFFFFFFu) << "checkerboard under the clear pixel, white cell first";
  EXPECT_EQ(at(68, 59), 0xFF0000u);
  EXPECT_EQ(at(239, 230), 0xFF0000u);
  EXPECT_EQ(at(240, 231), 0x000000u);
}

TEST_F(EditorBag, KeysThroughTheDisplay) {
  Globals::LoadKeyboardMap();
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  ASSERT_TRUE(x.Ok() && pointer.Ok());
  auto w = Open(AddProp(0x40), 0);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return x.MappedWindowTitleStarting(getpid(), "Prop Editor").has_value(); }, 10000));
  const auto win = *x.MappedWindowTitleStarting(getpid(), "Prop Editor");
  ASSERT_TRUE(x.FocusSteadily(win));
  w->Canvas2()->SetFocus();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Canvas2()->HasFocus(); }, 5000));
  // The arrows nudge the prop on the face.
  const int64_t x0 = w->propx, y0 = w->propy;
  pointer.TypeKey(0xff51);  // Left
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->propx == x0 - 1; }, 5000));
  pointer.TypeKey(0xff54);  // Down
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->propy == y0 + 1; }, 5000));
  // Delete clears the selected area.
  w->_EditSelectAll_Action();
  w->Canvas2()->SetFocus();
  pointer.TypeKey(0xffff);  // Delete
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->prop->PixelValues(44, 44)[100] >> 24 == 0; }, 5000));
  EXPECT_FALSE(w->selectionOn);
  // Space held shows the move cursor at the next watch tick, without the pointer moving.
  w->ToolButton(1)->Push();
  w->Timer1.SetRunMode(fw::Timer::Mode::Multiple);
  EXPECT_EQ(w->ShownCursor(), PropEditorState::CursorKind::Pencil);
  pointer.HoldKey(0x20, true);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->ShownCursor() == PropEditorState::CursorKind::Move; }, 5000));
  pointer.HoldKey(0x20, false);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->ShownCursor() == PropEditorState::CursorKind::Pencil; }, 5000));
  if (const char* shot = std::getenv("KC_PROPEDITOR_SHOT")) {
    // For a look at the window: a fresh prop, a stroke, a selection, the eraser's options.
    w->prop = pe_test::Sample();
    DragPencil(*w, 5, 30, 35, 12);
    w->selectionx1 = 4, w->selectiony1 = 4, w->selectionx2 = 20, w->selectiony2 = 16;
    w->SetSelection(true);
    w->ToolButton(3)->Push();
    w->UpdateDisplay(true);
    fw::DoEvents(800);
    std::system((std::string("import -window root ") + shot + "/editor.png").c_str());
  }
}

TEST_F(EditorBag, ExportWritesOrSaysWhyNot) {
  auto w = Open(AddProp(0x40), 0);
  const fs::path dir = kc_test::FreshFolder("export");
  std::string proposed;
  fs::path target = dir / "mine.png";
  fw::FileDialog::TestHook = [&](fw::FileDialog& d) -> std::optional<std::string> {
    proposed = d.SuggestedFileName;
    return target.string();
  };
  { std::ofstream(target) << "old"; }
  w->propname()->SetText("");
  EXPECT_TRUE(w->MacMenuInvoke("FileExportasPNG"));
  EXPECT_EQ(proposed, "untitled.png");
  auto back = fw::Picture::Open(target.string());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 44) << "the confirmed file is replaced";
  EXPECT_TRUE(boxes.empty());
  // A place that cannot be written, for root too (under a plain file): nothing there, and
  // the user is told.
  const fs::path plain = dir / "plain";
  { std::ofstream(plain) << "x"; }
  target = plain / "x.png";
  w->propname()->SetText("hat");
  EXPECT_TRUE(w->MacMenuInvoke("FileExportasPNG"));
  EXPECT_EQ(proposed, "hat.png");
  EXPECT_FALSE(fs::exists(target));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("could not be saved"), std::string::npos);
}

TEST_F(EditorBag, ToolsAndOptionsComeBackNextTime) {
  Pref::edittool = 4;
  Pref::editfilltolerance = 40;
  auto w = Open(AddProp(0x40), 0);
  EXPECT_EQ(w->tool, 4);
  EXPECT_TRUE(w->ToolButton(4)->Value());
  EXPECT_FALSE(w->ToolButton(1)->Value());
  EXPECT_TRUE(w->filltolerance()->Visible());
  EXPECT_FALSE(w->pensizedial()->Visible());
  EXPECT_EQ(w->filltolerance()->intValue(), 40);
  EXPECT_EQ(w->pensizedial()->intValue(), 1) << "a stored 0 shows as the lowest size";
  w->ToolButton(3)->Push();
  EXPECT_EQ(w->PagePanel1()->Value(), 2);
  EXPECT_TRUE(w->pensizedial()->Visible());
  w->ToolButton(4)->Push();
  w->filltolerance()->SetIntValue(41);
  w->Close();
  EXPECT_EQ(Pref::edittool, 4);
  EXPECT_EQ(Pref::editfilltolerance, 41);
}

TEST_F(EditorBag, TheDialsFieldsAreSmallFramedAndLeftOutOfTheTabOrder) {
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  ASSERT_TRUE(x.Ok() && pointer.Ok());
  Pref::edittool = 3;
  auto w = Open(AddProp(0x40), 0);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return x.MappedWindowTitleStarting(getpid(), "Prop Editor").has_value(); }, 10000));
  const auto win = *x.MappedWindowTitleStarting(getpid(), "Prop Editor");
  ASSERT_TRUE(x.FocusSteadily(win));
  for (auto* dial : {w->pensizedial().get(), w->filltolerance().get()}) {
    EXPECT_EQ(dial->efield().TextSize(), 9);
    EXPECT_TRUE(dial->efield().HasBorder());
    EXPECT_FALSE(dial->efield().TabStop());
    EXPECT_FALSE(dial->UpDownArrows1().TabStop());
  }
  // A click into the pen size field and a typed size, as a person sets it.
  ASSERT_TRUE(w->pensizedial()->Visible());
  fw::TextField& field = w->pensizedial()->efield();
  int64_t fx = field.Width() / 2, fy = field.Height() / 2;
  for (const fw::Control* c = &field; c; c = c->Parent()) fx += c->Left(), fy += c->Top();
  int sx = 0, sy = 0, sw = 0, sh = 0;  // the window's menu bar lies above its controls
  ASSERT_TRUE(x.ScreenRect(win, sx, sy, sw, sh));
  fy += sh - w->Height();
  ASSERT_TRUE(pointer.Click(win, int(fx), int(fy)));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return field.HasFocus(); }, 5000));
  pointer.TypeKey(0xff57);  // End
  for (int i = 0; i < 3; ++i) pointer.TypeKey(0xff08);  // BackSpace
  pointer.TypeKey(0x37);  // 7
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return field.Text() == "7"; }, 5000));
  EXPECT_EQ(w->pensizedial()->intValue(), 7);
}

}  // namespace

namespace {

TEST_F(EditorBag, AHugePastedPictureShowsAtAZoomThatFits) {
  auto w = Open(AddProp(0x400, pe_test::Sample(100, 60)), 0);
  w->magnify = 8;
  std::vector<uint32_t> words(5000 * 20, 0xFF00FF00u);
  w->SetPasted(PropEditorState::FromWords(5000, 20, words.data()));
  w->SetSelection(true);
  auto c = w->Canvas2();
  auto shot = fw::Picture::New(c->Width(), c->Height());
  w->UpdateDisplay(true);
  EXPECT_NO_THROW(w->UpdateRect(*shot->Graphics())) << "the floating picture is drawn clipped";
  ASSERT_TRUE(w->MacMenuInvoke("ImageCropToSelection"));
  EXPECT_EQ(w->PW(), 5000);
  EXPECT_EQ(w->magnify, 1);
  EXPECT_LE(w->Buffer()->Width(), 32767);
  EXPECT_NO_THROW(w->UpdateRect(*shot->Graphics()));
  EXPECT_EQ(shot->Pixels()[140 * c->Width() + 10] & 0xFFFFFFu, 0x00FF00u) << "centred in height, scrolled from the left";
  w->Zoom(true);
  EXPECT_EQ(w->magnify, 1) << "zoom in stops before the buffer passes 4096";
}

TEST_F(EditorBag, ThePickerStripPicksOnlyOnItsPicture) {
  auto w = Open(AddProp(0x40), 0);
  std::vector<uint32_t> words(10 * 10, 0xFF00FF00u);
  auto small = PropEditorState::FromWords(10, 10, words.data());
  w->Canvas3()->SetBackdrop(small->mNativePic);
  Pref::editpencolor = fw::Color::RGB(1, 2, 3);
  w->Canvas3_MouseDrag(150, 30);  // on the strip, beside its picture
  EXPECT_EQ(Pref::editpencolor, fw::Color::RGB(1, 2, 3));
  w->Canvas3_MouseDrag(5, 5);
  EXPECT_EQ(Pref::editpencolor, fw::Color::RGB(0, 255, 0));
  w->Canvas3_MouseDrag(-1, 5);  // off the strip
  EXPECT_EQ(Pref::editpencolor, fw::Color::RGB(0, 255, 0));
}

}  // namespace

namespace {

TEST_F(EditorBag, DraggingOnTheHeadPreviewMovesThePropWithinItsField) {
  struct Case {
    int64_t flags, far;
  } cases[] = {{0x400, 88}, {0x40, 44}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.flags);
    auto w = Open(AddProp(c.flags), 0);
    w->propx = 0, w->propy = 0;
    // Grabbed 10 pixels right of the prop's left edge: that point stays under the pointer.
    ASSERT_TRUE(w->Canvas1_MouseDown(98, 100));
    EXPECT_TRUE(w->undoprop) << "a press takes the undo step";
    w->Canvas1_MouseDrag(108, 90);
    EXPECT_EQ(w->propx, 10);
    EXPECT_EQ(w->propy, -10);
    w->Canvas1_MouseDrag(-500, -500);
    EXPECT_EQ(w->propx, -c.far);
    EXPECT_EQ(w->propy, -c.far);
    w->Canvas1_MouseDrag(900, 900);
    EXPECT_EQ(w->propx, c.far);
    w->Canvas1()->OnMouseUp(*w->Canvas1(), 900, 900);
    EXPECT_EQ(w->lastx, -10000);
    // The preview draws the prop at 88 + its offset, framed one pixel outside.
    auto shot = fw::Picture::New(220, 220);
    w->Canvas1_Paint(*shot->Graphics());
    const uint32_t* px = shot->Pixels();
    EXPECT_EQ(px[(88 + c.far + 20) * 220 + 88 + c.far + 20] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(px[(87 + c.far) * 220 + 87 + c.far + 20] & 0xFFFFFFu, 0x000000u);
    w->Close();
  }
}

}  // namespace
