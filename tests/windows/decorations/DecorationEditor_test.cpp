// The decoration editor on a real display, opened the way the picker opens it (its Create
// and its Edit, with the installs the program makes), over the real store in a temporary
// data folder: its frame and controls, the canvas's drawing and pointer, the layer, text,
// background and effect controls, the preview and the save's refusals.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gui/LabelMeasure.h"

#include <cmath>

#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "graphics/libmf.h"
#include "graphics/WebPCodec.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/ColorChooser.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "tests/props/decorations/DecorationTestKit.h"
#include "tests/support/ListBarShown.h"
#include "tests/support/TestEnv.h"
#include "tests/support/VideoFixture.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/animedit/OverlayItem.h"
#include "windows/decorations/DecorationDesign.h"
#include "windows/decorations/DecorationEditor.h"
#include "windows/decorations/DecorationWindow.h"

namespace {

namespace DM = DecorationManager;

struct EditorTest : testing::Test {
  decotest::Store store;
  std::shared_ptr<DecorationWindow> picker;
  std::shared_ptr<DecorationEditor> e;
  std::vector<std::string> boxes;

  void SetUp() override {
    fw::Application::StartForTests();
    InstallDecorationEditor();
    fw::MessageBoxTestHook = [this](const std::string& text) {
      boxes.push_back(text);
      return true;
    };
  }
  void TearDown() override {
    for (auto w : {std::static_pointer_cast<fw::Window>(DecorationEditor::IfOpen()),
                   std::static_pointer_cast<fw::Window>(DecorationWindow::IfOpen())})
      if (w) w->Close();
    e.reset();
    picker.reset();
    kc_test::RunPendingCalls();
    DecorationWindow::ShowEditor = nullptr;
    DecorationWindow::EditDecoration = nullptr;
    fw::MessageBoxTestHook = nullptr;
    fw::MessageDialog::TestHook = nullptr;
    fw::FileDialog::TestHook = nullptr;
    fw::SelectColorTestHook = nullptr;
  }
  void OpenPicker() {
    picker = DecorationWindow::Instance();
    picker->Show();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return picker->Visible(); }));
    picker->refreshList();
  }
  // The picker's Create.
  void Create() {
    OpenPicker();
    ASSERT_TRUE(picker->btnCreate()->Enabled());
    picker->btnCreate_Action();
    e = DecorationEditor::IfOpen();
    ASSERT_TRUE(e);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return e->Visible(); }));
  }
  // The picker's context menu on its first cell, item "Edit".
  void EditFirstCell() {
    auto menu = fw::MenuItem::Create("m");
    ASSERT_TRUE(picker->Canvas1_ConstructContextualMenu(*menu, 20, 20));
    ASSERT_EQ(menu->ItemAt(2)->Caption(), "Edit");
    ASSERT_TRUE(menu->ItemAt(2)->Enabled());
    EXPECT_TRUE(picker->Canvas1_ContextualMenuAction(*menu->ItemAt(2)));
    e = DecorationEditor::IfOpen();
  }
  std::shared_ptr<OverlayItem> AddText(const std::string& text) {
    e->btnAddText_Action();
    Type(text);
    return e->mLayers.back();
  }
  // What typing into the text field does.
  void Type(const std::string& text) {
    e->txtContent()->SetText(text);
    e->txtContent_TextChange();
  }
  // The canvas as its paint draws it.
  std::shared_ptr<fw::Picture> Canvas() {
    auto pic = fw::Picture::New(512, 128, 32);
    e->cnvEdit_Paint(*pic->Graphics());
    return pic;
  }
  static uint32_t At(fw::Picture& p, int x, int y) { return p.Pixels()[y * p.Width() + x] & 0xFFFFFF; }
  static bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) return false;
    return true;
  }
  static uint32_t Rgb(fw::Color c) { return uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue; }
  void PictureBackground(double scale, double ox, double oy) {
    e->mBgMode = 3;
    e->mBgPic = MyPicture::New(decotest::Solid(100, 100, 0xFF00FF00), GdiPlus::Format32bppARGB);
    e->mBgFrames = {e->mBgPic};
    e->mBgScale = scale, e->mBgOffsetX = ox, e->mBgOffsetY = oy;
  }
};

