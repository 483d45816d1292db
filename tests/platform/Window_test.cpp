#include "platform/gui/Window.h"

#include "platform/gui/Controls.h"
#include "platform/gui/FixedLayout.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Screen.h"
#include "tests/platform/GuiTestSupport.h"
#include "tests/support/XFrameHints.h"
#include "tests/support/WindowManagerRun.h"
#include "tests/support/XObserver.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, ControlsSitAtTheirRectanglesAndFollowAnchors) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 400, 300);
  using fw::LockLeftEdge, fw::LockTopEdge, fw::LockRightEdge, fw::LockBottomEdge;
  struct Case {
    const char* kind;
    int64_t l, t, wd, ht;
    unsigned locks;
    // expected after the window grows by 100 x 50
    int64_t l2, t2, w2, h2;
  } cases[] = {
      {"PushButton", 10, 10, 30, 12, LockLeftEdge | LockTopEdge, 10, 10, 30, 12},  // smaller than GTK would like
      {"TextField", 50, 20, 100, 24, LockLeftEdge | LockTopEdge | LockRightEdge, 50, 20, 200, 24},
      {"Canvas", 300, 200, 80, 80, LockRightEdge | LockBottomEdge, 400, 250, 80, 80},
      {"ListBox", 10, 60, 200, 100, LockLeftEdge | LockTopEdge | LockRightEdge | LockBottomEdge, 10, 60, 300, 150},
      {"Label", 220, 280, 60, 10, LockLeftEdge | LockBottomEdge, 220, 330, 60, 10},
  };
  std::vector<fw::ControlSpec> rows;
  int n = 0;
  for (auto& c : cases) {
    fw::ControlSpec s;
    s.name = "c" + std::to_string(n++);
    s.kind = c.kind;
    s.left = c.l, s.top = c.t, s.width = c.wd, s.height = c.ht, s.locks = c.locks;
    rows.push_back(s);
  }
  fw::LayoutTable::Apply(*w, rows);
  kc_test::ShowAndSettle(*w);
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto c = w->ControlByName("C" + std::to_string(i));  // letter case does not matter
    ASSERT_TRUE(c);
    auto a = kc_test::PlacedAt(*c);
    EXPECT_EQ(a.x, cases[i].l) << cases[i].kind;
    EXPECT_EQ(a.y, cases[i].t) << cases[i].kind;
    EXPECT_EQ(a.width, cases[i].wd) << cases[i].kind;
    EXPECT_EQ(a.height, cases[i].ht) << cases[i].kind;
  }
  bool resized = false;
  w->OnResized = [&](fw::Window&) { resized = true; };
  w->Resize(500, 350);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Width() == 500 && w->Height() == 350 && resized; }, 10000));
  fw::DoEvents(50);
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto c = w->ControlByName("c" + std::to_string(i));
    auto a = kc_test::PlacedAt(*c);
    EXPECT_EQ(c->Left(), cases[i].l2) << cases[i].kind;
    EXPECT_EQ(a.x, cases[i].l2) << cases[i].kind;
    EXPECT_EQ(a.y, cases[i].t2) << cases[i].kind;
    EXPECT_EQ(a.width, cases[i].w2) << cases[i].kind;
    EXPECT_EQ(a.height, cases[i].h2) << cases[i].kind;
  }
  w->Close();

  // Grown the same before it is first shown, a window lays its controls out alike, once.
  auto early = std::make_shared<fw::Window>(fw::Window::Kind::Document, 400, 300);
  fw::LayoutTable::Apply(*early, rows);
  early->Resize(500, 350);
  kc_test::ShowAndSettle(*early);
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto c = early->ControlByName("c" + std::to_string(i));
    auto a = kc_test::PlacedAt(*c);
    EXPECT_EQ(c->Left(), cases[i].l2) << "unshown " << cases[i].kind;
    EXPECT_EQ(a.x, cases[i].l2) << "unshown " << cases[i].kind;
    EXPECT_EQ(a.y, cases[i].t2) << "unshown " << cases[i].kind;
    EXPECT_EQ(a.width, cases[i].w2) << "unshown " << cases[i].kind;
    EXPECT_EQ(a.height, cases[i].h2) << "unshown " << cases[i].kind;
  }
  early->Close();
}

