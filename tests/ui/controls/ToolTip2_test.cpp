/*
 * Checks ToolTip2 and the one tip window, MacTooltipWin, that all tips share. A tip holds its
 * text; Show lays that text out in the shared window beside the simulated pointer, Hide takes the
 * window away after a delay on the simulated clock, and HideNow does so at once. With
 * DrawOnRoomCanvas set, the text goes to the current room instead. The window's real place and
 * size arrive from the display later, so tests that depend on them run the event loop until they
 * match.
 */
#include <dlfcn.h>

#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Label.h"
#include "platform/gui/LabelMeasure.h"
#include "platform/gui/Screen.h"
#include "tests/ui/controls/ControlsTestSupport.h"
#include "tests/support/DisplayClipboardLock.h"
#include "ui/controls/CustomControlsInstall.h"
#include "ui/controls/ToolTip2.h"

namespace {

// Keeps show and hide calls in one list, so a test can check their order as well as their text.
struct RecordingRoom : CanvasTipRoom {
  std::vector<std::string> calls;
  void ShowCanvasTip(const std::string& text) override { calls.push_back("show:" + text); }
  void HideCanvasTip() override { calls.push_back("hide"); }
};

struct ToolTipTest : kc_test::ControlsTest {
  MacTooltipWin& Tip() { return MacTooltipWin::Instance(); }
  // The width and line height Show measures with: the tip label's own font.
  static double Width(const std::string& s) {
    int64_t w = 0, h = 0;
    fw::MeasureLabelText(MacTooltipWin::Instance().lbl(), s, w, h);
    return double(w);
  }
  // "Ag" has an ascender and a descender, so it measures the height of a full line.
  static int64_t LineH() {
    int64_t w = 0, h = 0;
    fw::MeasureLabelText(MacTooltipWin::Instance().lbl(), "Ag", w, h);
    return h;
  }
  void SetUp() override {
    ControlsTest::SetUp();
    // With the pointer at 200,150 a tip opens at 214,168, which is 14 to the right and 18 down.
    mouseX = 200;
    mouseY = 150;
  }
};

TEST_F(ToolTipTest, ANewTipHasItsDefaultsAndTheNativeSettingsReadFixed) {
  auto win = NewWindow();
  auto canvas = std::make_shared<fw::Canvas>();
  canvas->SetBounds(5, 5, 120, 20);
  win->AddControl(canvas, "c");
  // A null window is allowed for the rectangle form, and most tests below use such a tip. The
  // other two forms throw on null.
  for (auto tip : {ToolTip2::ForControl(canvas.get()), ToolTip2::ForWindow(win.get()),
                   ToolTip2::ForWindowRect(nullptr, 1, 2, 3, 4)}) {
    EXPECT_EQ(tip->Text(), "");
    EXPECT_EQ(tip->Title(), "");
    EXPECT_TRUE(tip->AlwaysTip() && tip->Animate() && tip->Fade() && tip->HidePrefix() && tip->TransparentClicks());
    EXPECT_FALSE(tip->BalloonStyle() || tip->Center() || tip->DrawOnRoomCanvas);
    EXPECT_EQ(tip->InitialShowTime(), -1);
    EXPECT_EQ(tip->DisplayTime(), -1);
    EXPECT_EQ(tip->ReshowTime(), -1);
    EXPECT_EQ(tip->Icon(), 0);
    // These setters accept a value, but the getters go on giving the fixed 0 and black. The
    // display time, by contrast, is stored.
    tip->SetMaxWidth(256);
    EXPECT_EQ(tip->MaxWidth(), 0);
    tip->SetBackgroundColor(fw::Color::RGB(255, 0, 0));
    EXPECT_EQ(tip->BackgroundColor(), fw::Color::RGB(0, 0, 0));
    EXPECT_EQ(tip->TextColor(), fw::Color::RGB(0, 0, 0));
    tip->SetDisplayTime(30000);
    EXPECT_EQ(tip->DisplayTime(), 30000);
  }
  auto forControl = ToolTip2::ForControl(canvas.get());
  EXPECT_EQ(forControl->mWidth, 120);
  EXPECT_EQ(forControl->mHeight, 20);
  // The size was copied when the tip was made, so resizing the control leaves the tip's 120 as it
  // was.
  canvas->SetBounds(5, 5, 300, 40);
  EXPECT_EQ(forControl->mWidth, 120) << "the rectangle is not followed";
  EXPECT_NE(forControl->mParentHandle, 0);
  auto rect = ToolTip2::ForWindowRect(nullptr, 1, 2, 3, 4);
  EXPECT_EQ(rect->mWidth, 0) << "no window: nothing recorded";
  EXPECT_EQ(rect->mControlHandle, 0);
  EXPECT_THROW(ToolTip2::ForControl(nullptr), fw::NilObjectException);
  EXPECT_THROW(ToolTip2::ForWindow(nullptr), fw::NilObjectException);

  EXPECT_EQ(ToolTip2::MAKELONG(200, 0), 200);
  EXPECT_EQ(ToolTip2::MAKELONG(5, 2), 5 + 2 * 65536);
  // A negative high part is multiplied as a signed number: -1 * 65536, with no wrap to an unsigned
  // value.
  EXPECT_EQ(ToolTip2::MAKELONG(0, -1), -65536);

  forControl->SetTitle(std::string(100, 'x'));
  EXPECT_EQ(forControl->Title().size(), 100u);
  // One hundred characters is the longest title accepted. The length is refused before anything is
  // stored, which is why the earlier title survives.
  EXPECT_THROW(forControl->SetTitle(std::string(101, 'y')), fw::UnsupportedFormatException);
  EXPECT_EQ(forControl->Title(), std::string(100, 'x')) << "the earlier title remains";

  auto kept = ToolTip2::ForWindow(win.get(), true);
  std::weak_ptr<ToolTip2> weak = kept;
  kept.reset();
  EXPECT_FALSE(weak.expired()) << "keepAlive holds the tip itself";
  // The tip holds itself through mSelf, so it would never be released unless that reference is
  // dropped here.
  weak.lock()->mSelf.reset();
}

TEST_F(ToolTipTest, ShowSizesTheWindowFromTheMeasuredText) {
  auto tip = ToolTip2::ForWindowRect(nullptr, 0, 0, 0, 0);
  tip->SetText("Hello");
  EXPECT_FALSE(Tip().Visible()) << "setting the text alone never shows the window";
  tip->Show();
  // The label is the widest line plus 10, with 8 pixels of window on either side. Its height is
  // the line height plus 5 for each line and 4 more, with 6 above and below. A text 40 wide and 15
  // high gives a label of 50 by 24 in a window of 66 by 36.
  const int64_t maxLineW = int64_t(Width("Hello")) + 10, effLineH = LineH() + 5;
  const int64_t w = std::max<int64_t>(30, maxLineW + 16), h = effLineH + 4 + 12;
  // The window takes its size when the display has answered, later on a loaded machine.
  auto sized = [&](int64_t width, int64_t height) {
    return fw::RunLoopUntil([&] { return Tip().Width() == width && Tip().Height() == height; }, 10000);
  };
  // The result of the wait is not used; if the size never comes, the checks below fail and show
  // the actual numbers.
  sized(w, h);
  ASSERT_TRUE(Tip().Visible());
  EXPECT_EQ(Tip().lbl().Left(), 8);
  EXPECT_EQ(Tip().lbl().Top(), 6);
  EXPECT_EQ(Tip().lbl().Width(), w - 16);
  EXPECT_EQ(Tip().lbl().Height(), h - 12);
  EXPECT_EQ(Tip().Width(), w);
  EXPECT_EQ(Tip().Height(), h);
  EXPECT_EQ(Tip().Left(), 214);
  EXPECT_EQ(Tip().Top(), 168);
  EXPECT_EQ(RingLines("[TT-LX] show pos=(214,168)").size(), 1u);
  ASSERT_EQ(RingLines("[MacTooltip] textLen=5 normLen=5 splitLines=1").size(), 1u);

  std::string thirty;
  for (int i = 0; i < 30; ++i) thirty += (i ? "\n" : "") + std::string("line ") + std::to_string(i);
  tip->SetText(thirty);  // visible: re-shown with this text
  fw::RunLoopUntil([&] { return Tip().Height() == 400; }, 10000);
  EXPECT_EQ(Tip().Height(), 400) << "capped at the window's maximum";
  EXPECT_EQ(Tip().lbl().Height(), 388);
  // Setting a text while the tip is visible lays it out again without logging another show, so the
  // count stays at one.
  EXPECT_EQ(RingLines("[TT-LX] show").size(), 1u) << "the show line only when it was hidden";

  std::string word(200, 'W');
  // The label can be at most 800 - 16 = 784 wide, so this makes sure the word really cannot fit on
  // a line.
  ASSERT_GT(Width(word), 784);
  tip->SetText(word + " tail");
  fw::RunLoopUntil([&] { return Tip().Width() == 800; }, 10000);
  EXPECT_EQ(Tip().Width(), 800);
  EXPECT_EQ(Tip().lbl().Width(), 784);
  EXPECT_EQ(Tip().lbl().Text(), word + "\ntail") << "the long word stands alone, unbroken";

  tip->SetText("a\r\nb\rc");
  // CR LF and a lone CR each become one line feed, so six characters shrink to five in three
  // lines.
  EXPECT_EQ(Tip().lbl().Text(), "a\nb\nc");
  EXPECT_EQ(RingLines("textLen=6 normLen=5 splitLines=3").size(), 1u);
}

TEST_F(ToolTipTest, HugeTextsAreCutBeforeTheyAreMeasured) {
  auto tip = ToolTip2::ForWindowRect(nullptr, 0, 0, 0, 0);
  std::string many;
  // One hundred line ends go in, and the text is cut to 60 lines, which have 59 line feeds between
  // them.
  for (int i = 0; i < 100; ++i) many += "l\r\n";
  tip->SetText(many);
  tip->Show();
  const std::string shown = Tip().lbl().Text();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 59) << "60 lines";
  std::string wide;
  for (int i = 0; i < 3000; ++i) wide += "\xC3\xA9 ";  // 6,000 characters, half of them two bytes
  tip->SetText(wide);
  const std::string cut = Tip().lbl().Text();
  EXPECT_LE(fw::String::Len(cut), 4000);
  // The limit counts characters. Each pair here is three bytes, so a cut at 4,000 bytes would
  // leave only about 2,667 characters and fail this check.
  EXPECT_GE(fw::String::Len(cut), 3990) << "wrapping only turns spaces into line feeds";
  EXPECT_NE(cut.back(), '\xC3') << "never cut inside a character";
}

