/*
 * Calls the main window's event handlers directly, for resizes, wheel turns, keys, minimising and
 * painting, and checks what they leave behind. Results are read from the shared Pref and Globals
 * values, from hooks set in MainWindowServices, from log lines and from painted pixels. The shared
 * values carry over from one handler call to the next, so a test sets the ones it depends on
 * first. Outcomes that come through a timer or the display are polled for with RunLoopUntil.
 */
#include "tests/mainwindow/MainWindowFixture.h"

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/draw/RGBSurface.h"

namespace kc_test {
namespace {

// A screen that the window fills at its present size.
void screenFilledBy(const class Main& w) {
  // The 20 spare pixels each way mean that a window slightly smaller than the screen still has to
  // count as filling it. The sizes are copied into the hook, so the screen does not follow a later
  // resize.
  const int64_t wide = w.Width() + 20, high = w.Height() + 20;
  Pref::Screens = [wide, high] { return std::vector<Pref::ScreenArea> {{0, 0, wide, high, 0, 0, wide, high}}; };
}

TEST_F(MainWindowTest, ASnapThatFillsTheScreenIsNoMaximise) {
  struct Case {
    const char* what;
    double snapAgoUs;
    int64_t offW, offH;
    bool maximized;
  };
  // A fresh snap explains the size when the wanted one differs by up to 16 across and 48 down,
  // limits included. One pixel more, 17 or 49, and the resize counts as a maximise, as does an
  // exact match whose snap is 2 s old.
  const Case cases[] = {
      {"just snapped, exact", 1000, 0, 0, false},
      {"just snapped, 16 and 48 off", 1000, 16, 48, false},
      {"just snapped, 17 off", 1000, 17, 0, true},
      {"just snapped, 49 off", 1000, 0, 49, true},
      {"snapped 2 s ago", 2000000, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screenFilledBy(*w);
    // A case that ends with true would otherwise hand its result to the next one.
    Pref::Maximized = false;
    w->fuckerSnatch = false;
    w->mSnapWantW = w->Width() + c.offW;
    w->mSnapWantH = w->Height() + c.offH;
    w->mSnapAtUs = fw::Microseconds() - c.snapAgoUs;
    w->Event_Resized();
    EXPECT_EQ(Pref::Maximized, c.maximized);
  }
  // The program's own resize never counts, and the line is written once in a run.
  screenFilledBy(*w);
  Pref::Maximized = false;
  // With no recent snap left, only fuckerSnatch can keep the filled screen from counting as a
  // maximise.
  w->mSnapAtUs = 0;
  w->fuckerSnatch = true;
  w->Event_Resized();
  EXPECT_FALSE(Pref::Maximized);
  EXPECT_EQ(RingLines("[maximized] the window fills the screen because it was snapped to the room (").size(), 1u);
}

TEST_F(MainWindowTest, AResizeAfterTheQuitBeganChangesNothing) {
  screenFilledBy(*w);
  Pref::Maximized = false;
  // The window fills the screen here, so the preference would turn true if the resize were still
  // acted on.
  Globals::appIsQuitting = true;
  w->interfaceBusy = false;
  w->Event_Resized();
  EXPECT_FALSE(Pref::Maximized);
  EXPECT_FALSE(w->interfaceBusy);
}

TEST_F(MainWindowTest, ControlWheelZoomsByTheSignOfTheVerticalMovement) {
  int larger = 0, smaller = 0;
  MainWindowServices::Current().Zlarger = [&] { ++larger; };
  MainWindowServices::Current().Zsmaller = [&] { ++smaller; };
  struct Case {
    bool ctrl;
    int64_t dy;
    bool handled;
    int larger, smaller;
  };
  // Only a negative movement zooms larger; 0 falls on the smaller side and is still reported as
  // handled. Without Control neither hook runs and the event is left unhandled.
  const Case cases[] = {{true, -1, true, 1, 0}, {true, 1, true, 0, 1}, {true, 0, true, 0, 1}, {false, -1, false, 0, 0}};
  for (const Case& c : cases) {
    larger = smaller = 0;
    HoldControl(c.ctrl);
    EXPECT_EQ(w->Event_MouseWheel(10, 10, 0, c.dy), c.handled);
    EXPECT_EQ(larger, c.larger);
    EXPECT_EQ(smaller, c.smaller);
  }
}

TEST_F(MainWindowTest, TabMovesTheFocusBetweenTheChatFieldAndTheRoom) {
  // Other test programs' windows share the display, so focus is waited for, not timed.
  auto focusIs = [&](const void* control) { return RunLoopUntil([&] { return w->Focus() == control; }, 10000); };
  HoldControl(false);
  w->TextField2()->SetFocus();
  ASSERT_TRUE(focusIs(w->TextField2().get()));
  EXPECT_TRUE(w->Event_KeyDown("\t"));
  EXPECT_TRUE(focusIs(w->ChatEnvironment1().get()));  // its room canvas has it
  EXPECT_TRUE(w->Event_KeyDown("\t"));
  EXPECT_TRUE(focusIs(w->TextField2().get()));
}

TEST_F(MainWindowTest, MinimisingHidesTheFloatingWindowsAndActivationShowsThemAgain) {
  auto a = std::make_shared<fw::Window>(fw::Window::Kind::Floating, 100, 80);
  auto b = std::make_shared<fw::Window>(fw::Window::Kind::Floating, 100, 80);
  auto hidden = std::make_shared<fw::Window>(fw::Window::Kind::Floating, 100, 80);
  auto document = std::make_shared<fw::Window>(fw::Window::Kind::Document, 100, 80);
  a->SetTitle("Props");
  b->SetTitle("Sounds");
  for (auto& x : {a, b, hidden, document}) ShowAndSettle(*x);
  // Already out of sight when the window is minimised, so it must not be listed: the activation
  // would otherwise show a window that was not on show before.
  hidden->Hide();
  w->Event_Minimize();
  EXPECT_EQ(Globals::minimizeHidden.size(), 2u);
  EXPECT_FALSE(a->Visible());
  EXPECT_FALSE(b->Visible());
  EXPECT_TRUE(document->Visible());
  EXPECT_EQ(RingLines("[HTMLLOG] Minimize HID ").size(), 2u);
  // The user showed one again before the window came back: it is skipped.
  b->Show();
  w->Event_Activate();
  EXPECT_TRUE(a->Visible());
  EXPECT_FALSE(hidden->Visible());
  // The whole list is dropped, including the entry that was skipped, so a later activation has
  // nothing old to show.
  EXPECT_TRUE(Globals::minimizeHidden.empty());
  EXPECT_EQ(RingLines("[HTMLLOG] Restore SHOWED Props").size(), 1u);
  EXPECT_EQ(RingLines("[HTMLLOG] Restore SHOWED Sounds").size(), 0u);
  EXPECT_TRUE(w->active);
  w->Event_Deactivate();
  EXPECT_FALSE(w->active);
  for (auto& x : {a, b, hidden, document}) x->Close();
}

// An activation that comes while the window is still minimised keeps the hidden windows
// listed, so the activation after the restore shows them again.
TEST_F(MainWindowTest, AnActivationWhileMinimisedKeepsTheHiddenWindowsForTheNextOne) {
  auto props = std::make_shared<fw::Window>(fw::Window::Kind::Floating, 100, 80);
  props->SetTitle("Props");
  ShowAndSettle(*props);
  w->Hide();
  w->Minimize();
  ASSERT_TRUE(RunLoopUntil([&] { return w->IsMinimized() && !props->Visible(); }, 10000));
  ASSERT_EQ(Globals::minimizeHidden.size(), 1u);
  w->Event_Activate();
  EXPECT_FALSE(props->Visible());
  EXPECT_EQ(Globals::minimizeHidden.size(), 1u);
  w->Restore();
  ASSERT_TRUE(RunLoopUntil([&] { return !w->IsMinimized(); }, 10000));
  w->Event_Activate();
  EXPECT_TRUE(props->Visible());
  EXPECT_TRUE(Globals::minimizeHidden.empty());
  EXPECT_EQ(RingLines("[HTMLLOG] Restore SHOWED Props").size(), 1u);
  props->Close();
}

TEST_F(MainWindowTest, TheWindowPaintsTheChatFieldOutlineOnly) {
  // Only the border role gets a colour, so a pure red pixel in the picture tells that the outline
  // was drawn there.
  MainWindowServices::Current().ThemeColor = [](const std::string& role) -> std::optional<fw::Color> {
    if (role == "border") return fw::Color::RGB(255, 0, 0);
    return std::nullopt;
  };
  auto pic = fw::Picture::New(w->Width(), w->Height());
  auto g = pic->Graphics();
  auto field = w->TextField2();
  w->Event_Paint(*g);
  auto at = [&](int64_t x, int64_t y) { return pic->RGBSurface()->Pixel(x, y); };
  // The outline runs one pixel outside the field: its first corner is at Left - 1, Top - 1 and its
  // last at Left + Width, Top + Height, which is already past the field.
  EXPECT_EQ(at(field->Left() - 1, field->Top() - 1), fw::Color::RGB(255, 0, 0));
  EXPECT_EQ(at(field->Left() + field->Width(), field->Top() + field->Height()), fw::Color::RGB(255, 0, 0));
  EXPECT_NE(at(field->Left() + 5, field->Top() + 5), fw::Color::RGB(255, 0, 0));
  // A new picture is needed because the first one already holds the red outline.
  auto blank = fw::Picture::New(w->Width(), w->Height());
  field->SetVisible(false);
  w->Event_Paint(*blank->Graphics());
  EXPECT_NE(blank->RGBSurface()->Pixel(field->Left() - 1, field->Top() - 1), fw::Color::RGB(255, 0, 0));
}

TEST_F(MainWindowTest, LiveResizeEndsOnce350MsAfterTheLastStep) {
  w->Event_Resizing();
  EXPECT_TRUE(w->LiveResizing);
  EXPECT_TRUE(w->mFitArmed);
  fw::DoEvents(200);
  // Read before the step: its 350 ms start inside it, before the relayout it does next, which
  // a loaded machine may stretch.
  const double stepped = fw::Microseconds();
  w->Event_Resizing();
  // By now about 400 ms have passed since the first step but only 200 since the second. Still
  // resizing therefore means that the second step restarted the 350 ms instead of letting the
  // first run out.
  fw::DoEvents(200);
  // Pushed back by the second step; a loaded machine may have run these turns past its end.
  if (fw::Microseconds() - stepped < 330000) { EXPECT_TRUE(w->LiveResizing); }
  ASSERT_TRUE(RunLoopUntil([&] { return !w->LiveResizing; }, 10000));
  EXPECT_FALSE(w->interfaceBusy);
}

TEST_F(MainWindowTest, MaximiseAndRestoreFollowThePreference) {
  w->Event_Maximize();
  EXPECT_TRUE(Pref::Maximized);
  EXPECT_TRUE(w->ChatEnvironment1()->Cursor());  // the open hand
  // Moves the canvas off its origin, so that the 0 after the restore is a real change.
  w->ChatEnvironment1()->bg->SetLeft(-40);
  w->Event_Restore();
  EXPECT_FALSE(Pref::Maximized);
  EXPECT_EQ(w->ChatEnvironment1()->bg->Left(), 0);
  EXPECT_FALSE(w->ChatEnvironment1()->Cursor());  // the standard arrow again
}

}  // namespace
}  // namespace kc_test