TEST_F(GuiTest, ControlArraysAreFoundByIndexAndClonedFromTheFirstMember) {
  auto w = std::make_shared<fw::Window>();
  int actions = 0;
  fw::ControlSpec s;
  s.name = "pick";
  s.kind = "PushButton";
  s.index = 0;
  s.left = 5, s.top = 5, s.width = 60, s.height = 20;
  s.settings = {{"Caption", "One"}};
  s.hook = [&](fw::Control& c) { static_cast<fw::PushButton&>(c).OnAction = [&](fw::PushButton&) { ++actions; }; };
  fw::LayoutTable::Apply(*w, {s});
  auto second = w->CloneControl("pick", 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(w->ControlByName("pick", 1), second);
  EXPECT_EQ(second->Index(), 1);
  EXPECT_EQ(second->Left(), 5);
  EXPECT_EQ(w->ControlByName("pick", 2), nullptr);
  auto b = w->ControlAs<fw::PushButton>("pick", 1);
  EXPECT_EQ(b->Caption(), "One");
  b->Push();
  EXPECT_EQ(actions, 1);  // the clone has member 0's handlers
  EXPECT_THROW(w->ControlAs<fw::Canvas>("pick", 0), fw::TypeMismatchException);
  EXPECT_EQ(w->ControlAs<fw::Canvas>("nothing"), nullptr);
  EXPECT_THROW(w->CloneControl("pick", 1), fw::InvalidArgumentException);
}

TEST_F(GuiTest, ClosingAsksCancelCloseThenRaisesClose) {
  auto w = std::make_shared<fw::Window>();
  std::vector<std::string> log;
  bool refuse = true;
  w->OnCancelClose = [&](fw::Window&, bool quitting) {
    log.push_back(quitting ? "cancel-quit" : "cancel");
    return refuse;
  };
  w->OnClose = [&](fw::Window&) { log.push_back("close"); };
  w->OnOpen = [&](fw::Window&) { log.push_back("open"); };
  const int64_t before = fw::App().WindowCount();
  kc_test::ShowAndSettle(*w);
  EXPECT_EQ(fw::App().WindowAt(0), w);
  EXPECT_EQ(fw::App().WindowCount(), before + 1);
  EXPECT_FALSE(w->Close());
  refuse = false;
  EXPECT_TRUE(w->Close());
  EXPECT_EQ(log, (std::vector<std::string> {"open", "cancel", "cancel", "close"}));
  EXPECT_EQ(fw::App().WindowCount(), before);
}

// Keys no control takes compose in the window that hands them on: a dead key and a letter
// come as the composed letter. A sequence begun on one control does not end on another. A
// dead key then Esc composes nothing: Esc comes as itself, for the window's cancel button; a
// dead key then a key a control takes before the window ends the window's sequence too.
TEST_F(GuiTest, KeysNoControlTookComposeInTheWindow) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 100);
  auto one = std::make_shared<fw::PushButton>(), two = std::make_shared<fw::PushButton>();
  one->SetBounds(10, 10, 80, 30);
  two->SetBounds(100, 10, 80, 30);
  w->AddControl(one, "one");
  w->AddControl(two, "two");
  auto slider = std::make_shared<fw::Slider>();
  slider->SetBounds(10, 50, 170, 30);
  slider->SetMinimum(0);
  slider->SetMaximum(10);
  slider->SetValue(5);
  w->AddControl(slider, "slider");
  std::vector<std::string> keys;
  w->OnKeyDown = [&](fw::Window&, const std::string& k) {
    keys.push_back(k);
    return true;
  };
  kc_test::ShowAndSettle(*w);
  one->SetFocus();
  const auto type = [&](guint key) {
    kc_test::SendKey(*w, key, true);
    kc_test::SendKey(*w, key, false);
  };
  type(GDK_KEY_dead_circumflex);
  type(GDK_KEY_e);
  type(GDK_KEY_dead_circumflex);
  two->SetFocus();
  type(GDK_KEY_e);
  type(GDK_KEY_dead_acute);
  type(GDK_KEY_Escape);
  // An arrow, which the focused slider takes before the window, ends the sequence as well.
  slider->SetFocus();
  type(GDK_KEY_dead_acute);
  type(GDK_KEY_Right);
  type(GDK_KEY_e);
  EXPECT_EQ(slider->Value(), 6);
  EXPECT_EQ(keys, (std::vector<std::string> {"\u00EA", "e", "\x1B", "e"}));
  w->Close();
}

// The focus a window is given as it shows comes later than a hide in the same turn of the
// loop: the hidden window is not activated by it. A second window given the focus after it
// tells when the display's focus events have all come in.
TEST_F(GuiTest, AWindowHiddenBeforeItsFocusCameIsNotActivatedByIt) {
  auto hidden = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 100);
  auto later = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 100);
  int activations = 0;
  bool laterActive = false;
  hidden->OnActivate = [&](fw::Window&) { ++activations; };
  later->OnActivate = [&](fw::Window&) { laterActive = true; };
  hidden->Show();
  hidden->Hide();
  later->Show();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return laterActive; }, 10000)) << "the second window never got the focus";
  EXPECT_EQ(activations, 0);
  EXPECT_FALSE(hidden->Visible());
  hidden->Close();
  later->Close();
}

// A window hidden in the turn it was shown leaves the screen once the display has mapped
// it; shown again in that turn as well, it stays, and is never withdrawn meanwhile: a
// withdrawal made while a window manager is still taking the window in can take it off the
// screen after the show.
TEST_F(GuiTest, AWindowHiddenInTheTurnItShowedLeavesTheScreenUnlessShownAgain) {
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok() && x.WatchWithdrawals()) << "no X display";
  for (const bool showAgain : {false, true}) {
    auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 100);
    auto* own = static_cast<GtkWidget*>(w->Handle());
    w->Show();
    w->Hide();
    EXPECT_FALSE(w->Visible()) << showAgain;
    EXPECT_FALSE(w->OnScreen()) << showAgain;
    if (showAgain) w->Show();
    const auto id = GDK_WINDOW_XID(gtk_widget_get_window(own));
    if (showAgain) {
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return x.IsMapped(id) && w->OnScreen(); }, 10000));
      EXPECT_TRUE(w->Visible());
      EXPECT_EQ(x.WithdrawalsOf(id), 0);
    } else {
      EXPECT_TRUE(kc_test::RunLoopUntil([&] { return !gtk_widget_get_mapped(own) && !x.IsMapped(id); }, 10000))
          << "the hidden window stays on the screen";
      EXPECT_FALSE(w->Visible());
    }
    w->Close();
  }
}