TEST_F(EditorTest, CreateOpensAFreshEditorWithItsControlsInPlace) {
  Create();
  EXPECT_EQ(e->Width(), 720);
  EXPECT_EQ(e->Height(), 560);
  EXPECT_EQ(e->Title(), "Decoration Editor");
  EXPECT_EQ(e->Controls().size(), 40u);
  struct Place {
    const char* name;
    int64_t left, top, width, height;
  } places[] = {{"cnvEdit", 12, 20, 512, 128},       {"chkShowNick", 536, 81, 23, 22},
                {"popBackground", 104, 170, 180, 22}, {"btnBgImport", 564, 170, 136, 24},
                {"lstLayers", 12, 233, 300, 200},     {"txtContent", 416, 252, 284, 22},
                {"popLayerEffect", 416, 402, 284, 22}, {"Line3", 324, 204, 1, 268},
                {"btnSaveWear", 395, 529, 157, 24},   {"btnCancel", 617, 530, 96, 24},
                {"DecoLabelPreview", 536, 485, 50, 20}};
  // A label is as wide as its text needs in the font in use where that is more.
  auto preview = e->ControlAs<fw::Label>("DecoLabelPreview");
  ASSERT_TRUE(preview);
  const int64_t previewWidth = std::max<int64_t>(50, fw::LabelNeededWidth(*preview));
  for (const auto& p : places) {
    auto c = e->ControlAs<fw::Control>(p.name);
    ASSERT_TRUE(c) << p.name;
    const int64_t width = std::string(p.name) == "DecoLabelPreview" ? previewWidth : p.width;
    EXPECT_EQ((std::vector<int64_t> {c->Left(), c->Top(), c->Width(), c->Height()}),
              (std::vector<int64_t> {p.left, p.top, width, p.height}))
        << p.name;
    EXPECT_TRUE(c->Enabled()) << p.name;
  }
  EXPECT_EQ(e->mSel, -1);
  EXPECT_TRUE(e->mLayers.empty());
  EXPECT_EQ(e->mBgMode, 0);
  EXPECT_EQ(std::vector<std::string>({e->popBackground()->Text(), e->popFont()->Text(), e->popFontSize()->Text(),
                                      e->popLayerEffect()->Text(), e->popSpeed()->Text(), e->popFrames()->Text()}),
            std::vector<std::string>({"Transparent", "Arial", "32", "None", "Normal", "16"}));
  EXPECT_EQ(e->label("DecoLabelBackground")->Text(), "Background:");
  EXPECT_EQ(e->label("DecoLabelLayers")->Text(), "Layers:");
  EXPECT_EQ(e->btnPreview()->Caption(), "\u25B6");
  EXPECT_EQ(e->btnGrad3()->Caption(), "3");
  // A second Create brings the same editor forward, holding what it held.
  AddText("kept");
  picker->btnCreate_Action();
  EXPECT_EQ(DecorationEditor::IfOpen(), e);
  EXPECT_EQ(e->mLayers.size(), 1u);
}

TEST_F(EditorTest, TheCanvasShowsTheGradientTheTextAndTheSelectionFrame) {
  Create();
  e->mBgMode = 2;
  auto layer = AddText("WWW");
  layer->fontColor = fw::Color::RGB(255, 255, 0);
  layer->hasOutline = false;
  auto pic = Canvas();
  EXPECT_EQ(At(*pic, 5, 0), Rgb(e->mGrad1));
  EXPECT_TRUE(Near(At(*pic, 5, 127), Rgb(e->mGrad2), 3)) << "shrunk to the canvas: its last rows";
  int64_t yellow = 0;
  for (int x = 200; x < 312; ++x)
    for (int y = 40; y < 90; ++y) yellow += At(*pic, x, y) == 0xFFFF00u;
  EXPECT_GT(yellow, 100) << "the text in its colour at the centre";
  // The selected layer's frame: a square about its centre in #2D78FF.
  const int64_t d = layer->GetHalfSize(512);
  EXPECT_EQ(At(*pic, 256 - int(d), 64), 0x2D78FFu);
  e->mSel = -1;
  EXPECT_NE(At(*Canvas(), 256 - int(d), 64), 0x2D78FFu);
  // Transparent: the checkerboard, light at the corner.
  e->mBgMode = 0;
  e->mLayers.clear();
  auto board = Canvas();
  EXPECT_EQ(At(*board, 0, 0), 0xE8E8E8u);
  EXPECT_EQ(At(*board, 8, 0), 0xC8C8C8u);
  // Show Nick: the sample name in white over its black shadow, centred.
  e->chkShowNick()->SetValue(true);
  auto nick = Canvas();
  int64_t white = 0;
  for (int x = 200; x < 312; ++x)
    for (int y = 50; y < 80; ++y) white += At(*nick, x, y) == 0xFFFFFFu;
  EXPECT_GT(white, 20);
}

