// The prop editor in the program's menus and guards, as app/main.cpp installs it: the
// application's prop editor commands reach the open editor and make none, and a bag change
// while the editor is open is refused and brings the editor forward.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/AppMenuHandlers.h"
#include "app/AppMenuServices.h"
#include "app/PropEditorSide.h"
#include "core/StringUtils.h"
#include "graphics/MyPicture.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/MenuItem.h"
#include "props/PropAnimHolds.h"
#include "props/PropBagStore.h"
#include "props/PropM.h"
#include "core/Globals.h"
#include "platform/gui/TextField.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BagPropInEditor.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/controls/NumberDialContainer.h"
#include "ui/SuperButton.h"
#include "windows/propeditor/PropEditor.h"
#include "windows/propeditor/PropEditorState.h"

namespace kc_app_test {
namespace {

// Drives the prop editor through the application's menu handlers and, in the later tests, through
// real pointer and key input on the X display. The fixture opens a fresh bag, rebuilds the global
// menu bar and installs the editor's hooks before each test, and undoes that afterwards because
// the editor, its hooks and the menu are shared by the whole process. Tests that use the pointer
// first locate the shown window with EditorShown, then run the event loop until the editor's state
// or a grabbed image shows that the input has arrived.
class PropEditorMenuTest : public AppTest {
protected:
  void SetUp() override {
    AppTest::SetUp();
    OpenFreshDiskBag();
    MainMenuBar::Menu() = MainMenuBar::Build();
    InstallPropEditor();
    RegisterAppMenuHandlers(*app);
  }
  void TearDown() override {
    // IfOpen returns the current editor without making one, so a test that opened none closes
    // nothing here.
    if (auto w = PropEditor::IfOpen()) w->Close();
    // The event loop runs for up to two seconds until the open flag drops, so the hook and the bag
    // store are reset only after the editor has let go.
    kc_test::RunLoopUntil([] { return !PropM::propEditorOpen; }, 2000);
    PropM::ShowPropEditor = nullptr;
    PropM::ResetBagStore();
    MainMenuBar::Menu() = MainMenuBar::Build();
    AppTest::TearDown();
  }
  bool choose(const std::string& name) {
    auto item = MainMenuBar::Menu()->Find(name);
    EXPECT_TRUE(item) << name;
    // A missing item fails the test and returns false; the short circuit keeps the null item from
    // being dereferenced.
    return item && app->HandleMenu(*item);
  }
  std::shared_ptr<PropEditor> openOne() { return kc_test::EditNewBagProp(); }
};

TEST_F(PropEditorMenuTest, ThePaintbrushIsOffAndSaysNotYetInNinePointType) {
  auto w = openOne();
  auto brush = w->ToolButton(2);
  EXPECT_FALSE(brush->Enabled());
  EXPECT_EQ(brush->Caption(), "Not Yet");
  EXPECT_EQ(brush->CaptionSize(), 9);
}

TEST_F(PropEditorMenuTest, TheApplicationsCommandsReachOnlyAnOpenEditor) {
  EXPECT_TRUE(choose("MacPEImageRotationRotateRight"));
  EXPECT_FALSE(PropEditor::IfOpen()) << "no editor is made for a command";
  auto w = openOne();
  // Unequal offsets make the turn visible: 10, -5 becomes -5, 10.
  w->propx = 10, w->propy = -5;
  EXPECT_TRUE(choose("MacPEImageRotationRotateRight"));
  EXPECT_EQ(w->propx, -5);
  EXPECT_EQ(w->propy, 10);
  EXPECT_TRUE(w->undoprop);
  EXPECT_TRUE(choose("MacPEAdjustmentsInvert"));
  EXPECT_EQ(w->prop->PixelValues(1, 1)[0], 0xFF00FFFFu);
  w->Hide();
  EXPECT_TRUE(choose("MacPEImageRotationRotateRight"));
  // Another exchange of the offsets would have put propx back to 10, so -5 shows that the command
  // did nothing.
  EXPECT_EQ(w->propx, -5) << "a hidden editor runs nothing";
}

TEST_F(PropEditorMenuTest, ABagChangeWhileEditingIsRefusedAndShowsTheEditor) {
  EXPECT_FALSE(PropM::PropEditorInUse());
  auto w = openOne();
  w->Hide();
  // The query has a side effect: it brings the hidden window back, so visibility is checked after
  // it.
  EXPECT_TRUE(PropM::PropEditorInUse());
  EXPECT_TRUE(w->Visible());
  w->Close();
  EXPECT_FALSE(PropM::PropEditorInUse());
}

// The editor on the display: a click or drag at a point of its content (below its menu bar).
struct EditorShown {
  kc_test::XObserver x;
  kc_test::XPointer input;
  kc_test::XObserver::WindowId win {};
  int bar = 0;
  // Must succeed before Click or Drag, which depend on the window id and bar height stored here.
  bool Find(PropEditor& w) {
    std::optional<kc_test::XObserver::WindowId> id;
    if (!x.Ok() || !input.Ok() ||
        !kc_test::RunLoopUntil([&] { return (id = x.MappedWindowTitleStarting(getpid(), "Prop Editor")).has_value(); }, 10000))
      return false;
    win = *id;
    const auto shot = x.Grab(win);
    if (!shot) return false;
    // The grabbed image includes the menu bar but Height does not: an image 500 high over 478 of
    // content gives a bar of 22.
    bar = shot->height - int(w.Height());
    return x.FocusSteadily(win);
  }
  bool Click(int cx, int cy) { return input.Click(win, cx, cy + bar); }
  bool Drag(int x0, int y0, int x1, int y1) { return input.Drag(win, x0, y0 + bar, x1, y1 + bar); }
};

TEST_F(PropEditorMenuTest, AClickOnAToolLeavesTheFocusWithTheCanvasSoDeleteStillClears) {
  Globals::LoadKeyboardMap();
  auto w = openOne();
  EditorShown s;
  ASSERT_TRUE(s.Find(*w));
  // Each tool's place in the palette (the paintbrush is off for good).
  const struct { int64_t tool; int left, top; } tools[] = {{5, 78, 73}, {1, 10, 39}, {3, 10, 73}, {8, 112, 39}};
  for (const auto& t : tools) {
    SCOPED_TRACE("tool " + std::to_string(t.tool));
    // Returning to the select tool gives each round the same start, as the round before left
    // another tool chosen and its selection cleared.
    ASSERT_TRUE(s.Click(78 + 16, 73 + 16)) << "the select tool";
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->tool == 5; }, 5000));
    ASSERT_TRUE(s.Drag(243 + 40, 32 + 40, 243 + 140, 32 + 120));
    // Both must hold before the tool is clicked, or the later focus and Delete checks would prove
    // nothing.
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->selectionOn && w->Canvas2()->HasFocus(); }, 5000));
    ASSERT_TRUE(s.Click(t.left + 16, t.top + 16));
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->tool == t.tool; }, 5000));
    EXPECT_FALSE(w->ToolButton(t.tool)->HasFocus());
    EXPECT_TRUE(w->Canvas2()->HasFocus()) << "the tool took the focus";
    s.input.TypeKey(0xffff);  // Delete
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return !w->selectionOn; }, 5000)) << "Delete did not clear the selection";
  }
}