// Hidden in the turn it showed, then minimised: minimised at once, and still once it has
// left the screen (without a window manager a request to minimise a window that is still
// mapped would be lost); shown again before then, it stays on the screen as it was.
TEST_F(GuiTest, AWindowMinimisedWhileItsHideWaitsIsMinimised) {
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  for (const bool showAgain : {false, true}) {
    SCOPED_TRACE(showAgain);
    auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 100);
    auto* own = static_cast<GtkWidget*>(w->Handle());
    w->Show();
    w->Hide();
    w->Minimize();
    EXPECT_TRUE(w->IsMinimized());
    if (showAgain) w->Show();
    const auto id = GDK_WINDOW_XID(gtk_widget_get_window(own));
    if (showAgain) {
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return x.IsMapped(id) && w->OnScreen(); }, 20000));
      EXPECT_FALSE(w->IsMinimized());
    } else {
      EXPECT_TRUE(kc_test::RunLoopUntil([&] { return !x.IsMapped(id); }, 20000)) << "the window stays on the screen";
      EXPECT_TRUE(w->IsMinimized());
      EXPECT_TRUE(gdk_window_get_state(gtk_widget_get_window(own)) & GDK_WINDOW_STATE_ICONIFIED);
    }
    w->Close();
  }
}

// Another client destroys a window the program goes on using until it has read of the
// destruction: the requests made meanwhile fail, one while the toolkit waits for an answer
// to a later one. The program goes on (the toolkit would end it), and the window closes.
TEST_F(GuiTest, AWindowDestroyedFromOutsideWhileInUseClosesAndTheProgramGoesOn) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
  bool closed = false;
  w->OnClose = [&](fw::Window&) { closed = true; };
  kc_test::ShowAndSettle(*w);
  GdkWindow* own = gtk_widget_get_window(static_cast<GtkWidget*>(w->Handle()));
  {
    // The observer ignores every display failure in this process while it lives: it goes
    // before the program's requests, whose failures the toolkit's own handler then sees.
    kc_test::XObserver x;
    ASSERT_TRUE(x.Ok()) << "no X display";
    ASSERT_TRUE(x.Destroy(GDK_WINDOW_XID(own)));
  }
  // A paint through a pixmap made for it, answered before the destruction is read: the
  // pixmap is not made, and its picture, the fill and the freeing fail in turn.
  cairo_surface_t* buffer = gdk_window_create_similar_surface(own, CAIRO_CONTENT_COLOR_ALPHA, 40, 40);
  cairo_t* cr = cairo_create(buffer);
  cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(buffer);
  gdk_display_sync(gdk_window_get_display(own));
  w->SetTitle("gone");
  w->Resize(420, 260);
  (void)w->Left();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return closed; }, 10000)) << "the destroyed window never closed";
  EXPECT_TRUE(w->IsClosed());
  EXPECT_FALSE(w->Visible());
  // The loop still runs the program's windows.
  auto next = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 100);
  kc_test::ShowAndSettle(*next);
  EXPECT_TRUE(next->OnScreen());
  next->Close();
}

TEST_F(GuiTest, ShowModalReturnsWhenTheWindowHidesWhileTimersRun) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::MovableModal, 200, 100);
  int ticks = 0;
  fw::Timer t;
  t.SetPeriod(10);
  t.Action = [&](fw::Timer&) {
    if (++ticks == 5) w->Hide();
  };
  t.SetRunMode(fw::Timer::Mode::Multiple);
  w->ShowModal();
  EXPECT_GE(ticks, 5);
  EXPECT_FALSE(w->Visible());
}

TEST_F(GuiTest, TypeHintsReachTheDisplayBeforeAndAfterTheWindowIsShown) {
  using H = fw::Window::TypeHint;
  EXPECT_EQ(fw::Window(fw::Window::Kind::Document).WindowTypeHint(), H::Normal);
  EXPECT_EQ(fw::Window(fw::Window::Kind::Floating).WindowTypeHint(), H::Utility);
  EXPECT_EQ(fw::Window(fw::Window::Kind::Sheet).WindowTypeHint(), H::Dialog);
  struct Case {
    H hint;
    GdkWindowTypeHint onDisplay;
  } cases[] = {{H::Utility, GDK_WINDOW_TYPE_HINT_UTILITY},
               {H::Normal, GDK_WINDOW_TYPE_HINT_NORMAL},
               {H::Tooltip, GDK_WINDOW_TYPE_HINT_TOOLTIP},
               {H::Dialog, GDK_WINDOW_TYPE_HINT_DIALOG}};
  auto shown = std::make_shared<fw::Window>(fw::Window::Kind::Floating, 120, 80);
  kc_test::ShowAndSettle(*shown);
  GdkWindow* onDisplay = gtk_widget_get_window(static_cast<GtkWidget*>(shown->Handle()));
  for (const Case& c : cases) {
    fw::Window before(fw::Window::Kind::Document, 120, 80);
    before.SetTypeHint(c.hint);
    EXPECT_EQ(before.WindowTypeHint(), c.hint);
    shown->SetTypeHint(c.hint);
    EXPECT_EQ(shown->WindowTypeHint(), c.hint);
    // Read from the X window's property, not from what the toolkit remembers.
    EXPECT_EQ(gdk_window_get_type_hint(onDisplay), c.onDisplay) << int(c.hint);
  }
  shown->Close();
}