TEST_F(EditorTest, PressesPickTheTopVisibleLayerAndDoublePressesResetTheBackground) {
  Create();
  struct Case {
    double ago;
    int64_t dx, dy;
    bool doublePress;
  } cases[] = {{300000, 6, 6, true}, {300000, 7, 0, false}, {300000, 0, -7, false}, {400000, 0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ago) + " " + std::to_string(c.dx));
    PictureBackground(2.5, 30, -12);
    e->mLastClickUs = fw::Microseconds() - c.ago;
    e->mLastClickX = 100 - c.dx, e->mLastClickY = 60 - c.dy;
    EXPECT_TRUE(e->cnvEdit_MouseDown(100, 60));
    EXPECT_EQ(e->mBgScale, c.doublePress ? 1.0 : 2.5);
    EXPECT_EQ(e->mBgOffsetX, c.doublePress ? 0 : 30);
    EXPECT_EQ(e->mBgDragging, !c.doublePress) << "a single press starts a pan";
    e->cnvEdit_MouseUp(100, 60);
  }
  // Dragging the background pans it by the pointer's way in model pixels.
  PictureBackground(1, 0, 0);
  e->mLastClickUs = 0;
  e->cnvEdit_MouseDown(100, 60);
  e->cnvEdit_MouseDrag(110, 55);
  EXPECT_EQ(std::pair(e->mBgOffsetX, e->mBgOffsetY), std::pair(10.0, -5.0));
  e->cnvEdit_MouseUp(110, 55);
  // Two layers on one spot: the upper one; hidden, the lower one; both hidden, none.
  auto lower = AddText("A"), upper = AddText("B");
  e->mLastClickUs = 0;
  e->cnvEdit_MouseDown(256, 64);
  EXPECT_EQ(e->mSel, 1);
  EXPECT_EQ(e->lstLayers()->ListIndex(), 1);
  EXPECT_EQ(e->txtContent()->Text(), "B");
  upper->visible = false;
  e->mLastClickUs = 0;
  e->cnvEdit_MouseDown(256, 64);
  EXPECT_EQ(e->mSel, 0);
  EXPECT_EQ(e->txtContent()->Text(), "A");
  // Dragging past the left and bottom edges stops at 0 and 1.
  e->cnvEdit_MouseDrag(-40, 500);
  EXPECT_EQ(std::pair(lower->x, lower->y), std::pair(0.0f, 1.0f));
  e->cnvEdit_MouseUp(0, 0);
  lower->visible = false;
  e->mLastClickUs = 0;
  e->cnvEdit_MouseDown(0, 127);
  EXPECT_EQ(e->mSel, -1);
  EXPECT_EQ(e->lstLayers()->ListIndex(), -1);
}

// The editor opened from the picker and shown, worked with the display's own pointer.
struct ShownEditorTest : EditorTest {
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  std::optional<kc_test::XObserver::WindowId> id;
  void OpenShown() {
    ASSERT_TRUE(x.Ok() && pointer.Ok()) << "no X display with XTest";
    Create();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] {
      id = x.MappedWindowTitled(getpid(), "Decoration Editor");
      auto img = id ? x.Grab(*id) : std::nullopt;
      return img && img->width == e->Width();
    })) << "the editor is not shown";
  }
  // A click in the middle of a control.
  void ClickOn(const fw::Control& c) {
    ASSERT_TRUE(pointer.Click(*id, int(c.Left() + c.Width() / 2), int(c.Top() + c.Height() / 2)));
  }
};

