// The paint tools pane and the detached edit panel on the editor's real state: a window
// holding AnimFramesState that answers the state's pane calls with the panes' own
// openers, as the editor window does. The pane is shown by the state's PaintEnter and
// answered from inside that modal call.
#include "tests/windows/animedit/PanesSupport.h"

#include <filesystem>

#include "core/GlobalsHelpers.h"
#include "platform/files/FolderItem.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/ColorChooser.h"
#include "platform/gui/Label.h"
#include "platform/gui/Slider.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XPointer.h"
#include "ui/ThemedBevelButton.h"
#include "ui/ThemedCheckBox.h"
#include "windows/animedit/AnimFramesState.h"
#include "windows/animedit/PropEditorEditPanel.h"
#include "windows/animedit/PropEditorPaint.h"

namespace {

using namespace panes_test;

struct StateEditor : fw::Window, AnimFramesState, AnimFramesView {
  StateEditor() : fw::Window(Kind::Document, 300, 200) {
    view = this;
    SetTitle("State editor");
  }
  void ShowPaintPaneModal() override { PropEditorPaint::ShowModalForEditor(); }
  void HidePaintPane() override { PropEditorPaint::HideIfOpen(); }
  bool PaintPaneOpen() override { return PropEditorPaint::IsOpen(); }
  bool PaintPaneAllFrames() override { return PropEditorPaint::AllFramesIfOpen(); }
  void RefreshPaintPane() override { PropEditorPaint::RefreshIfOpen(); }
  bool EditPanelOpen() override { return PropEditorEditPanel::IsOpen(); }
  void RefreshEditPanelCanvas() override { PropEditorEditPanel::RefreshIfOpen(); }
  void Event_Close() override {
    windowClosed = true;
    PropEditorEditPanel::CloseIfOpen();
    PropEditorPaint::CloseIfOpen();
  }
};

struct PanesOnState : ::testing::Test {
  Screen screen;
  std::shared_ptr<StateEditor> e;
  void SetUp() override {
    fw::Application::StartForTests();
    e = std::make_shared<StateEditor>();
    e->Show();
    e->LoadFrames({Filled(220, 220, 0xFFFFFFFFu), Filled(220, 220, 0xFFFFFFFFu), Filled(220, 220, 0xFFFFFFFFu)}, {100, 100, 100},
                  false, 100);
    e->playing = false;
    e->currentFrame = 0;
    e->showFrame();
  }
  void TearDown() override {
    fw::SelectColorTestHook = nullptr;
    if (e) e->Close();
    PropEditorEditPanel::CloseIfOpen();
    PropEditorPaint::CloseIfOpen();
    kc_test::RunPendingCalls();
  }
  uint32_t At(int64_t frame, int64_t x, int64_t y) { return Words(*e->allFrames[size_t(frame)])[size_t(y * 220 + x)]; }
  // PaintEnter's modal call, answered once the pane is up.
  void Paint(std::function<void(PropEditorPaint&)> answer) {
    auto answered = AnswerWhenShown([] { return fw::FirstOpenWindow<PropEditorPaint>().get(); },
                                    [answer] { answer(*fw::FirstOpenWindow<PropEditorPaint>()); });
    e->PaintEnter();
    EXPECT_TRUE(*answered) << "the pane never came on screen";
  }
};

TEST_F(PanesOnState, StrokesToolsSizeColourUndoClearAndDone) {
  Paint([&](PropEditorPaint& p) {
    EXPECT_TRUE(e->IsInPaintMode());
    EXPECT_EQ(p.lblFrameInfo()->Text(), "Frame: 1 / 3");
    EXPECT_EQ(p.lblSize()->Text(), "Size: 4 px");
    EXPECT_TRUE(p.btnBrush()->Value());
    // A brush stroke lands on the frame and shows on the pane's canvas.
    EXPECT_TRUE(p.cvsPaint_MouseDown(40, 40));
    p.cvsPaint_MouseDrag(100, 40);
    p.cvsPaint_MouseUp(100, 40);
    EXPECT_FALSE(p.Dragging());
    EXPECT_EQ(At(0, 70, 40), 0xFF000000u);
    EXPECT_EQ(At(1, 70, 40), 0xFFFFFFFFu) << "one frame without the all-frames box";
    EXPECT_TRUE(screen.waitPixel("Paint Tools", 16 + 70, 28 + 40, 0x000000u));
    EXPECT_TRUE(screen.waitPixel("Paint Tools", 16 + 5, 28 + 150, 0xFFFFFFu));
    // Playback moving on mid-stroke: the stroke stays on the frame it began on.
    EXPECT_TRUE(p.cvsPaint_MouseDown(40, 120));
    e->currentFrame = 1;
    e->showFrame();
    EXPECT_EQ(p.lblFrameInfo()->Text(), "Frame: 2 / 3") << "the label follows the editor's redraw";
    p.cvsPaint_MouseDrag(100, 120);
    p.cvsPaint_MouseUp(100, 120);
    EXPECT_EQ(At(0, 80, 120), 0xFF000000u);
    EXPECT_EQ(At(1, 80, 120), 0xFFFFFFFFu);
    e->currentFrame = 0;
    // Size, tools, colour.
    p.sldSize()->SetValue(10);
    EXPECT_EQ(p.lblSize()->Text(), "Size: 10 px");
    EXPECT_EQ(e->PaintGetSize(), 10);
    p.btnEraser_Action();
    EXPECT_EQ(e->PaintGetTool(), 1);
    EXPECT_EQ(std::tuple(p.btnBrush()->Value(), p.btnEraser()->Value(), p.btnFill()->Value()), std::tuple(false, true, false));
    p.btnBrush_Action();
    p.btnBrush_Action();
    EXPECT_EQ(std::tuple(p.btnBrush()->Value(), p.btnEraser()->Value()), std::tuple(true, false)) << "a radio group";
    fw::SelectColorTestHook = [](const std::string& prompt, fw::Color) -> std::optional<fw::ColorAnswer> {
      EXPECT_EQ(prompt, "Brush color");
      return fw::ColorAnswer {false, fw::Color::RGB(0, 255, 0)};
    };
    p.btnPickColor_Action();
    EXPECT_EQ(e->PaintGetColor(), fw::Color::RGB(0, 0, 0)) << "cancelled: unchanged";
    fw::SelectColorTestHook = [](const std::string&, fw::Color) -> std::optional<fw::ColorAnswer> {
      return fw::ColorAnswer {true, fw::Color::RGB(255, 0, 0)};
    };
    EXPECT_TRUE(p.cvsColor_MouseDown());
    EXPECT_EQ(e->PaintGetColor(), fw::Color::RGB(255, 0, 0));
    EXPECT_TRUE(screen.waitPixel("Paint Tools", 80 + 30, 362 + 14, 0xFF0000u)) << "the colour well";
    // All frames: one stroke on every frame, one undo takes it from all.
    p.chkAllFrames()->SetValue(true);
    p.chkAllFrames_Action();
    EXPECT_TRUE(e->IsPaintAllFramesActive());
    p.cvsPaint_MouseDown(60, 200);
    p.cvsPaint_MouseUp(60, 200);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(At(f, 60, 200), 0xFFFF0000u) << f;
    p.btnUndo_Action();
    for (int f = 0; f < 3; ++f) EXPECT_EQ(At(f, 60, 200), 0xFFFFFFFFu) << f;
    p.chkAllFrames()->SetValue(false);
    p.chkAllFrames_Action();
    // Clear without asking; undo brings the frame back.
    p.btnClear_Action();
    EXPECT_EQ(At(0, 5, 5), 0u);
    EXPECT_EQ(At(1, 5, 5), 0xFFFFFFFFu);
    p.btnUndo_Action();
    EXPECT_EQ(At(0, 5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(At(0, 70, 40), 0xFF000000u);
    EXPECT_FALSE(p.Event_KeyDown(std::string(1, char(27)))) << "no cancel button";
    p.btnDone_Action();
  });
  EXPECT_FALSE(e->IsInPaintMode()) << "Done leaves paint mode";
  EXPECT_FALSE(PropEditorPaint::IsOpen());
  EXPECT_FALSE(e->IsPaintAllFramesActive()) << "without a pane, the editor's own setting";
  // Again: a fresh pane from the layout values, then the editor's state.
  Paint([&](PropEditorPaint& p) {
    EXPECT_EQ(p.sldSize()->Value(), 10);
    EXPECT_FALSE(p.chkAllFrames()->Value());
    EXPECT_TRUE(p.Event_KeyDown("\r")) << "Return presses Done";
  });
  EXPECT_FALSE(e->IsInPaintMode());
}

TEST_F(PanesOnState, CloseBoxExitHideAndNoEditor) {
  e->PaintSetSizePublic(55);
  Paint([&](PropEditorPaint& p) {
    EXPECT_EQ(p.sldSize()->Value(), 48) << "the editor's 55 shows as the slider's most";
    EXPECT_EQ(p.lblSize()->Text(), "Size: 48 px");
    EXPECT_TRUE(screen.x.SendDelete(*screen.x.MappedWindowTitled(getpid(), "Paint Tools")));
  });
  EXPECT_FALSE(e->IsInPaintMode()) << "the close box leaves paint mode like Done";
  // The editor's own exit hides the pane; hidden, it keeps its values and still counts.
  Paint([&](PropEditorPaint& p) {
    p.chkAllFrames()->SetValue(true);
    e->PaintExit();
  });
  EXPECT_FALSE(e->IsInPaintMode());
  auto hidden = fw::FirstOpenWindow<PropEditorPaint>();
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(hidden->Visible());
  EXPECT_TRUE(e->IsPaintAllFramesActive()) << "a hidden pane's box counts";
  EXPECT_FALSE(hidden->cvsPaint_MouseDown(10, 10)) << "outside paint mode a press is refused";
  EXPECT_FALSE(hidden->Dragging());
  // The editor closing closes the pane; a pane without an editor refuses presses.
  e->Close();
  EXPECT_FALSE(PropEditorPaint::IsOpen());
  auto orphan = PropEditorPaint::Instance();
  EXPECT_FALSE(orphan->cvsPaint_MouseDown(10, 10));
  orphan->Close();
}

TEST_F(PanesOnState, IconsAndTheFrameLabelWithoutFrames) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("kc-paint-icons-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const auto write = [&](const char* name, int64_t w, int64_t h) {
    const auto data = fw::Picture::New(w, h)->ToData(fw::Picture::FormatPNG);
    std::FILE* f = std::fopen((folder / name).c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(data.Data(), 1, size_t(data.Size()), f);
    std::fclose(f);
  };
  write("paint_brush.png", 18, 18);
  write("paint_eraser.png", 36, 36);
  write("paint_undo.png", 18, 20);
  write("paint_clear.png", 18, 18);  // and no paint_fill.png
  const fw::FolderItem saved = Globals::App.ResourceFiles;
  Globals::App.ResourceFiles = fw::FolderItem(folder.string());
  Paint([&](PropEditorPaint& p) {
    for (auto b : {p.btnBrush(), p.btnEraser(), p.btnUndo(), p.btnClear()}) {
      ASSERT_TRUE(b->Icon()) << b->Name();
      EXPECT_EQ(b->Icon()->Width(), 18) << b->Name();
      EXPECT_EQ(b->Icon()->Height(), 18) << b->Name();
    }
    EXPECT_FALSE(p.btnFill()->Icon()) << "a missing file leaves its button blank";
    p.btnDone_Action();
  });
  Globals::App.ResourceFiles = fw::FolderItem();
  Paint([&](PropEditorPaint& p) {
    EXPECT_FALSE(p.btnBrush()->Icon()) << "no resource folder: no icons";
    p.btnDone_Action();
  });
  Globals::App.ResourceFiles = saved;
  fs::remove_all(folder);
  // No frames: paint mode shows no pane, and a pane's label says so.
  e->allFrames.clear();
  e->PaintEnter();
  EXPECT_FALSE(PropEditorPaint::IsOpen());
  EXPECT_FALSE(e->IsInPaintMode());
  auto p = PropEditorPaint::Instance();
  p->RefreshPaintCanvas();
  EXPECT_EQ(p->lblFrameInfo()->Text(), "Frame: (none)");
  p->Close();
}

TEST(EditPanelMath, HalvesTowardZero) {
  struct Case {
    int64_t in, out;
  } cases[] = {{0, 0}, {1, 0}, {3, 1}, {5, 2}, {439, 219}, {-1, 0}, {-3, -1}, {440, 220}, {441, 220}};
  for (const Case& c : cases) EXPECT_EQ(PropEditorEditPanel::ToPreview(c.in), c.out) << c.in;
}

TEST_F(PanesOnState, EditPanelShowsThePreviewDoubledAndFeedsTheEditor) {
  // A frame with a red square so the doubled preview has something to find.
  std::vector<uint32_t> words(220 * 220, 0xFFFFFFFFu);
  for (int y = 20; y < 60; ++y)
    for (int x = 20; x < 60; ++x) words[size_t(y * 220 + x)] = 0xFFFF0000u;
  e->allFrames[0] = Made(220, 220, words);
  e->showFrame();
  EXPECT_FALSE(e->EditPanelAlive());
  PropEditorEditPanel::OpenForEditor();
  EXPECT_TRUE(e->EditPanelAlive());
  const uint32_t red = Words(*e->GetDisplayPic())[40 * 220 + 40] & 0xFFFFFFu;
  EXPECT_TRUE(screen.waitPixel("Edit (2x)", 10 + 80, 10 + 80, [&](uint32_t v) { return Near(v, red); })) << "(40, 40) doubled";
  EXPECT_TRUE(screen.waitPixel("Edit (2x)", 10 + 300, 10 + 300, [&](uint32_t v) { return Near(v, 0xFFFFFF); }));
  auto panel = fw::FirstOpenWindow<PropEditorEditPanel>();
  // Free move of the base: the halved drag moves the editor's base offset.
  e->ctl.chkFreeMoveBase = true;
  EXPECT_TRUE(panel->cvsEdit_MouseDown(200, 200));
  panel->cvsEdit_MouseDrag(221, 211);
  panel->cvsEdit_MouseUp(221, 211);
  EXPECT_EQ(std::tuple(e->mBaseOffsetX, e->mBaseOffsetY), std::tuple(10, 5));
  e->ctl.chkFreeMoveBase = false;
  EXPECT_FALSE(panel->cvsEdit_MouseDown(10, 10)) << "no layers, no free move: not taken";
  // The editor closing closes the panel with it.
  e->Close();
  EXPECT_TRUE(kc_test::RunLoopUntil([] { return !PropEditorEditPanel::IsOpen(); }));
}

// A drag with the pointer on the shown panel reaches the editor halved: with free move of
// the base, 40 by 20 panel pixels move the base 20 by 10.
TEST_F(PanesOnState, EditPanelDraggedByThePointerMovesTheBase) {
  kc_test::DisplayPointerLock lock;
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok());
  e->ctl.chkFreeMoveBase = true;
  PropEditorEditPanel::OpenForEditor();
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return (id = screen.x.MappedWindowTitled(getpid(), "Edit (2x)")).has_value(); }));
  screen.x.Raise(*id);
  EXPECT_TRUE(screen.waitPixel("Edit (2x)", 10 + 200, 10 + 200, 0xFFFFFFu)) << "the white frame, doubled";
  ASSERT_TRUE(pointer.Drag(*id, 10 + 200, 10 + 200, 10 + 240, 10 + 220));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return e->mBaseOffsetX == 20 && e->mBaseOffsetY == 10; }, 10000))
      << "the base moved " << e->mBaseOffsetX << "," << e->mBaseOffsetY;
}