// The boxes each window states reach its frame request, as a window manager reads it,
// whether stated before the window shows or after; each kind starts with its own.
TEST_F(GuiTest, TheTitleBarBoxesAWindowStatesReachItsFrame) {
  using K = fw::Window::Kind;
  struct Case {
    const char* what;
    K kind;
    bool resizable;
    std::optional<std::array<bool, 3>> boxes;  // close, minimise, maximise; none: the kind's own
    bool close, minimise, maximise;
  } cases[] = {
      {"a document window", K::Document, true, std::nullopt, true, true, true},
      {"a floating window", K::Floating, false, std::nullopt, true, true, true},
      {"a movable modal window", K::MovableModal, false, std::nullopt, true, false, false},
      {"close and minimise", K::Floating, true, std::array<bool, 3> {true, true, false}, true, true, false},
      {"close only", K::Document, false, std::array<bool, 3> {true, false, false}, true, false, false},
      {"a modal window with minimise", K::MovableModal, false, std::array<bool, 3> {true, true, false}, true, true, false},
      {"minimise only", K::MovableModal, false, std::array<bool, 3> {false, true, false}, false, true, false},
      {"none", K::Document, false, std::array<bool, 3> {false, false, false}, false, false, false},
  };
  for (bool afterShow : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (afterShow ? ", stated after the window shows" : ""));
      auto w = std::make_shared<fw::Window>(c.kind, 160, 90);
      w->SetResizeable(c.resizable);
      if (!afterShow && c.boxes) w->SetTitleBarBoxes((*c.boxes)[0], (*c.boxes)[1], (*c.boxes)[2]);
      w->Show();
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen(); }, 10000));
      if (afterShow && c.boxes) w->SetTitleBarBoxes((*c.boxes)[0], (*c.boxes)[1], (*c.boxes)[2]);
      EXPECT_EQ(w->HasCloseBox(), c.close);
      EXPECT_EQ(w->HasMinimiseBox(), c.minimise);
      EXPECT_EQ(w->HasMaximiseBox(), c.maximise);
      const auto xid = GDK_WINDOW_XID(gtk_widget_get_window(static_cast<GtkWidget*>(w->Handle())));
      std::optional<kc_test::FrameRequest> frame;
      kc_test::RunLoopUntil([&] {
        return (frame = kc_test::FrameRequestOf(xid)) && frame->close == c.close && frame->minimise == c.minimise &&
               frame->maximise == c.maximise;
      }, 5000);
      ASSERT_TRUE(frame);
      EXPECT_TRUE(frame->titleBar);
      EXPECT_EQ(frame->close, c.close);
      EXPECT_EQ(frame->minimise, c.minimise);
      EXPECT_EQ(frame->maximise, c.maximise);
      EXPECT_EQ(frame->resize, c.resizable);
      w->Close();
    }
}

// The owner read back from the toolkit's transient parent: one of the application's open
// windows, or none for no parent and for a parent that is not an open window of ours.
TEST_F(GuiTest, TheOwnerIsTheOpenWindowItStaysAbove) {
  auto owner = std::make_shared<fw::Window>(fw::Window::Kind::Document, 120, 80);
  auto other = std::make_shared<fw::Window>(fw::Window::Kind::Document, 120, 80);
  auto held = std::make_shared<fw::Window>(fw::Window::Kind::Floating, 60, 40);
  for (auto w : {owner, other, held}) kc_test::ShowAndSettle(*w);
  EXPECT_EQ(held->Owner(), nullptr);
  held->SetOwner(owner.get());
  EXPECT_EQ(held->Owner(), owner.get());
  held->SetOwner(other.get());
  EXPECT_EQ(held->Owner(), other.get());
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(held->Handle())), GTK_WINDOW(other->Handle()));
  fw::Window unshown(fw::Window::Kind::Document, 50, 50);
  held->SetOwner(&unshown);
  EXPECT_EQ(held->Owner(), nullptr) << "not an open window of the application";
  held->SetOwner(nullptr);
  EXPECT_EQ(held->Owner(), nullptr);
  for (auto w : {held, other, owner}) w->Close();
}

// A window opens wholly on the screen's work area, wherever the program put it; one that
// nothing placed opens over the window it belongs to, not in the corner, whether or not a
// window manager runs (none does on the test display).
TEST_F(GuiTest, AWindowOpensWhollyOnTheScreenAndAnUnplacedOneOverItsOwner) {
  GdkRectangle area {};
  gdk_monitor_get_workarea(gdk_display_get_primary_monitor(gdk_display_get_default()), &area);
  auto owner = std::make_shared<fw::Window>(fw::Window::Kind::Document, 400, 300);
  // Shown where the program put them (the fixture's own show moves windows apart).
  auto show = [](fw::Window& w) {
    w.Show();
    auto* gw = static_cast<GtkWidget*>(w.Handle());
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return gtk_widget_get_mapped(gw) && gtk_widget_get_window(gw); }, 10000));
  };
  owner->Move(area.x + 200, area.y + 150);
  show(*owner);
  struct Case {
    int64_t left, top;  // where the program put it; -1: nowhere
    const char* what;
  };
  const Case cases[] = {{area.x + area.width - 100, area.y + area.height - 50, "past the bottom right"},
                        {area.x - 500, area.y - 400, "past the top left"},
                        {area.x + 10, area.y + area.height - 299, "one row past the bottom"},
                        {-1, -1, "nowhere"}};
  for (const Case& c : cases) {
    auto w = std::make_shared<fw::Window>(fw::Window::Kind::Floating, 300, 300);
    w->SetOwner(owner.get());
    if (c.left != -1) w->Move(c.left, c.top);
    show(*w);
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(kc_test::RunLoopUntil([&] {
      gdk_window_get_origin(gtk_widget_get_window(static_cast<GtkWidget*>(w->Handle())), &x, &y);
      width = gdk_window_get_width(gtk_widget_get_window(static_cast<GtkWidget*>(w->Handle())));
      height = gdk_window_get_height(gtk_widget_get_window(static_cast<GtkWidget*>(w->Handle())));
      return x >= area.x && y >= area.y && x + width <= area.x + area.width && y + height <= area.y + area.height;
    }, 10000)) << c.what << ": at " << x << "," << y << " " << width << "x" << height;
    if (c.left == -1) {
      int ox = 0, oy = 0;
      gdk_window_get_origin(gtk_widget_get_window(static_cast<GtkWidget*>(owner->Handle())), &ox, &oy);
      const int ow = gdk_window_get_width(gtk_widget_get_window(static_cast<GtkWidget*>(owner->Handle())));
      EXPECT_EQ(x, ox + (ow - 300) / 2) << "over the middle of its owner";
      EXPECT_GE(y, oy) << "not in the corner";
    }
    w->Close();
  }
  owner->Close();
}