// The pointer on the shown editor: "+ Text" clicked, a press on empty canvas drops the
// selection, a drag from the layer's centre picks it and carries its centre to the
// pointer, its frame drawn there, and the wheel turned away from the user grows it by 5.
TEST_F(ShownEditorTest, ThePointerOnTheShownCanvasPicksDragsAndScalesALayer) {
  ASSERT_NO_FATAL_FAILURE(OpenShown());
  ASSERT_NO_FATAL_FAILURE(ClickOn(*e->btnAddText()));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return e->mLayers.size() == 1; })) << "+ Text added no layer";
  auto layer = e->mLayers[0];
  // The canvas shows the model at scale 1: a canvas point is a model point.
  auto canvas = e->cnvEdit();
  ASSERT_EQ(std::pair(canvas->Width(), canvas->Height()), std::pair(int64_t(512), int64_t(128)));
  const int left = int(canvas->Left()), top = int(canvas->Top());
  ASSERT_TRUE(pointer.Click(*id, left + 20, top + 10));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return e->mSel == -1; })) << "a press on empty space kept the selection";
  EXPECT_EQ(e->lstLayers()->ListIndex(), -1);
  ASSERT_TRUE(pointer.Drag(*id, left + 256, top + 64, left + 100, top + 30));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !e->mDragging && layer->x == 100.0f / 512; }))
      << "the layer's centre stands at " << layer->x * 512 << ", " << layer->y * 128;
  EXPECT_EQ(layer->y, 30.0f / 128);
  EXPECT_EQ(e->mSel, 0);
  EXPECT_EQ(e->lstLayers()->ListIndex(), 0);
  EXPECT_EQ(e->txtContent()->Text(), "Text");
  const int d = int(layer->GetHalfSize(512));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] {
    auto img = x.Grab(*id);
    return img && img->At(left + 100 - d, top + 30) == 0x2D78FFu;
  })) << "no selection frame about the new centre";
  ASSERT_TRUE(pointer.MoveTo(*id, left + 100, top + 30));
  pointer.Press(4);
  pointer.Release(4);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return layer->scalePercent == 105; })) << layer->scalePercent;
}

// The layer list shows its scroll bar only while its rows do not all fit: none beside no
// layers or three, and (more rows than the six layers a user can make, put in by the test)
// one beside twelve in a list of ten rows.
TEST_F(ShownEditorTest, TheLayerListShowsItsScrollBarOnlyWhileItsRowsDoNotFit) {
  ASSERT_NO_FATAL_FAILURE(OpenShown());
  struct Case {
    int texts, rows;
    bool bar;
  } cases[] = {{0, 0, false}, {3, 3, false}, {3, 12, true}};
  const auto list = e->lstLayers();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    while (int(e->mLayers.size()) < c.texts) {
      const size_t had = e->mLayers.size();
      ASSERT_NO_FATAL_FAILURE(ClickOn(*e->btnAddText()));
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return e->mLayers.size() > had; }, 10000)) << "+ Text added no layer";
    }
    ASSERT_EQ(list->RowCount(), c.texts);
    while (list->RowCount() < c.rows) list->AddRow("extra");
    list->SetSelectedRowIndex(-1);  // every row white
    std::optional<bool> shown;
    // The bar is shown or hidden from the loop, after the rows change.
    EXPECT_TRUE(kc_test::RunLoopUntil([&] {
      const auto img = x.Grab(*id);
      // Read once the rows are drawn (white), not from a window not painted yet.
      if (img && kc_test::ListRowPixel(*img, *list) == 0xFFFFFFu) shown = kc_test::ListBarShown(*img, *list);
      return shown == c.bar;
    }, 10000)) << (shown ? *shown ? "the bar shows" : "no bar shows" : "the list is not drawn");
  }
}