TEST_F(ToolTipTest, TipsArePlacedInsideTheUsableArea) {
  const fw::Screen screen {0, 0, 1920, 1080, 0, 0, 1920, 1080};
  // A tip normally goes 14 right of and 18 below the pointer. Too far right, it is held 4 pixels
  // inside the edge: 1920 - 56 - 4 = 1860. Too low, it moves above the pointer: 1060 - 34 - 4 =
  // 1022. Beyond the top left it stops at 4,4.
  const struct {
    int64_t px, py, w, h, x, y;
  } cases[] = {
      {500, 300, 56, 34, 514, 318},
      {1900, 1060, 56, 34, 1860, 1022},
      {1900, 300, 56, 34, 1860, 318},
      {500, 1060, 56, 34, 514, 1022},
      {-100, -100, 56, 34, 4, 4},
  };
  for (const auto& c : cases) {
    int64_t x, y;
    PlaceTip(c.px, c.py, c.py, c.w, c.h, &screen, x, y);
    EXPECT_EQ(x, c.x) << c.px << "," << c.py;
    EXPECT_EQ(y, c.y) << c.px << "," << c.py;
  }
  int64_t x, y;
  // Without a screen nothing is clamped: -100 + 14 = -86.
  PlaceTip(-100, -100, -100, 56, 34, nullptr, x, y);
  EXPECT_EQ(x, -86) << "no screen: beside the pointer as it is";
}