// Each placement on a desktop of two screens side by side, the window it belongs to on the
// second: one screen would hide every difference between them. A window its own code put
// on the first screen stays there.
TEST_F(GuiTest, EachPlacementOpensWhereItSaysOnTwoScreens) {
  using P = fw::Window::Placement;
  const fw::Screen first {0, 0, 560, 1024, 0, 0, 560, 1024}, second {560, 0, 720, 1000, 560, 20, 720, 980};
  fw::SetScreens({first, second});
  struct Back {
    ~Back() { fw::SetScreens({}); }
  } back;
  ASSERT_EQ((fw::ScreenCount)(), 2);  // bracketed: Xlib has a macro of the name
  ASSERT_NE(fw::ScreenAt(0).Left, fw::ScreenAt(1).Left) << "the two screens stand side by side";
  auto originOf = [](fw::Window& w, int& x, int& y) {
    GdkWindow* gw = gtk_widget_get_window(static_cast<GtkWidget*>(w.Handle()));
    if (!gw) return false;
    gdk_window_get_origin(gw, &x, &y);
    return true;
  };
  auto show = [](fw::Window& w) {
    w.Show();
    auto* gw = static_cast<GtkWidget*>(w.Handle());
    return kc_test::RunLoopUntil([&] { return gtk_widget_get_mapped(gw) && gtk_widget_get_window(gw); }, 10000);
  };
  auto parent = std::make_shared<fw::Window>(fw::Window::Kind::Document, 400, 300);
  parent->Move(600, 100);
  ASSERT_TRUE(show(*parent));
  int px = 0, py = 0;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return originOf(*parent, px, py) && px == 600 && py == 100; }, 10000));
  struct Case {
    P placement;
    bool owned;             // the parent is its owner
    int64_t left, top;      // where its own code put it; -1: nowhere
    int x, y;               // where it opens, 300 x 200
    const char* what;
  };
  const Case cases[] = {
      {P::OverParent, true, -1, -1, 650, 133, "over its parent, a third down"},
      {P::ParentScreen, true, -1, -1, 770, 410, "in the middle of its parent's screen"},
      {P::MainScreen, true, -1, -1, 130, 412, "in the middle of the main screen"},
      {P::OverOpener, true, -1, -1, 650, 150, "over its owner"},
      {P::OverOpener, false, -1, -1, 650, 150, "over the front window"},
      {P::OpenerScreen, true, -1, -1, 770, 410, "in the middle of its owner's screen"},
      {P::OpenerScreen, false, -1, -1, 770, 410, "in the middle of the front window's screen"},
      {P::OverParent, true, 130, 412, 130, 412, "placed by its code on the first screen"},
      {P::ParentScreen, true, 1000, 850, 980, 800, "placed past the second screen's corner"},
  };
  for (const Case& c : cases) {
    auto w = std::make_shared<fw::Window>(fw::Window::Kind::Floating, c.placement, 300, 200);
    if (c.owned) w->SetOwner(parent.get());
    if (c.left != -1) w->Move(c.left, c.top);
    ASSERT_TRUE(show(*w)) << c.what;
    int x = 0, y = 0;
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return originOf(*w, x, y) && x == c.x && y == c.y; }, 10000))
        << c.what << ": at " << x << "," << y << ", not " << c.x << "," << c.y;
    w->Close();
  }
  // With its parent hidden (minimised), it still opens on the screen that holds the parent.
  parent->Hide();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !gtk_widget_get_mapped(static_cast<GtkWidget*>(parent->Handle())); }, 10000));
  {
    auto w = std::make_shared<fw::Window>(fw::Window::Kind::Floating, P::ParentScreen, 300, 200);
    w->SetOwner(parent.get());
    ASSERT_TRUE(show(*w));
    int x = 0, y = 0;
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return originOf(*w, x, y) && x == 770 && y == 410; }, 10000))
        << "with its parent hidden: at " << x << "," << y;
    w->Close();
  }
  ASSERT_TRUE(show(*parent));
  // A window shown as soon as it is made and sized in the same turn stands in the middle at
  // its new size.
  auto late = std::make_shared<fw::Window>(fw::Window::Kind::Floating, P::ParentScreen, 300, 200);
  late->SetOwner(parent.get());
  late->Show();
  late->Resize(200, 100);
  int x = 0, y = 0;
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return originOf(*late, x, y) && x == 820 && y == 460; }, 10000))
      << "sized as it showed: at " << x << "," << y;
  late->Close();
  parent->Close();
}

