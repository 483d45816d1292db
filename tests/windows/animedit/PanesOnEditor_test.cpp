// The panes behind the animated prop editor window with the installs the program makes:
// each of the editor's commands shows its pane modally, the pane is answered while that
// call runs, and what it gives reaches the editor's frames or layers.
#include "tests/windows/animedit/PanesSupport.h"

#include "graphics/ChromaKey.h"
#include "graphics/ShapeMask.h"
#include "platform/gui/Slider.h"
#include "props/PropM.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XPointer.h"
#include "tests/windows/animedit/AnimRecordingView.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "windows/animedit/EmoticonPickerDialog.h"
#include "windows/animedit/PropEditorAdvanced.h"
#include "windows/animedit/PropEditorBgRemove.h"
#include "windows/animedit/PropEditorColorAdjust.h"
#include "windows/animedit/PropEditorEditPanel.h"
#include "windows/animedit/PropEditorPaint.h"
#include "windows/animedit/PropEditorPanesInstall.h"
#include "windows/animedit/PropEditorShapeCrop.h"

namespace {

using namespace panes_test;
// The pane tests queue an answer, then run an editor command that shows its pane and does not
// return until that pane has closed. The queued poll runs inside that call, works the pane's
// controls and ends it, so on the next line the flag and the editor's state can be read. Frames
// are compared word by word with copies taken at load, layers through the overlay list. The edit
// panel is not modal: it is opened directly and watched on the display.
constexpr uint32_t kTeal = 0xFF1E8C8Cu, kRed = 0xFFC81E1Eu;

struct PanesOnEditor : bagtest::BagFixture {
  Screen screen;
  std::shared_ptr<PropEditorAdvanced> w;
  std::vector<std::vector<uint32_t>> before;
  void SetUp() override {
    BagFixture::SetUp();
    fw::Application::StartForTests();
    PropM::PropBagInitialize();
    InstallAnimEditorPanes();
    w = PropEditorAdvanced::Instance();
    // Frames 0 and 2 share a colour and frame 1 differs, so a change keyed on colour can be told
    // from one that reaches all three.
    w->LoadFrames(animtest::Solids({kTeal, kRed, kTeal}, 220, 220), {100, 100, 100}, true, 100);
    w->Show();
    w->btnPlayPause()->Push();  // stopped, so the current frame stays put
    // Word copies, not pointers: a pane that alters a frame in place would otherwise change the
    // reference too.
    for (auto& f : w->allFrames) before.push_back(Words(*f));
  }
  // Closing may take effect on a later turn of the loop, so the loop runs until the instance is
  // gone before the base fixture is torn down.
  void TearDown() override {
    if (auto e = PropEditorAdvanced::IfOpen()) e->Close();
    kc_test::RunLoopUntil([] { return !PropEditorAdvanced::IfOpen(); }, 5000);
    PropM::propEditorOpen = false;
    BagFixture::TearDown();
  }
  // Call this before the command that shows the pane, because that command blocks. The pane is
  // looked up by its type, again when the answer runs; what the answer captures by reference has
  // to live until the command returns.
  template <class T>
  static std::shared_ptr<bool> Answer(std::function<void(T&)> answer) {
    return AnswerWhenShown([] { return fw::FirstOpenWindow<T>().get(); }, [answer] { answer(*fw::FirstOpenWindow<T>()); });
  }
};

TEST_F(PanesOnEditor, ColourAdjustAppliesWhatItPreviewed) {
  ASSERT_FALSE(w->playing);
  std::vector<uint32_t> previewed;
  auto answered = Answer<PropEditorColorAdjust>([&](PropEditorColorAdjust& d) {
    d.sldHue()->SetValue(120);
    d.sldBrightness()->SetValue(10);
    previewed = Words(*d.PreviewPicture());
    d.btnOK()->Push();
  });
  w->AdjustAllFramesColors();
  ASSERT_TRUE(*answered);
  EXPECT_FALSE(PropEditorColorAdjust::IfOpen()) << "closed after use";
  EXPECT_EQ(Words(*w->allFrames[0]), previewed) << "Apply gives what the preview showed";
  for (size_t i = 0; i < 3; ++i) EXPECT_NE(Words(*w->allFrames[i]), before[i]) << i;
  // Cancel changes nothing.
  const auto now = Words(*w->allFrames[1]);
  // A new answer brings a new flag; the old one is already true and would prove nothing about the
  // second showing.
  answered = Answer<PropEditorColorAdjust>([](PropEditorColorAdjust& d) {
    d.sldContrast()->SetValue(50);
    d.btnCancel()->Push();
  });
  w->AdjustAllFramesColors();
  ASSERT_TRUE(*answered);
  EXPECT_EQ(Words(*w->allFrames[1]), now);
}

TEST_F(PanesOnEditor, BackgroundRemovalKeysTheSampledColour) {
  auto answered = Answer<PropEditorBgRemove>([](PropEditorBgRemove& d) {
    EXPECT_TRUE(d.cvsPreview_MouseDown(5, 5));
    d.btnOK()->Push();
  });
  w->RemoveBackgroundFromFrames();
  ASSERT_TRUE(*answered);
  EXPECT_EQ(Words(*w->allFrames[0])[0], 0u);
  // Index 500 is row 2, column 60 (2 * 220 + 60), so a pixel away from the corner is checked too.
  // A removed pixel is a whole zero word, alpha included.
  EXPECT_EQ(Words(*w->allFrames[2])[500], 0u) << "every frame of the key's colour";
  EXPECT_EQ(Words(*w->allFrames[1]), before[1]) << "the red frame stays";
  // Only the current frame when the box is cleared.
  w->currentFrame = 1;
  answered = Answer<PropEditorBgRemove>([](PropEditorBgRemove& d) {
    d.cvsPreview_MouseDown(5, 5);
    d.chkApplyAll()->SetValue(false);
    d.chkApplyAll_Action();
    EXPECT_TRUE(d.Event_KeyDown("\r"));
  });
  w->RemoveBackgroundFromFrames();
  ASSERT_TRUE(*answered);
  EXPECT_EQ(Words(*w->allFrames[1])[0], 0u);
}

TEST_F(PanesOnEditor, ShapeCropCutsEveryFrame) {
  auto answered = Answer<PropEditorShapeCrop>([](PropEditorShapeCrop& d) {
    d.popShape()->SetListIndex(ShapeMask::Square);
    d.sldZoom()->SetValue(50);
    d.btnOK()->Push();
  });
  w->ShapeCropFrames();
  ASSERT_TRUE(*answered);
  for (size_t i = 0; i < 3; ++i) {
    // Row 110 is the middle one. At zoom 50 the square is 110 wide, so a centred one spans columns
    // 55 to 165: column 20 falls outside, column 110 inside.
    const auto words = Words(*w->allFrames[i]);
    EXPECT_EQ(words[110 * 220 + 20], 0u) << i << ": left of the half-width square";
    EXPECT_EQ(words[110 * 220 + 110], before[i][110 * 220 + 110]) << i << ": inside it";
  }
}

TEST_F(PanesOnEditor, EmoticonPickerChoosesTheLayersEmoticon) {
  auto picker = EmoticonPickerDialog::Instance();
  picker->emoticonCount = [] { return 23; };
  picker->emoticonImage = [](int64_t) { return Filled(44, 44, 0xFFFFD000u); };
  // Cells are 50 apart and ten to a row: 120 / 50 is column 2 and 60 / 50 is row 1, giving 1 * 10
  // + 2 = 12.
  auto answered = Answer<EmoticonPickerDialog>([](EmoticonPickerDialog& d) { d.canvasGrid_MouseDown(120, 60); });
  w->btnAddEmoticon()->Push();
  ASSERT_TRUE(*answered);
  ASSERT_EQ(w->overlays.size(), 1u);
  EXPECT_EQ(w->overlays[0]->overlayType, OverlayItem::kEmoticon);
  EXPECT_EQ(w->overlays[0]->emoticonIndex, 12) << "row 1, column 2";
  answered = Answer<EmoticonPickerDialog>([](EmoticonPickerDialog& d) { d.btnPickerCancel()->Push(); });
  w->btnAddEmoticon()->Push();
  ASSERT_TRUE(*answered);
  EXPECT_EQ(w->overlays.size(), 1u) << "Cancel adds nothing";
}

// The picker as a person uses it: the pointer over a cell lights it, a click there takes
// that emoticon into a new layer.
TEST_F(PanesOnEditor, EmoticonPickerHoverAndClickByThePointer) {
  kc_test::DisplayPointerLock lock;
  kc_test::XPointer pointer;
  ASSERT_TRUE(pointer.Ok());
  auto picker = EmoticonPickerDialog::Instance();
  picker->emoticonCount = [] { return 23; };
  picker->emoticonImage = [](int64_t) { return Filled(44, 44, 0xFFFFD000u); };
  auto answered = Answer<EmoticonPickerDialog>([&](EmoticonPickerDialog& d) {
    auto id = screen.x.MappedWindowTitled(getpid(), "Choose Emoticon");
    // A failed assertion here leaves only the lambda. The pane is then still up, and the poll
    // closes it at its limit so that the command can return.
    ASSERT_TRUE(id);
    screen.x.Raise(*id);
    ASSERT_TRUE(pointer.MoveTo(*id, 5 + 175, 5 + 75));  // cell 13
    // The grid starts 5 in from the window's corner and cell 13 starts at 150, 50 within it, so
    // this pixel lies just inside the cell. Waiting also runs the loop, which delivers the move
    // before HoverIndex is read.
    EXPECT_TRUE(screen.waitPixel("Choose Emoticon", 5 + 151, 5 + 51, 0xDDEEFFu)) << "the cell under the pointer lights";
    EXPECT_EQ(d.HoverIndex(), 13);
    ASSERT_TRUE(pointer.Click(*id, 5 + 175, 5 + 75));
  });
  w->btnAddEmoticon()->Push();
  ASSERT_TRUE(*answered);
  ASSERT_EQ(w->overlays.size(), 1u);
  EXPECT_EQ(w->overlays[0]->emoticonIndex, 13) << "row 1, column 3";
  EXPECT_FALSE(EmoticonPickerDialog::IfOpen()) << "closed after use";
}

TEST_F(PanesOnEditor, DrawOpensThePaintPaneAndTheEditorsCloseEndsIt) {
  auto answered = Answer<PropEditorPaint>([&](PropEditorPaint& p) {
    EXPECT_TRUE(w->IsInPaintMode());
    EXPECT_TRUE(p.cvsPaint_MouseDown(20, 20));
    p.cvsPaint_MouseDrag(200, 20);
    p.cvsPaint_MouseUp(200, 20);
    // The stroke runs along row 20 from column 20 to 200, so column 110 is its middle. It is in
    // the editor's frame before the pane is closed.
    EXPECT_EQ(Words(*w->allFrames[size_t(w->currentFrame)])[20 * 220 + 110], 0xFF000000u);
    w->Close();  // the editor goes while its pane is up (as quitting closes every window)
  });
  w->btnDraw()->Push();
  ASSERT_TRUE(*answered);
  EXPECT_FALSE(PropEditorPaint::IsOpen()) << "the editor's close closed the pane";
  EXPECT_TRUE(kc_test::RunLoopUntil([] { return !PropEditorAdvanced::IfOpen(); }, 10000));
}

TEST_F(PanesOnEditor, EditPanelFollowsTheEditor) {
  w->showFrame();
  PropEditorAdvanced::PaneOpeners().OpenEditPanel(*w);
  EXPECT_TRUE(w->EditPanelAlive());
  // The panel goes with its editor and offers no close button of its own.
  EXPECT_FALSE(fw::FirstOpenWindow<PropEditorEditPanel>()->HasCloseBox());
  // The panel shows the picture at twice its size, 10 in from the window's corner: 150 becomes 10
  // + 300. Alpha is masked off because the pixel read from the screen carries only the colour.
  const uint32_t shown = Words(*w->GetDisplayPic())[150 * 220 + 150] & 0xFFFFFFu;
  EXPECT_TRUE(screen.waitPixel("Edit (2x)", 10 + 300, 10 + 300, [&](uint32_t v) { return Near(v, shown); }));
  w->Close();
  EXPECT_TRUE(kc_test::RunLoopUntil([] { return !PropEditorEditPanel::IsOpen(); }));
}

}  // namespace