// An editor whose close leaves the panel open.
struct BareEditor : StateEditor {
  void Event_Close() override { windowClosed = true; }
};

TEST_F(PanesOnState, EditPanelClosesItselfWhenNoEditorIsOpen) {
  e->Close();
  auto bare = std::make_shared<BareEditor>();
  bare->Show();
  // By a paint: the editor goes, the panel's next paint finds none.
  PropEditorEditPanel::OpenForEditor();
  auto panel = fw::FirstOpenWindow<PropEditorEditPanel>();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return panel->OnScreen(); }));
  bare->Close();
  EXPECT_TRUE(PropEditorEditPanel::IsOpen());
  panel->RefreshCanvas();
  EXPECT_TRUE(kc_test::RunLoopUntil([] { return !PropEditorEditPanel::IsOpen(); })) << "closed by its own paint";
  // By a press: refused, and the panel goes a turn later.
  PropEditorEditPanel::OpenForEditor();
  auto again = fw::FirstOpenWindow<PropEditorEditPanel>();
  ASSERT_TRUE(again);
  EXPECT_NE(again, panel);
  EXPECT_FALSE(again->cvsEdit_MouseDown(20, 20));
  EXPECT_FALSE(again->IsClosed()) << "not from inside its own handler";
  again->cvsEdit_MouseDrag(30, 30);
  again->cvsEdit_MouseUp(30, 30);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return again->IsClosed(); }));
}

}  // namespace