// The layer list is framed by a thin grey line: on each of its edges the line, one pixel
// inside it the white of the rows.
TEST_F(ShownEditorTest, TheLayerListHasABorder) {
  ASSERT_NO_FATAL_FAILURE(OpenShown());
  const auto list = e->lstLayers();
  const int left = int(list->Left()), top = int(list->Top()), right = left + int(list->Width()) - 1,
            bottom = top + int(list->Height()) - 1, midX = left + 150, midY = top + 100;
  struct Case {
    const char* edge;
    int x, y, inX, inY;
  } cases[] = {{"left", left, midY, left + 1, midY},
               {"right", right, midY, right - 1, midY},
               {"top", midX, top, midX, top + 1},
               {"bottom", midX, bottom, midX, bottom - 1}};
  std::optional<kc_test::XObserver::Image> img;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (img = x.Grab(*id)) && img->At(left + 1, midY) == 0xFFFFFFu; }));
  for (const auto& c : cases)
    EXPECT_TRUE(img->At(c.x, c.y) == 0x999999u && img->At(c.inX, c.inY) == 0xFFFFFFu)
        << c.edge << " edge " << std::hex << img->At(c.x, c.y) << ", inside " << img->At(c.inX, c.inY);
}

TEST_F(EditorTest, TheWheelScalesTheLayerOrZoomsTheBackgroundWithinBounds) {
  Create();
  auto layer = AddText("W");
  struct Case {
    int64_t from, delta, to;
  } cases[] = {{598, -1, 600}, {12, 1, 10}, {100, 2, 90}};
  for (const auto& c : cases) {
    layer->scalePercent = c.from;
    EXPECT_TRUE(e->cnvEdit_MouseWheel(0, 0, 0, c.delta));
    EXPECT_EQ(layer->scalePercent, c.to) << c.from;
  }
  e->mSel = -1;
  EXPECT_FALSE(e->cnvEdit_MouseWheel(0, 0, 0, 1)) << "no layer, no picture: not used";
  PictureBackground(0.12, 0, 0);
  EXPECT_TRUE(e->cnvEdit_MouseWheel(0, 0, 0, 1));
  EXPECT_DOUBLE_EQ(e->mBgScale, 0.1);
  e->mBgScale = 7.99;
  e->cnvEdit_MouseWheel(0, 0, 0, -1);
  EXPECT_DOUBLE_EQ(e->mBgScale, 8.0);
  e->mPreviewing = true;
  EXPECT_TRUE(e->cnvEdit_MouseWheel(0, 0, 0, 1));
  EXPECT_DOUBLE_EQ(e->mBgScale, 8.0) << "a preview takes the wheel and changes nothing";
  e->mPreviewing = false;
}