TEST_F(ToolTipTest, HidingIsDeferredAndAShowOfTheSameTextCancelsIt) {
  auto tip = ToolTip2::ForWindowRect(nullptr, 0, 0, 0, 0);
  tip->SetText("Hello");
  tip->Show();
  ASSERT_TRUE(Tip().Visible());
  tip->Hide();
  clock.Advance(2000);
  Tip().RequestDeferredHide();  // a second request starts the delay again
  // Four seconds have now passed since the first request but two since the second, so the tip is
  // still up.
  clock.Advance(2000);
  EXPECT_TRUE(Tip().Visible());
  clock.Advance(1000);
  EXPECT_FALSE(Tip().Visible()) << "3000 ms after the second request";

  tip->Show();
  const int64_t left = Tip().Left();
  tip->SetText("");
  EXPECT_TRUE(Tip().Visible()) << "an empty text asks for the deferred hide";
  clock.Advance(1000);
  tip->SetText("Hello");  // visible: shows it again, the same text cancels the hide
  // Moving the pointer first means that placing the tip again would show up as a different Left.
  mouseX = 600;
  tip->Show();
  EXPECT_EQ(Tip().Left(), left) << "the same text is neither laid out nor moved";
  // Longer than the 3000 ms delay, so a hide that was still pending would have come due.
  clock.Advance(5000);
  EXPECT_TRUE(Tip().Visible());

  tip->HideNow();
  EXPECT_FALSE(Tip().Visible());
  // The window is hidden now, and a new text shows itself only in a visible one.
  tip->SetText("other");
  EXPECT_FALSE(Tip().Visible());
}

