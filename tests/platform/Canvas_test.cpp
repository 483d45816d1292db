#include "platform/gui/Canvas.h"

#include "platform/draw/Graphics.h"
#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

struct CanvasTest : GuiTest {
  std::shared_ptr<fw::Window> w;
  std::shared_ptr<fw::Canvas> c;
  int paints = 0;
  std::vector<fw::Canvas::Area> lastAreas;
  void SetUp() override {
    GuiTest::SetUp();
    w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 150);
    w->SetBackColor(fw::Color::RGB(255, 255, 255));
    c = std::make_shared<fw::Canvas>();
    c->SetBounds(20, 30, 60, 40);
    c->OnPaint = [this](fw::Canvas&, fw::Graphics& g, const std::vector<fw::Canvas::Area>& areas) {
      ++paints;
      lastAreas = areas;
      g.SetForeColor(fw::Color::RGB(255, 0, 0));
      g.FillRect(0, 0, g.Width(), g.Height());
      g.SetForeColor(fw::Color::RGB(0, 0, 255));
      g.FillRect(0, 0, 10, 10);
    };
    w->AddControl(c, "canvas");
    kc_test::ShowAndSettle(*w);
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return paints > 0; }));
  }
  void TearDown() override { w->Close(); }
};

TEST_F(CanvasTest, PaintedPixelsReachTheScreen) {
  const struct {
    int x, y;
    kc_test::Rgb expected;
  } cases[] = {{25, 35, {0, 0, 255}}, {50, 50, {255, 0, 0}}, {79, 69, {255, 0, 0}}, {80, 70, {255, 255, 255}}, {10, 10, {255, 255, 255}}};
  // The paint may still be on its way to the screen, or under another window for a moment.
  std::string mismatch;
  const bool shown = kc_test::RunLoopUntil([&] {
    for (auto& k : cases) {
      auto p = kc_test::ScreenPixel(*w, k.x, k.y);
      if (!(p == k.expected)) {
        mismatch = std::to_string(k.x) + "," + std::to_string(k.y) + " is " + std::to_string(p.r) + " " +
                   std::to_string(p.g) + " " + std::to_string(p.b);
        w->Refresh();
        return false;
      }
    }
    return true;
  }, 10000);
  EXPECT_TRUE(shown) << mismatch;
}

TEST_F(CanvasTest, InvalidatingARectanglePaintsJustThatArea) {
  const int before = paints;
  c->Invalidate(5, 6, 10, 8, false);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return paints > before; }));
  ASSERT_EQ(lastAreas.size(), 1u);
  EXPECT_EQ(lastAreas[0].Left, 5);
  EXPECT_EQ(lastAreas[0].Top, 6);
  EXPECT_EQ(lastAreas[0].Width, 10);
  EXPECT_EQ(lastAreas[0].Height, 8);
}

TEST_F(CanvasTest, AClaimedPressGetsItsDragAndRelease) {
  std::vector<std::string> log;
  bool claim = false;
  c->OnMouseDown = [&](fw::Canvas&, int64_t x, int64_t y) {
    log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    return claim;
  };
  c->OnMouseDrag = [&](fw::Canvas&, int64_t x, int64_t y) { log.push_back("drag " + std::to_string(x) + "," + std::to_string(y)); };
  c->OnMouseUp = [&](fw::Canvas&, int64_t x, int64_t y) { log.push_back("up " + std::to_string(x) + "," + std::to_string(y)); };
  c->OnMouseMove = [&](fw::Canvas&, int64_t, int64_t) { log.push_back("move"); };
  for (bool claimed : {false, true}) {
    claim = claimed;
    log.clear();
    kc_test::SendMouse(*c, GDK_BUTTON_PRESS, 5, 6);
    kc_test::SendMouse(*c, GDK_MOTION_NOTIFY, 15, 16);
    kc_test::SendMouse(*c, GDK_BUTTON_RELEASE, 25, 26);
    if (claimed) EXPECT_EQ(log, (std::vector<std::string> {"down 5,6", "drag 15,16", "up 25,26"}));
    else EXPECT_EQ(log, (std::vector<std::string> {"down 5,6", "move"}));
  }
}

