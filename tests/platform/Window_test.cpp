#include "platform/Window.h"

#include "platform/Controls.h"
#include "platform/LayoutTable.h"
#include "tests/platform/GuiTestSupport.h"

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

}  // namespace