TEST_F(EditorTest, ThreeLayersOfEachKindAndTheTextControlsWriteTheSelectedOne) {
  Create();
  for (int i = 0; i < 3; ++i) AddText("T" + std::to_string(i));
  e->btnAddText_Action();
  EXPECT_EQ(boxes, std::vector<std::string> {"Up to 3 text layers."});
  EXPECT_EQ(e->countByType(1), 3);
  // An image still goes in: a picture 300 tall gets 26 %.
  store.Write("../star.png", decotest::Png(50, 300));
  int dialogs = 0;
  fw::FileDialog::TestHook = [&](fw::FileDialog&) -> std::optional<std::string> {
    ++dialogs;
    return (store.data / "star.png").string();
  };
  e->btnAddImage_Action();
  ASSERT_EQ(e->mLayers.size(), 4u);
  EXPECT_EQ(e->mLayers[3]->scalePercent, 26);
  EXPECT_EQ(e->lstLayers()->RowCount(), 4);
  EXPECT_EQ(e->lstLayers()->CellValueAt(3, 0), "star.png");
  EXPECT_EQ(e->txtContent()->Text(), "") << "an image layer empties the text field";
  e->btnAddImage_Action();
  e->btnAddImage_Action();
  e->btnAddImage_Action();
  EXPECT_EQ(dialogs, 3) << "the fourth image opens no dialog";
  EXPECT_EQ(boxes.back(), "Up to 3 image layers.");
  // Typing while an image layer is selected changes no layer.
  Type("lost");
  for (const auto& l : e->mLayers) EXPECT_NE(l->text, "lost");
  // The text controls write the selected text layer; the effect any layer.
  e->lstLayers()->SetListIndex(1);
  e->lstLayers_Change();
  EXPECT_EQ(e->txtContent()->Text(), "T1");
  e->chkShadow()->SetValue(true);
  e->chkShadow_Action();
  e->popFontSize()->SetListIndex(11);
  e->popFontSize_Change();
  e->popFont()->SetListIndex(4);
  e->popFont_Change();
  e->popLayerEffect()->SetListIndex(7);
  e->popLayerEffect_Change();
  fw::SelectColorTestHook = [](const std::string& title, fw::Color) -> std::optional<fw::ColorAnswer> {
    EXPECT_EQ(title, "Text color");
    return fw::ColorAnswer {true, fw::Color::RGB(9, 8, 7)};
  };
  e->btnTextColor_Action();
  const auto& t1 = *e->mLayers[1];
  EXPECT_EQ(std::tuple(t1.hasShadow, t1.fontSize, t1.fontName, t1.decoEffect, t1.fontColor),
            std::tuple(true, int64_t(96), std::string("Georgia"), int64_t(7), fw::Color::RGB(9, 8, 7)));
  EXPECT_EQ(e->mLayers[0]->fontSize, 32) << "the others keep theirs";
  // Deleting the middle layer keeps the others in order, nothing selected.
  e->btnDeleteLayer_Action();
  EXPECT_EQ(e->mSel, -1);
  EXPECT_EQ(e->mLayers[1]->text, "T2");
  EXPECT_EQ(e->lstLayers()->RowCount(), 5);
  e->btnAddText_Action();
  EXPECT_EQ(e->countByType(1), 3) << "a freed place takes a text layer again";
}

TEST_F(EditorTest, BackgroundControlsSetTheModeAndThePopup) {
  Create();
  fw::SelectColorTestHook = [](const std::string&, fw::Color start) -> std::optional<fw::ColorAnswer> {
    return fw::ColorAnswer {true, start};  // confirmed unchanged
  };
  e->btnGrad1_Action();
  EXPECT_EQ(e->mBgMode, 2);
  EXPECT_EQ(e->popBackground()->ListIndex(), 2);
  EXPECT_FALSE(e->mGrad3Used);
  e->btnGrad3_Action();
  EXPECT_TRUE(e->mGrad3Used);
  e->btnBgColor_Action();
  EXPECT_EQ(e->mBgMode, 1);
  fw::SelectColorTestHook = [](const std::string&, fw::Color) -> std::optional<fw::ColorAnswer> {
    return fw::ColorAnswer {false, {}};
  };
  e->btnGrad2_Action();
  EXPECT_EQ(e->mBgMode, 1) << "a cancelled chooser changes nothing";
  // "Import image/video..." and a cancelled dialog: mode 3, no picture.
  fw::FileDialog::TestHook = [](fw::FileDialog&) -> std::optional<std::string> { return std::string(); };
  e->popBackground()->ChooseIndex(3);
  EXPECT_EQ(e->mBgMode, 3);
  EXPECT_FALSE(e->mBgPic);
  // An animation of 60 frames: 48 kept, the frame count popup off until another mode.
  std::vector<uint32_t> colours;
  for (uint32_t i = 0; i < 60; ++i) colours.push_back(0xFF000000u | i * 4);
  store.Write("../sixty.webp", decotest::AnimatedWebP(32, 8, colours, std::vector<int64_t>(60, 50)));
  fw::FileDialog::TestHook = [&](fw::FileDialog&) -> std::optional<std::string> {
    return (store.data / "sixty.webp").string();
  };
  e->btnBgImport_Action();
  EXPECT_EQ(e->mBgFrames.size(), 48u);
  EXPECT_FALSE(e->popFrames()->Enabled());
  e->popBackground()->ChooseIndex(0);
  EXPECT_TRUE(e->popFrames()->Enabled());
  // A refused file: its own message, then the import's; the background stays.
  store.Write("../huge.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x1b\x58\0\0\x17\x70", 24) + std::string(8, '\0'));
  fw::FileDialog::TestHook = [&](fw::FileDialog&) -> std::optional<std::string> {
    return (store.data / "huge.png").string();
  };
  boxes.clear();
  e->btnBgImport_Action();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].rfind("That image is too large", 0), 0u);
  EXPECT_EQ(boxes[1], "Could not load that file.");
  EXPECT_EQ(e->mBgFrames.size(), 48u);
  // A video without the video bridge: the bridge's message, then the import's.
  libmf::SetFolderForTests(kc_test::FreshFolder("deco-editor-no-bridge").string());
  libmf::ResetForTests();
  store.Write("../clip.mp4", "not looked at");
  fw::FileDialog::TestHook = [&](fw::FileDialog&) -> std::optional<std::string> {
    return (store.data / "clip.mp4").string();
  };
  boxes.clear();
  e->btnBgImport_Action();
  libmf::SetFolderForTests("");
  libmf::ResetForTests();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "Importing video requires the media bridge (Reelhost), which is not available here.");
  EXPECT_EQ(boxes[1], "Could not load that file.");
}