// What a window manager does when it maximises or hides a window: it rewrites the
// window's state property. No window manager runs on the test display, so the test does.
void SetStateAsTheWindowManager(fw::Window& w, std::vector<const char*> states) {
  std::vector<GdkAtom> atoms;
  for (const char* s : states) atoms.push_back(gdk_atom_intern(s, FALSE));
  GdkWindow* win = gtk_widget_get_window(static_cast<GtkWidget*>(w.Handle()));
  gdk_property_change(win, gdk_atom_intern("_NET_WM_STATE", FALSE), gdk_atom_intern("ATOM", FALSE), 32,
                      GDK_PROP_MODE_REPLACE, reinterpret_cast<const guchar*>(atoms.data()), int(atoms.size()));
}

TEST_F(GuiTest, MaximisedAndMinimisedAreWhatTheWindowManagerReports) {
  const char *taller = "_NET_WM_STATE_MAXIMIZED_VERT", *wider = "_NET_WM_STATE_MAXIMIZED_HORZ",
             *hidden = "_NET_WM_STATE_HIDDEN";
  struct Case {
    const char* what;
    std::vector<const char*> states;
    bool maximized, minimized;
  } cases[] = {
      // Each case changes at least one answer, so that none passes before the change arrived.
      {"maximised", {taller, wider}, true, false},
      {"only taller", {taller}, false, false},
      {"hidden", {hidden}, false, true},
      {"hidden while maximised", {hidden, taller, wider}, true, true},
      {"restored", {}, false, false},
  };
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 120);
  EXPECT_FALSE(w->IsMaximized());
  EXPECT_FALSE(w->IsMinimized());
  kc_test::ShowAndSettle(*w);
  for (const Case& c : cases) {
    SetStateAsTheWindowManager(*w, c.states);
    bool settled = kc_test::RunLoopUntil(
        [&] { return w->IsMaximized() == c.maximized && w->IsMinimized() == c.minimized; }, 10000);
    EXPECT_TRUE(settled) << c.what << ": maximised " << w->IsMaximized() << ", minimised " << w->IsMinimized();
  }
  w->Close();
}

TEST_F(GuiTest, AWindowMaximisedBeforeItIsShownOpensMaximised) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 120);
  w->Maximize();
  kc_test::ShowAndSettle(*w);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->IsMaximized(); }, 10000));
  w->Close();
}

TEST_F(GuiTest, MaximumSizeIsTheContentsLimit) {
  auto bar = fw::MenuItem::Create("Bar");
  bar->Append(fw::MenuItem::Create("FileMenu", "File"));
  struct Case {
    const char* what;
    int64_t w, h;
    int64_t maxW, maxH;  // read back
    bool menuFirst;
  } cases[] = {
      {"both limits, menu bar after", 260, 150, 260, 150, false},
      {"both limits, menu bar before", 260, 150, 260, 150, true},
      {"height only", 0, 150, 0, 150, false},
      {"no limit", 0, 0, 0, 0, false},
      {"negative is none", -5, -1, 0, 0, false},
  };
  for (const Case& c : cases) {
    auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 120);
    if (c.menuFirst) w->SetMenuBar(bar);
    w->SetMaximumSize(c.w, c.h);
    if (!c.menuFirst) w->SetMenuBar(bar);
    EXPECT_EQ(w->MaximumWidth(), c.maxW) << c.what;
    EXPECT_EQ(w->MaximumHeight(), c.maxH) << c.what;
    kc_test::ShowAndSettle(*w);
    w->Resize(400, 300);
    const int64_t wantW = c.maxW ? c.maxW : 400, wantH = c.maxH ? c.maxH : 300;
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->Width() == wantW && w->Height() == wantH; }, 20000))
        << c.what << ": " << w->Width() << " x " << w->Height();
    EXPECT_EQ(w->MaximumWidth(), c.maxW) << c.what;
    EXPECT_EQ(w->MaximumHeight(), c.maxH) << c.what;
    w->Close();
  }
}