TEST_F(CanvasTest, AnExceptionInPaintReachesUnhandledExceptionAndPaintingGoesOn) {
  std::vector<std::string> caught;
  kc_test::CollectUnhandledMessages(caught);
  auto previous = c->OnPaint;
  bool fail = true;
  c->OnPaint = [&](fw::Canvas& cv, fw::Graphics& g, const std::vector<fw::Canvas::Area>& a) {
    if (fail) throw fw::OutOfBoundsException("paint failed");
    previous(cv, g, a);
  };
  c->Invalidate();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return !caught.empty(); }));
  EXPECT_EQ(caught[0], "paint failed");
  fail = false;
  const int before = paints;
  c->Invalidate();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return paints > before; }));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return kc_test::ScreenPixel(*w, 50, 50).r == 255; }));
  fw::App().OnUnhandledException = nullptr;
}

TEST_F(CanvasTest, KeysArriveAsTextWithAHandledAnswer) {
  std::vector<std::string> keys;
  c->SetAcceptFocus(true);
  c->SetFocus();
  c->OnKeyDown = [&](fw::Canvas&, const std::string& k) {
    keys.push_back(k);
    return k == "a";
  };
  bool windowGot = false;
  w->OnKeyDown = [&](fw::Window&, const std::string& k) { windowGot = k == "b"; return true; };
  kc_test::SendKey(*w, GDK_KEY_a, true);
  EXPECT_FALSE(windowGot);
  kc_test::SendKey(*w, GDK_KEY_b, true);  // not handled by the canvas: the window gets it
  EXPECT_TRUE(windowGot);
  kc_test::SendKey(*w, GDK_KEY_Left, true);
  EXPECT_EQ(keys, (std::vector<std::string> {"a", "b", std::string(1, char(28))}));
}

// A dead key or the compose key and what follows compose as in a text field: the key that
// ends the sequence comes as the composed character, to the window after the canvas too and
// at its release; the keys before it come as nothing, and a key after the sequence as it is.
// A key with a job of its own composes nothing and comes as itself.
TEST_F(CanvasTest, ASequenceOfADeadKeyOrTheComposeKeyComesAsTheComposedCharacter) {
  const struct {
    const char* name;
    std::vector<guint> keys;
    const char* composed;
  } cases[] = {
      {"dead circumflex, e", {GDK_KEY_dead_circumflex, GDK_KEY_e}, "\u00EA"},
      {"dead acute, space", {GDK_KEY_dead_acute, GDK_KEY_space}, "'"},
      {"compose, apostrophe, e", {GDK_KEY_Multi_key, GDK_KEY_apostrophe, GDK_KEY_e}, "\u00E9"},
      {"dead acute, Right", {GDK_KEY_dead_acute, GDK_KEY_Right}, "\x1D"},
      {"dead circumflex, Delete", {GDK_KEY_dead_circumflex, GDK_KEY_Delete}, "\x7F"},
      {"dead circumflex, Escape", {GDK_KEY_dead_circumflex, GDK_KEY_Escape}, "\x1B"},
      {"dead acute, Return", {GDK_KEY_dead_acute, GDK_KEY_Return}, "\r"},
      {"dead grave, keypad Enter", {GDK_KEY_dead_grave, GDK_KEY_KP_Enter}, "\x03"},
      {"dead acute, BackSpace", {GDK_KEY_dead_acute, GDK_KEY_BackSpace}, "\b"},
      {"dead acute, F5", {GDK_KEY_dead_acute, GDK_KEY_F5}, "\u00CC"},
  };
  std::vector<std::string> downs, ups, windowGot;
  c->SetAcceptFocus(true);
  c->SetFocus();
  c->OnKeyDown = [&](fw::Canvas&, const std::string& k) {
    downs.push_back(k);
    return false;
  };
  c->OnKeyUp = [&](fw::Canvas&, const std::string& k) { ups.push_back(k); };
  w->OnKeyDown = [&](fw::Window&, const std::string& k) {
    windowGot.push_back(k);
    return true;
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    downs.clear(), ups.clear(), windowGot.clear();
    std::vector<guint> keys = t.keys;
    keys.push_back(GDK_KEY_e);
    for (guint key : keys) {
      kc_test::SendKey(*w, key, true);
      kc_test::SendKey(*w, key, false);
    }
    const std::vector<std::string> expected {t.composed, "e"};
    EXPECT_EQ(downs, expected);
    EXPECT_EQ(windowGot, expected);
    EXPECT_EQ(ups, expected);
  }
}