// "Import base..." clicked on the shown editor, a video chosen: its frames are taken under
// the wait cursor wherever the pointer stands on the window, the button included, and the
// pointer's own cursor is back afterwards.
TEST_F(ShownEditorTest, AVideoBackgroundIsTakenUnderTheWaitCursorOverTheWholeWindow) {
  const auto clip = kc_test::FreshFolder("deco-editor-video") / "clip.webm";
  if (!kc_test::MakeTestVideo(clip, kc_test::VideoKind::WebM, 64, 48, 25, 100))
    GTEST_SKIP() << "GStreamer cannot make the test video here";
  ASSERT_NO_FATAL_FAILURE(OpenShown());
  fw::FileDialog::TestHook = [&](fw::FileDialog&) -> std::optional<std::string> { return clip.string(); };
  auto button = e->btnBgImport();
  const int bx = int(button->Left() + button->Width() / 2), by = int(button->Top() + button->Height() / 2);
  ASSERT_TRUE(pointer.MoveTo(*id, bx, by));
  kc_test::RunPendingCalls();
  const unsigned long before = pointer.CursorSerial();
  ASSERT_TRUE(pointer.WatchCursor());
  ASSERT_NO_FATAL_FAILURE(ClickOn(*button));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return e->mBgFrames.size() >= 2; })) << "no video frames";
  EXPECT_EQ(e->mBgMode, 3);
  const auto shown = pointer.CursorChanges();
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](unsigned long s) { return s != before; }))
      << "no other cursor while the frames were taken";
  EXPECT_EQ(pointer.CursorSerial(), before) << "the pointer's cursor is not back";
}

TEST_F(EditorTest, ThePreviewPlaysTheEffectAndStops) {
  Create();
  e->btnPreview_Action();
  EXPECT_EQ(boxes, std::vector<std::string> {"Pick an animation Effect for a layer first (the Effect dropdown)."});
  EXPECT_FALSE(e->mPreviewing);
  auto layer = AddText("Go");
  e->popLayerEffect()->SetListIndex(1);
  e->popLayerEffect_Change();
  e->btnPreview_Action();
  ASSERT_TRUE(e->mPreviewing);
  EXPECT_EQ(e->mPreviewPics.size(), 16u);
  EXPECT_EQ(layer->keyframes.size(), 3u) << "the effect's keyframes stay on the layer";
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return e->mPreviewFrame > 0; }));
  e->btnPreview_Action();
  EXPECT_FALSE(e->mPreviewing);
  EXPECT_TRUE(e->mPreviewPics.empty());
  e->btnPreview_Action();
  ASSERT_TRUE(e->mPreviewing);
  e->Close();
  EXPECT_FALSE(e->mPreviewing) << "closing stops the preview";
  EXPECT_FALSE(e->mPreviewTimer->Enabled());
}

TEST_F(EditorTest, SaveRefusesAnEmptyDecorationAndCancelWritesNothing) {
  Create();
  e->btnSaveWear_Action();
  EXPECT_EQ(boxes, std::vector<std::string> {"Add a background or at least one text/image layer first."});
  EXPECT_TRUE(e->Visible());
  AddText("x");
  e->btnCancel_Action();
  kc_test::RunPendingCalls();
  EXPECT_FALSE(DecorationEditor::IfOpen());
  EXPECT_FALSE(std::filesystem::exists(store.Folder()) && !std::filesystem::is_empty(store.Folder()));
  EXPECT_EQ(Pref::currentDecorationID, 0);
}