// A shown window reads back the size it asked for at once, and its anchored controls stand
// where that size puts them, as code that sizes a window and then lays itself out counts on;
// the resize events follow, and the display's answer keeps it. Within its limits; a
// maximised window keeps its size.
TEST_F(GuiTest, AShownWindowReadsTheSizeItAskedForAtOnce) {
  auto bar = fw::MenuItem::Create("Bar");
  bar->Append(fw::MenuItem::Create("FileMenu", "File"));
  struct Case {
    const char* what;
    bool menuBar, maximised;
    int64_t maxW, maxH;
    int64_t askW, askH;
    int64_t readW, readH;  // right after the ask, and once the display answered
  } cases[] = {
      {"larger", false, false, 0, 0, 500, 350, 500, 350},
      {"smaller", false, false, 0, 0, 300, 220, 300, 220},
      {"under a menu bar", true, false, 0, 0, 460, 330, 460, 330},
      {"past its limits", false, false, 450, 320, 500, 350, 450, 320},
      {"maximised", false, true, 0, 0, 500, 350, 400, 300},
  };
  using fw::LockLeftEdge, fw::LockTopEdge, fw::LockRightEdge, fw::LockBottomEdge;
  for (const Case& c : cases) {
    auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 400, 300);
    if (c.menuBar) w->SetMenuBar(bar);
    if (c.maxW) w->SetMaximumSize(c.maxW, c.maxH);
    fw::ControlSpec corner, stretch;
    corner.name = "corner", corner.kind = "Canvas", corner.left = 300, corner.top = 200, corner.width = 80,
    corner.height = 80, corner.locks = LockRightEdge | LockBottomEdge;
    stretch.name = "stretch", stretch.kind = "ListBox", stretch.left = 10, stretch.top = 20, stretch.width = 200,
    stretch.height = 100, stretch.locks = LockLeftEdge | LockTopEdge | LockRightEdge | LockBottomEdge;
    fw::LayoutTable::Apply(*w, {corner, stretch});
    kc_test::ShowAndSettle(*w);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Width() == 400 && w->Height() == 300; }, 10000)) << c.what;
    if (c.maximised) {
      SetStateAsTheWindowManager(*w, {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->IsMaximized(); }, 10000)) << c.what;
    }
    int resized = 0;
    int64_t resizedW = 0, resizedH = 0;
    w->OnResized = [&](fw::Window& win) {
      ++resized;
      resizedW = win.Width();
      resizedH = win.Height();
    };
    auto cornerC = w->ControlByName("corner"), stretchC = w->ControlByName("stretch");
    w->Resize(c.askW, c.askH);
    const int64_t dw = c.readW - 400, dh = c.readH - 300;
    EXPECT_EQ(w->Width(), c.readW) << c.what;
    EXPECT_EQ(w->Height(), c.readH) << c.what;
    EXPECT_EQ(cornerC->Left(), 300 + dw) << c.what;
    EXPECT_EQ(cornerC->Top(), 200 + dh) << c.what;
    EXPECT_EQ(stretchC->Width(), 200 + dw) << c.what;
    EXPECT_EQ(stretchC->Height(), 100 + dh) << c.what;
    if (!c.maximised) {
      // The display's answer, through the toolkit: the content is laid out at that size.
      GtkWidget* corner = static_cast<GtkWidget*>(cornerC->Handle());
      GtkWidget* content = gtk_widget_get_parent(corner);
      while (content && !FW_IS_FIXED_LAYOUT(content)) content = gtk_widget_get_parent(content);
      ASSERT_TRUE(content) << c.what;
      auto inContent = [&] {
        int x = -1, y = -1;
        gtk_widget_translate_coordinates(corner, content, 0, 0, &x, &y);
        return std::pair<int, int>(x, y);
      };
      EXPECT_TRUE(kc_test::RunLoopUntil([&] {
        return resized > 0 && inContent() == std::pair<int, int>(int(300 + dw), int(200 + dh)) &&
               gtk_widget_get_allocated_width(content) == c.readW && gtk_widget_get_allocated_height(content) == c.readH;
      }, 20000)) << c.what << ": " << resized << " resizes, the content " << gtk_widget_get_allocated_width(content)
                 << " x " << gtk_widget_get_allocated_height(content) << ", the corner at " << inContent().first
                 << "," << inContent().second;
      EXPECT_EQ(resizedW, c.readW) << c.what << ": the resize event reads the size";
      EXPECT_EQ(resizedH, c.readH) << c.what;
      EXPECT_EQ(w->Width(), c.readW) << c.what << ": kept once answered";
      EXPECT_EQ(w->Height(), c.readH) << c.what;
    }
    w->Close();
  }
}

// The size and state events tell the program's own changes from those made from outside,
// without a window manager and under one, which answers the program's asks late: the sizes
// it asked for, its maximise and restore, and what the window system made of them, against
// a size given from outside and a maximise and restore asked of the window manager.
TEST_F(GuiTest, TheSizeEventsTellTheProgramsOwnChangesFromThoseMadeOutside) {
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  struct Event {
    const char* kind;
    bool fromProgram;
  };
  struct Case {
    const char* what;
    bool needsManager;
    std::function<void(fw::Window&, kc_test::XObserver::WindowId)> change;
    const char* until;  // the event that ends the change
    bool fromProgram;
  };
  const Case cases[] = {
      {"sized by the program", false, [](fw::Window& w, auto) { w.Resize(460, 340); }, "resized", true},
      {"sized from outside", false, [&](fw::Window&, auto id) { x.Resize(id, 430, 310); }, "resized", false},
      {"maximised by the program", true, [](fw::Window& w, auto) { w.Maximize(); }, "maximize", true},
      {"restored from outside", true, [&](fw::Window&, auto id) { x.AskToMaximise(id, false); }, "restore", false},
      {"maximised from outside", true, [&](fw::Window&, auto id) { x.AskToMaximise(id, true); }, "maximize", false},
      {"restored by the program", true, [](fw::Window& w, auto) { w.Restore(); }, "restore", true},
  };
  for (const bool managed : {false, true}) {
    std::optional<kc_test::WindowManagerRun> wm;
    ASSERT_EQ(kc_test::StartWindowManagerIf(managed, wm), "");
    auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 400, 300);
    kc_test::ShowAndSettle(*w);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Width() == 400 && !w->SizeAskUnanswered(); }, 10000));
    const auto id = GDK_WINDOW_XID(gtk_widget_get_window(static_cast<GtkWidget*>(w->Handle())));
    std::vector<Event> events;
    const auto note = [&](const char* kind) { return [&, kind](fw::Window& win) { events.push_back({kind, win.ChangeFromProgram()}); }; };
    w->OnResizing = note("resizing");
    w->OnResized = note("resized");
    w->OnMaximize = note("maximize");
    w->OnRestore = note("restore");
    for (const Case& c : cases) {
      if (c.needsManager && !managed) continue;
      SCOPED_TRACE(std::string(c.what) + (managed ? " under openbox" : " without a window manager"));
      events.clear();
      c.change(*w, id);
      const auto raised = [&](const std::string& kind) {
        return std::any_of(events.begin(), events.end(), [&](const Event& e) { return e.kind == kind; });
      };
      // A maximise and a restore come with the size they give.
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return raised(c.until) && raised("resized"); }, 10000))
          << "no " << c.until << " event, or none of its size";
      // The window system's late answers and the layouts after them, told alike.
      ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !w->SizeAskUnanswered() && gtk_events_pending() == FALSE; }, 10000));
      for (const Event& e : events) EXPECT_EQ(e.fromProgram, c.fromProgram) << e.kind;
    }
    w->Close();
  }
}