// The pen size's number field, clicked, keeps the frame it has without the focus.
TEST_F(PropEditorMenuTest, TheNumberFieldShowsNoFocusedOutline) {
  auto w = openOne();
  EditorShown s;
  ASSERT_TRUE(s.Find(*w));
  auto dial = std::dynamic_pointer_cast<NumberDialContainer>(w->ControlByName("pensizedial"));
  ASSERT_TRUE(dial);
  fw::TextField& field = dial->efield();
  EXPECT_FALSE(field.AllowFocusRing());
  // Image coordinates: the field's position is relative to the dial, and the bar is added because
  // the grab includes it.
  const int x0 = int(dial->Left() + field.Left()), y0 = int(dial->Top() + field.Top()) + s.bar;
  const int fw_ = int(field.Width()), fh = int(field.Height());
  // The field's outer two pixels all round.
  const auto ring = [&](const kc_test::XObserver::Image& img) {
    std::vector<uint32_t> px;
    for (int y = y0; y < y0 + fh; ++y)
      for (int x = x0; x < x0 + fw_; ++x)
        if (x < x0 + 2 || x >= x0 + fw_ - 2 || y < y0 + 2 || y >= y0 + fh - 2) px.push_back(img.At(x, y));
    return px;
  };
  std::optional<kc_test::XObserver::Image> before;
  // Drawn unfocused: white inside its frame.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    before = s.x.Grab(s.win);
    return !field.HasFocus() && before && before->At(x0 + fw_ / 2, y0 + fh / 2) == 0xFFFFFFu;
  }, 5000));
  // The bar comes off again because Click adds it itself.
  ASSERT_TRUE(s.Click(x0 + fw_ / 2, y0 - s.bar + fh / 2));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return field.HasFocus(); }, 5000));
  // Drawn once focused: the caret shows inside the field.
  std::optional<kc_test::XObserver::Image> after;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    after = s.x.Grab(s.win);
    // Only the inside, two pixels in from each edge, is compared here, so a changed frame cannot
    // pass for the caret.
    return after && after->Differences(*before, x0 + 2, y0 + 2, fw_ - 4, fh - 4) > 0;
  }, 5000));
  const auto a = ring(*before), b = ring(*after);
  int64_t changed = 0;
  for (size_t i = 0; i < a.size(); ++i) changed += a[i] != b[i];
  EXPECT_EQ(changed, 0) << "the frame changed on focus";
}

}  // namespace
}  // namespace kc_app_test