TEST_F(ToolTipTest, ThePointerTestGrowsTheWindowByTwoPixels) {
  auto tip = ToolTip2::ForWindowRect(nullptr, 0, 0, 0, 0);
  tip->SetText(std::string(10, 'x'));
  tip->Show();
  // A known place and size fix the edges: the grown area runs from 100 - 2 = 98 to 100 + 150 + 2 =
  // 252, with both ends inside.
  Tip().Move(100, 300);
  Tip().Resize(150, 40);
  fw::RunLoopUntil([&] { return Tip().Left() == 100 && Tip().Width() == 150; }, 10000);
  ASSERT_EQ(Tip().Left(), 100);
  ASSERT_EQ(Tip().Width(), 150);
  const struct {
    int64_t x;
    bool inside;
  } cases[] = {{98, true}, {252, true}, {97, false}, {253, false}};
  for (const auto& c : cases) {
    mouseX = c.x;
    // Well within the window's height, so x alone decides.
    mouseY = 310;
    EXPECT_EQ(tip->PointerIsOver(), c.inside) << c.x;
  }
  mouseX = 150;
  Tip().HideNow();
  EXPECT_FALSE(tip->PointerIsOver()) << "a hidden window never has the pointer";
}

TEST_F(ToolTipTest, CanvasModeGoesToTheCurrentRoomOnly) {
  auto tip = ToolTip2::ForWindowRect(nullptr, 0, 0, 0, 0);
  tip->DrawOnRoomCanvas = true;
  tip->SetText("spot\r\ninfo");
  tip->Show();
  tip->Hide();
  tip->HideNow();
  tip->SetText("");
  // Exists is asked first because canvas mode should not need the shared window, and Tip() would
  // ask for its instance.
  EXPECT_FALSE(MacTooltipWin::Exists() && Tip().Visible()) << "no room: nothing at all";

  RecordingRoom room;
  ToolTipHooks::CurrentRoom = [&] { return &room; };
  tip->SetText("spot\r\ninfo");
  EXPECT_TRUE(room.calls.empty()) << "a text alone waits for Show";
  tip->Show();
  tip->SetText("");
  tip->Hide();
  // The text arrives with its CR LF turned into a line feed. The clock has not moved, so both
  // hides reached the room at once and not after the window's delay.
  EXPECT_EQ(room.calls, (std::vector<std::string> {"show:spot\ninfo", "hide", "hide"}));
  EXPECT_FALSE(MacTooltipWin::Exists() && Tip().Visible());
}

