#include "platform/gui/DragDrop.h"

#include "platform/gui/Canvas.h"
#include "tests/platform/GuiTestSupport.h"

// From GDK's X11 header, whose macros do not mix with the test framework's.
extern "C" void gdk_x11_display_grab(GdkDisplay* display);
extern "C" void gdk_x11_display_ungrab(GdkDisplay* display);

namespace {
using kc_test::GuiTest;

// Moves the real pointer (through the display's test extension) to a point of the window.
void pointerTo(fw::Window& w, int x, int y) {
  GdkWindow* win = gtk_widget_get_window(static_cast<GtkWidget*>(w.Handle()));
  int ox = 0, oy = 0;
  gdk_window_get_origin(win, &ox, &oy);
  GdkDevice* p = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  gdk_device_warp(p, gdk_window_get_screen(win), ox + x, oy + y);
  gdk_display_flush(gdk_display_get_default());
}

TEST_F(GuiTest, TextDraggedFromOneCanvasDropsOnAnother) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 120);
  auto from = std::make_shared<fw::Canvas>();
  auto to = std::make_shared<fw::Canvas>();
  from->SetBounds(10, 10, 80, 80);
  to->SetBounds(180, 10, 80, 80);
  w->AddControl(from, "from");
  w->AddControl(to, "to");
  to->AcceptTextDrop();
  std::vector<std::string> log;
  to->OnDragOver = [&](fw::Control&, int64_t, int64_t, fw::DragItem& item, int64_t) {
    if (log.empty() || log.back() != "over") log.push_back("over");
    EXPECT_TRUE(item.TextAvailable());
    return false;
  };
  to->OnDropObject = [&](fw::Control&, fw::DragItem& item, int64_t) { log.push_back("drop " + item.Text); };
  bool started = false;
  int64_t action = -1;
  from->OnMouseDown = [&](fw::Canvas&, int64_t, int64_t) { log.push_back("down"); return true; };
  from->OnMouseDrag = [&](fw::Canvas& c, int64_t, int64_t) {
    if (started) return;
    started = true;
    fw::DragItem item(c, 0, 0, 20, 20);
    item.SetText("dragged text");
    // The rest of the gesture happens while Drag waits.
    for (int i = 1; i <= 8; ++i)
      fw::CallLater(40 * i, [&, i] { pointerTo(*w, 50 + i * 20, 50); });
    fw::CallLater(400, [&] {
      GdkWindow* win = gtk_widget_get_window(static_cast<GtkWidget*>(w->Handle()));
      GdkEvent* e = gdk_event_new(GDK_BUTTON_RELEASE);
      e->button.window = GDK_WINDOW(g_object_ref(win));
      e->button.x = 220;
      e->button.y = 50;
      int ox = 0, oy = 0;
      gdk_window_get_origin(win, &ox, &oy);
      e->button.x_root = ox + 220;
      e->button.y_root = oy + 50;
      e->button.button = 1;
      e->button.time = GDK_CURRENT_TIME;
      gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
      gdk_event_put(e);
      gdk_event_free(e);
    });
    action = item.Drag();
  };
  kc_test::ShowAndSettle(*w);
  // The pointer belongs to the whole display, which other test programs share: they wait
  // while this one holds the server, so that no window of theirs comes between.
  gdk_x11_display_grab(gdk_display_get_default());
  gdk_window_raise(gtk_widget_get_window(static_cast<GtkWidget*>(w->Handle())));
  pointerTo(*w, 50, 50);
  kc_test::SendMouse(*from, GDK_BUTTON_PRESS, 40, 40);
  kc_test::SendMouse(*from, GDK_MOTION_NOTIFY, 45, 42);
  const bool ended = kc_test::RunLoopUntil([&] { return started && action >= 0; }, 10000);
  gdk_x11_display_ungrab(gdk_display_get_default());
  ASSERT_TRUE(ended);
  EXPECT_EQ(log, (std::vector<std::string> {"down", "over", "drop dragged text"}));
  EXPECT_NE(action, fw::DragItem::ActionDefault);
  w->Close();
}

}  // namespace

namespace {

bool holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Files dropped on a control of a window not yet shown: the control says at once what it
// takes, its text target is there at once, and the file targets arrive once the loop is
// idle (or at once, when the program made a file target list before).
TEST_F(GuiTest, FileDropTargetsOfAWindowNotYetShownArriveOnceTheLoopIsIdle) {
  auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 100);
  auto c = std::make_shared<fw::Canvas>();
  c->SetBounds(0, 0, 100, 100);
  w->AddControl(c, "target");
  c->AcceptTextDrop();
  c->AcceptFileDrop("png");
  c->AcceptFileDrop(".webp");
  EXPECT_EQ(c->AcceptedDrops(), (std::vector<std::string> {"text", "file:png", "file:webp"}));
  EXPECT_TRUE(holds(c->DropTargetNames(), "UTF8_STRING"));
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return holds(c->DropTargetNames(), "text/uri-list"); }, 10000));
  EXPECT_TRUE(holds(c->DropTargetNames(), "UTF8_STRING"));
  // A control let go before the loop came round is no fault.
  auto gone = std::make_shared<fw::Canvas>();
  w->AddControl(gone, "gone");
  gone->AcceptFileDrop("gif");
  w->Close();
  w.reset();
  gone.reset();
  fw::DoEvents(0);
}

}  // namespace