// Asked a pixel taller and back before the display answered, a shown window reads its own
// size and gets no resize events: the two asks come to nothing, so code that nudges its
// window from a resize event does not set off another at every turn.
TEST_F(GuiTest, AShownWindowAskedBackToItsSizeGetsNoResizeEvents) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 400, 300);
  kc_test::ShowAndSettle(*w);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Width() == 400 && w->Height() == 300; }, 10000));
  int resized = 0;
  w->OnResized = [&](fw::Window&) { ++resized; };
  w->Resize(400, 301);
  EXPECT_EQ(w->Height(), 301);
  w->Resize(400, 300);
  EXPECT_EQ(w->Height(), 300);
  // Two later turns of the loop, with the toolkit's layouts between them.
  int turns = 0;
  fw::CallLater(0, [&] { fw::CallLater(0, [&] { ++turns; }); });
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return turns == 1; }, 10000));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return gtk_events_pending() == FALSE; }, 10000));
  EXPECT_EQ(resized, 0);
  EXPECT_EQ(w->Height(), 300);
  w->Close();
}

// A window the program placed and sized keeps its content at that place and size when its
// menu bar is restyled later (as by a style sheet added once the window is open); a window
// moved and sized since from outside (by the user, through the window manager) keeps the
// place and size it was given.
TEST_F(GuiTest, TheContentKeepsThePlaceAndSizeAskedWhenTheMenuBarIsRestyled) {
  auto bar = fw::MenuItem::Create("Bar");
  bar->Append(fw::MenuItem::Create("FileMenu", "File"));
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 120);
  w->SetMenuBar(bar);
  kc_test::ShowAndSettle(*w);
  GtkWidget* window = static_cast<GtkWidget*>(w->Handle());
  GtkWidget* box = gtk_bin_get_child(GTK_BIN(window));
  GList* children = gtk_container_get_children(GTK_CONTAINER(box));
  GtkWidget* menubar = nullptr;
  for (GList* c = children; c; c = c->next)
    if (GTK_IS_MENU_BAR(c->data)) menubar = GTK_WIDGET(c->data);
  g_list_free(children);
  ASSERT_NE(menubar, nullptr);
  auto barHeight = [&] { return gtk_widget_get_allocated_height(menubar); };
  GtkCssProvider* sheet = gtk_css_provider_new();
  gtk_style_context_add_provider(gtk_widget_get_style_context(menubar), GTK_STYLE_PROVIDER(sheet),
                                 GTK_STYLE_PROVIDER_PRIORITY_USER);
  auto restyle = [&](const char* css) { gtk_css_provider_load_from_data(sheet, css, -1, nullptr); };

  w->Move(120, 150);
  w->Resize(400, 300);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Width() == 400 && w->Height() == 300 && w->Top() == 150; }, 20000))
      << w->Width() << " x " << w->Height() << " at " << w->Left() << ", " << w->Top();
  const int before = barHeight();
  restyle("menubar { padding-top: 9px; padding-bottom: 9px; }");
  EXPECT_TRUE(kc_test::RunLoopUntil([&] {
    return barHeight() >= before + 18 && w->Width() == 400 && w->Height() == 300 && w->Left() == 120 && w->Top() == 150;
  }, 20000)) << "the bar " << before << " then " << barHeight() << " high, the content " << w->Width() << " x "
             << w->Height() << " at " << w->Left() << ", " << w->Top();

  // Moved and sized from outside: the window keeps that place and size, and the content takes
  // what the bar leaves.
  const int taller = barHeight();
  gtk_window_move(GTK_WINDOW(window), 200, 100);
  gtk_window_resize(GTK_WINDOW(window), 450, 350 + taller);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Width() == 450 && w->Height() == 350 && w->Left() == 200; }, 20000))
      << w->Width() << " x " << w->Height() << " at " << w->Left() << ", " << w->Top();
  restyle("");
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return barHeight() == before && w->Height() == 350 + taller - before; }, 20000))
      << "the bar " << barHeight() << " high, the content " << w->Width() << " x " << w->Height();
  EXPECT_EQ(w->Width(), 450);
  EXPECT_EQ(w->Left(), 200);
  EXPECT_EQ(w->Top(), 100 + before) << "the frame stays, the content's top follows the bar";
  g_object_unref(sheet);
  w->Close();
}

}  // namespace

namespace {
using kc_test::GuiTest;
// A window shown once, then hidden, is given a new place and size while hidden: it opens
// there when it is shown again, as a window that was never shown does.
TEST_F(GuiTest, AHiddenWindowOpensAgainAtThePlaceAndSizeAskedWhileHidden) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 420, 280);
  w->Move(60, 70);
  w->Show();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->OnScreen() && w->Left() == 60 && w->Width() == 420; }, 10000))
      << w->Left() << "," << w->Top() << " " << w->Width() << "x" << w->Height();
  w->Hide();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !w->OnScreen(); }, 10000));
  w->Move(120, 90);
  w->Resize(300, 250);
  w->Show();
  EXPECT_TRUE(kc_test::RunLoopUntil([&] {
    return w->OnScreen() && w->Left() == 120 && w->Top() == 90 && w->Width() == 300 && w->Height() == 250;
  }, 10000)) << w->Left() << "," << w->Top() << " " << w->Width() << "x" << w->Height();
  w->Close();
}
}  // namespace