TEST_F(ToolTipTest, TheInstalledHooksKnowTheTipWindowAndClearTips) {
  InstallCustomControls();
  auto other = NewWindow();
  EXPECT_TRUE(Globals::IsTooltipWindow(Tip()));
  EXPECT_FALSE(Globals::IsTooltipWindow(*other));
  auto tip = ToolTip2::ForWindowRect(nullptr, 0, 0, 0, 0);
  tip->SetTitle("Spot 3");
  tip->SetText("details");
  tip->Show();
  // CloseHelpTag clears the tip held here, so it has to be set before the call.
  Globals::AuthorSpotTip = tip;
  Globals::CloseHelpTag();
  EXPECT_EQ(tip->Title(), "");
  EXPECT_EQ(tip->Text(), "");
  EXPECT_TRUE(Tip().Visible()) << "an emptied text hides after the delay";
  clock.Advance(3000);
  EXPECT_FALSE(Tip().Visible());
  Globals::AuthorSpotTip.reset();
  // These hooks belong to the whole program and would otherwise stay installed for later tests.
  Globals::IsTooltipWindow = nullptr;
  Globals::ClearToolTip = nullptr;
}

// A window that hides, closes or is minimised by its code takes the shared tip with it when
// the tip shows the text of one of its own tips; the tip of a window that stays is left
// showing.
TEST_F(ToolTipTest, AWindowThatGoesTakesItsTipWithItAndLeavesAnothersTip) {
  InstallCustomControls();
  enum class Goes { Hidden, Closed, Minimised };
  const struct {
    Goes goes;
    bool tipOfTheOneGoing;
  } cases[] = {{Goes::Hidden, true},  {Goes::Closed, true},  {Goes::Minimised, true},
               {Goes::Hidden, false}, {Goes::Closed, false}, {Goes::Minimised, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.goes == Goes::Closed ? "closed" : c.goes == Goes::Hidden ? "hidden" : "minimised") +
                 (c.tipOfTheOneGoing ? ", its tip" : ", another's tip"));
    auto going = NewWindow(), staying = NewWindow();
    auto goingTip = ToolTip2::ForWindow(going.get()), stayingTip = ToolTip2::ForWindow(staying.get());
    goingTip->SetText("the going window's");
    // Both tips have a text, but the shared window shows just the one that was shown, and that
    // text decides whose tip it is.
    stayingTip->SetText("the staying window's");
    (c.tipOfTheOneGoing ? goingTip : stayingTip)->Show();
    ASSERT_TRUE(Tip().Visible());
    if (c.goes == Goes::Closed) going->Close();
    else if (c.goes == Goes::Hidden) going->Hide();
    else going->Minimize();
    EXPECT_EQ(Tip().Visible(), !c.tipOfTheOneGoing);
    // A deferred hide takes 3000 ms, so waiting 5000 reveals one that was wrongly requested for
    // the staying window's tip.
    clock.Advance(5000);
    EXPECT_EQ(Tip().Visible(), !c.tipOfTheOneGoing) << "nothing asked the other's tip to go";
    // The next case has to start with the shared window hidden, whichever way this one ended.
    Tip().HideNow();
    going->Close();
    staying->Close();
  }
  fw::Window::OnAnyHidden = nullptr;
  Globals::IsTooltipWindow = nullptr;
  Globals::ClearToolTip = nullptr;
}