// A touchpad's smooth scrolling, put to each canvas through the toolkit's event path as the
// display delivers it: the fractions add up per canvas into whole steps, a canvas's rest is
// its own, and a plain wheel click is a step at once.
TEST_F(CanvasTest, SmoothScrollFractionsAddUpToWholeStepsPerCanvas) {
  auto other = std::make_shared<fw::Canvas>();
  other->SetBounds(100, 30, 60, 40);
  w->AddControl(other, "other");
  kc_test::ShowAndSettle(*w);
  std::vector<std::string> steps;
  auto note = [&](const char* who) {
    return [&steps, who](fw::Canvas&, int64_t, int64_t, int64_t dx, int64_t dy) {
      steps.push_back(std::string(who) + " " + std::to_string(dx) + "," + std::to_string(dy));
      return true;
    };
  };
  c->OnMouseWheel = note("c");
  other->OnMouseWheel = note("o");
  auto surface = [](fw::Canvas& k) -> GdkWindow* {
    GtkWidget* area = static_cast<GtkWidget*>(k.Handle());
    if (!GTK_IS_DRAWING_AREA(area) && GTK_IS_BIN(area)) area = gtk_bin_get_child(GTK_BIN(area));
    return area ? gtk_widget_get_window(area) : nullptr;
  };
  guint32 time = 1000;
  auto scroll = [&](fw::Canvas& k, GdkScrollDirection dir, double dx, double dy) {
    GdkWindow* at = surface(k);
    ASSERT_TRUE(at);
    GdkEvent* e = gdk_event_new(GDK_SCROLL);
    e->scroll.window = GDK_WINDOW(g_object_ref(at));
    e->scroll.send_event = TRUE;
    e->scroll.time = ++time;
    e->scroll.x = e->scroll.y = 5;
    e->scroll.direction = dir;
    e->scroll.delta_x = dx;
    e->scroll.delta_y = dy;
    gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(at))));
    gtk_main_do_event(e);
    gdk_event_free(e);
  };
  struct Case {
    const char* what;
    fw::Canvas* to;
    GdkScrollDirection dir;
    double dx, dy;
    std::vector<std::string> after;  // the steps handed on so far
  };
  const Case cases[] = {
      {"a quarter", c.get(), GDK_SCROLL_SMOOTH, 0, 0.25, {}},
      {"two quarters", c.get(), GDK_SCROLL_SMOOTH, 0, 0.25, {}},
      {"three quarters, the other canvas's first", other.get(), GDK_SCROLL_SMOOTH, 0, 0.25, {}},
      {"three quarters", c.get(), GDK_SCROLL_SMOOTH, 0, 0.25, {}},
      {"four quarters: one step", c.get(), GDK_SCROLL_SMOOTH, 0, 0.25, {"c 0,1"}},
      {"one and a half across", c.get(), GDK_SCROLL_SMOOTH, 1.5, 0, {"c 0,1", "c 1,0"}},
      {"the half left over and a half more", c.get(), GDK_SCROLL_SMOOTH, 0.5, 0, {"c 0,1", "c 1,0", "c 1,0"}},
      {"the other canvas's three quarters more", other.get(), GDK_SCROLL_SMOOTH, 0, 0.75, {"c 0,1", "c 1,0", "c 1,0", "o 0,1"}},
      {"back up by a quarter", other.get(), GDK_SCROLL_SMOOTH, 0, -0.25, {"c 0,1", "c 1,0", "c 1,0", "o 0,1"}},
      {"a wheel click", other.get(), GDK_SCROLL_UP, 0, 0, {"c 0,1", "c 1,0", "c 1,0", "o 0,1", "o 0,-1"}},
  };
  for (const Case& k : cases) {
    scroll(*k.to, k.dir, k.dx, k.dy);
    EXPECT_EQ(steps, k.after) << k.what;
  }
}

}  // namespace