TEST_F(EditorTest, AnAnimatedSaveStoresAWebPOfItsFramesAndWearsIt) {
  Create();
  auto layer = AddText("Hop");
  e->popLayerEffect()->SetListIndex(6);
  e->popLayerEffect_Change();
  // Without a data folder the store refuses: the message, the editor stays, nothing worn.
  const fw::FolderItem data = Globals::App.UserSupport;
  Globals::App.UserSupport = fw::FolderItem();
  e->btnSaveWear_Action();
  Globals::App.UserSupport = data;
  EXPECT_EQ(boxes, std::vector<std::string> {"Could not save the decoration."});
  EXPECT_TRUE(DecorationEditor::IfOpen());
  EXPECT_EQ(Pref::currentDecorationID, 0);
  e->btnSaveWear_Action();
  kc_test::RunPendingCalls();
  EXPECT_FALSE(DecorationEditor::IfOpen());
  const int64_t id = Pref::currentDecorationID;
  ASSERT_GT(id, 0);
  ASSERT_TRUE(store.Has(std::to_string(id) + ".webp"));
  EXPECT_TRUE(store.Has(std::to_string(id) + ".kcdeco"));
  std::vector<int64_t> delays;
  int64_t loops = -1;
  const auto frames = WebPCodec::DecodeAnimated(store.Read(std::to_string(id) + ".webp"), delays, loops);
  ASSERT_EQ(frames.size(), 16u);
  EXPECT_EQ(frames[0]->Width, 512);
  EXPECT_EQ(frames[0]->Height, 128);
  EXPECT_EQ(delays, std::vector<int64_t>(16, 130));
  EXPECT_EQ(loops, 0);
  EXPECT_EQ(layer->keyframes.size(), 3u) << "the effect's keyframes were made for the save";
}

TEST_F(EditorTest, EditOpensAStoredDecorationInPlaceOfWhatTheEditorHolds) {
  const int64_t id = DM::ImportPNG("plain", decotest::Png(512, 128, 0xFF3366CC));
  ASSERT_GT(id, 0);
  OpenPicker();
  EditFirstCell();
  ASSERT_TRUE(e);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return e->Visible(); }));
  // No project: the picture is the background, with no layers.
  EXPECT_EQ(e->mBgMode, 3);
  EXPECT_EQ(e->popBackground()->ListIndex(), 3);
  EXPECT_TRUE(e->mLayers.empty());
  EXPECT_EQ(e->mBgFrames.size(), 1u);
  EXPECT_EQ(At(*Canvas(), 256, 64), 0x3366CCu);
  // Work in the open editor: Edit loads the decoration over it without a question, as the
  // close box drops it.
  AddText("mine");
  e->popBackground()->SetListIndex(1);
  e->popBackground_Change();
  std::string asked;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    asked = d.Message;
    return &d.CancelButton;
  };
  EditFirstCell();
  EXPECT_EQ(asked, "");
  EXPECT_TRUE(e->mLayers.empty());
  EXPECT_EQ(e->mBgMode, 3);
  EXPECT_EQ(At(*Canvas(), 256, 64), 0x3366CCu);
  // With a project beside it, Edit opens the design itself.
  struct Design : DecorationEditorState {
    Design() {
      ResetModel();
      mBgMode = 1;
      mLayers.push_back(std::make_shared<OverlayItem>(1));
      mLayers.back()->text = "saved";
    }
  } design;
  DecorationDesign::writeProjectFile(design, id);
  EditFirstCell();
  EXPECT_EQ(e->mBgMode, 1);
  EXPECT_EQ(e->popBackground()->ListIndex(), 1);
  ASSERT_EQ(e->mLayers.size(), 1u);
  EXPECT_EQ(e->lstLayers()->CellValueAt(0, 0), "saved");
  EXPECT_EQ(asked, "");
}

}  // namespace