// XTest, loaded at run time so the test needs nothing at link time.
struct XTest {
  // The display stays null when either library or the connection is missing, and the test then
  // skips itself. Click needs a display, and the destructor looks up XCloseDisplay only when there
  // is one to close.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  void* display = nullptr;
  XTest() {
    if (!x11 || !xtst) return;
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    display = open ? open(nullptr) : nullptr;
  }
  ~XTest() {
    if (display) reinterpret_cast<int (*)(void*)>(dlsym(x11, "XCloseDisplay"))(display);
  }
  void Click(int x, int y) {
    auto motion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(xtst, "XTestFakeMotionEvent"));
    auto button = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst, "XTestFakeButtonEvent"));
    auto flush = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XFlush"));
    // A screen of -1 means the one the pointer is on, and the final 0 is the delay. The motion is
    // flushed and events run before the press, so the pointer has arrived by then.
    motion(display, -1, x, y, 0);
    flush(display);
    fw::DoEvents(50);
    // Button 1 goes down and then up, making one complete click.
    button(display, 1, 1, 0);
    button(display, 1, 0, 0);
    flush(display);
  }
};

TEST_F(ToolTipTest, AClickOnTheTipReachesTheWindowBeneath) {
  kc_test::DisplayPointerLock pointerLock;  // no other test program moves the pointer meanwhile
  XTest x;
  if (!x.display) GTEST_SKIP() << "no XTest on this display";
  // Away from where other programs' windows open on a shared display.
  auto win = NewWindow(300, 200);
  win->Move(900, 700);
  fw::RunLoopUntil([&] { return win->Left() == 900 && win->Top() == 700; }, 10000);  // the move is asynchronous
  auto canvas = std::make_shared<fw::Canvas>();
  canvas->SetBounds(0, 0, 300, 200);
  int presses = 0;
  canvas->OnMouseDown = [&](fw::Canvas&, int64_t, int64_t) {
    ++presses;
    return true;
  };
  win->AddControl(canvas, "beneath");
  fw::DoEvents(100);
  int activations = 0;
  Tip().OnActivate = [&](fw::Window&) { ++activations; };
  // The simulated pointer decides where the tip opens, here over the window, while Click moves the
  // display's real pointer.
  mouseX = win->Left() + 50;
  mouseY = win->Top() + 50;
  auto tip = ToolTip2::ForWindow(win.get());
  tip->SetText("Click through me");
  tip->Show();
  // The window manager's report of the move comes later than the move, and a size the tip had
  // before may still arrive first: wait for the size Show gave the label, too.
  ASSERT_TRUE(fw::RunLoopUntil([&] {
    return Tip().Left() == mouseX + 14 && Tip().Top() == mouseY + 18 && Tip().Width() == Tip().lbl().Width() + 16 &&
           Tip().Height() == Tip().lbl().Height() + 12;
  }, 10000)) << "the tip takes its place and size";
  ASSERT_TRUE(Tip().Visible());
  const int cx = int(Tip().Left() + Tip().Width() / 2), cy = int(Tip().Top() + Tip().Height() / 2);
  ASSERT_GE(cx, win->Left());
  // Another window may pass over the spot for a moment when tests share the display.
  for (int attempt = 0; attempt < 3 && presses == 0; ++attempt) {
    x.Click(cx, cy);
    fw::RunLoopUntil([&] { return presses > 0; }, 5000);
  }
  EXPECT_EQ(presses, 1) << "the press fell through the tip";
  EXPECT_EQ(activations, 0) << "the tip never takes the focus";
  // The tip window is shared by all tests and this handler refers to a local counter, so it must
  // be taken off before the test returns.
  Tip().OnActivate = nullptr;
}

}  // namespace
