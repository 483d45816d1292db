// Real clicks of the display's pointer over a web view slot and its overlay canvas: with
// pass-through the page gets them, with click-through the overlay (the room) does.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "platform/gui/Canvas.h"
#include "platform/gui/ContainerControl.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "tests/platform/GuiTestSupport.h"
#include "tests/support/CrashRing.h"
#include "tests/support/HttpTestServer.h"
#include "ui/webviews/WebView2.h"
#include "ui/webviews/WebViewMac.h"
// Last: the X headers define names such as None and Bool.
#include <gdk/gdkx.h>

namespace {
using namespace kc_test;

// Presses and releases the first button at a point of the screen through XTEST, so the
// X server routes the click as it would a user's.
bool clickAt(int x, int y) {
  static void* lib = dlopen("libXtst.so.6", RTLD_NOW);
  if (!lib) return false;
  using Motion = int (*)(Display*, int, int, int, unsigned long);
  using Button = int (*)(Display*, unsigned, int, unsigned long);
  auto motion = reinterpret_cast<Motion>(dlsym(lib, "XTestFakeMotionEvent"));
  auto button = reinterpret_cast<Button>(dlsym(lib, "XTestFakeButtonEvent"));
  if (!motion || !button) return false;
  Display* d = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  motion(d, -1, x, y, 0);
  button(d, 1, 1, 0);
  button(d, 1, 0, 0);
  XFlush(d);
  return true;
}

// A window standing in for the room view: overlays made first, viewers on first use, each
// put under the overlays as the room view does.
struct PoolWindow : GuiTest {
  std::shared_ptr<fw::Window> w;
  std::shared_ptr<fw::ContainerControl> room;
  std::vector<std::shared_ptr<fw::HTMLViewer>> viewers;
  std::vector<std::shared_ptr<fw::Canvas>> overlays;
  void SetUp() override {
    GuiTest::SetUp();
    WebViewMac::ResetForTests();
    w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 400, 300);
    room = std::make_shared<fw::ContainerControl>();
    room->SetBounds(0, 0, 400, 300);
    w->AddControl(room, "room");
    for (int i = 0; i < 6; ++i) {
      auto c = std::make_shared<fw::Canvas>();
      c->SetBounds(0, 0, 10, 10);
      c->SetVisible(false);
      room->AddControl(c, "webOverlay", i);
      overlays.push_back(c);
    }
    viewers.resize(6);
    auto& r = WebViewMac::Room();
    r.exists = [] { return true; };
    r.slotCount = [] { return int64_t(6); };
    r.viewerAt = [this](int64_t i) {
      if (!viewers[size_t(i)]) {
        viewers[size_t(i)] = std::make_shared<fw::HTMLViewer>();
        viewers[size_t(i)]->SetVisible(false);
        room->AddControl(viewers[size_t(i)], "webHtmlViewer", i, overlays[0].get());
      }
      return viewers[size_t(i)];
    };
    r.overlayAt = [this](int64_t i) { return overlays[size_t(i)]; };
    kc_test::ShowAndSettle(*w);
  }
  void TearDown() override {
    for (int32_t h = 1; h <= 6; ++h) WebViewMac::DestroyView(h);
    WebViewMac::ResetForTests();
    WebViewMac::Room() = {};
    w->Close();
  }
};

TEST_F(PoolWindow, ClicksOverTheOverlayReachThePageOnlyWithPassThrough) {
  kc_test::DisplayPointerLock pointerLock;  // no other test program moves the pointer meanwhile
  HttpTestServer server([](const HttpRequest&) {
    return HttpReply::Full(200,
                           "<html><head><title>0</title></head><body style='margin:0;height:100vh' "
                           "onmousedown=\"document.title=String(Number(document.title)+1)\"></body></html>",
                           {"Content-Type: text/html"});
  });
  const int32_t h = WebView2::WV2_CreateView(0);
  ASSERT_EQ(h, 1);
  auto v = WebViewMac::ViewerForHandle(h);
  auto ov = overlays[0];
  int overlayPresses = 0;
  ov->OnMouseDown = [&](fw::Canvas&, int64_t, int64_t) { return ++overlayPresses, true; };
  WebView2::WV2_SetBoundsView(h, 20, 20, 220, 120);
  WebView2::WV2_SetVisibleView(h, 1);
  WebView2::WV2_NavigateView(h, server.BaseURL() + "/count");
  ASSERT_TRUE(RunLoopUntil([&] { return v->Title() == "0" && !v->IsLoading(); }, 30000));
  fw::DoEvents(200);
  GtkWidget* gw = GTK_WIDGET(v->Handle());
  gint ox = 0, oy = 0;
  gdk_window_get_origin(gtk_widget_get_window(gw), &ox, &oy);
  GtkAllocation a;
  gtk_widget_get_allocation(gw, &a);
  const bool own = gtk_widget_get_has_window(gw);
  const int x = ox + (own ? 0 : a.x) + 50, y = oy + (own ? 0 : a.y) + 50;

  ASSERT_EQ(WebView2::WV2_SetClickThroughView(h, 1), 0);  // the room gets the clicks
  fw::DoEvents(200);
  ASSERT_TRUE(clickAt(x, y));
  EXPECT_TRUE(RunLoopUntil([&] { return overlayPresses == 1; }, 20000));
  fw::DoEvents(200);
  EXPECT_EQ(v->Title(), "0");

  ASSERT_EQ(WebView2::WV2_SetClickThroughView(h, 0), 0);  // the page gets them, the overlay still shown
  EXPECT_TRUE(ov->Visible());
  fw::DoEvents(200);
  ASSERT_TRUE(clickAt(x, y));
  EXPECT_TRUE(RunLoopUntil([&] { return v->Title() == "1"; }, 20000)) << v->Title();
  EXPECT_EQ(overlayPresses, 1);
}

}  // namespace

namespace {
using namespace kc_test;

// A page's real camera request reaches the prompt, and the user's "Block" reaches the page.
TEST_F(PoolWindow, APagesCameraRequestIsPutToTheUser) {
  HttpTestServer server([](const HttpRequest&) {
    return HttpReply::Full(200,
                           "<html><head><title>start</title></head><body><script>"
                           "navigator.mediaDevices.getUserMedia({video:true,audio:true})"
                           ".then(function(){document.title='granted';})"
                           ".catch(function(e){document.title='refused:'+e.name;});"
                           "</script></body></html>",
                           {"Content-Type: text/html"});
  });
  std::string askedSite, askedWhat;
  int asked = 0;
  WebViewMac::AskUser = [&](const std::string& site, const std::string& what) {
    ++asked;
    askedSite = site;
    askedWhat = what;
    return false;
  };
  const int32_t h = WebView2::WV2_CreateView(0);
  auto v = WebViewMac::ViewerForHandle(h);
  v->SetMockCaptureDevices(true);
  WebView2::WV2_SetBoundsView(h, 0, 0, 200, 100);
  WebView2::WV2_SetVisibleView(h, 1);
  WebView2::WV2_NavigateView(h, server.BaseURL() + "/call");
  ASSERT_TRUE(RunLoopUntil([&] { return v->Title().rfind("refused", 0) == 0 || v->Title() == "granted"; }, 20000))
      << v->Title();
  if (asked == 0) GTEST_SKIP() << "the engine refused without asking (no devices here): " << v->Title();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(askedSite, "127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(askedWhat, "your camera and your microphone");
  EXPECT_EQ(v->Title(), "refused:NotAllowedError");
}

// An overlay drawn into its parent's window takes its input through the input-only window the
// toolkit gave it: pass-through goes there, and the slot's one diagnosis says so; without one
// the third miss in a row says pass-through is not possible and the overlay is to be hidden.
TEST_F(PoolWindow, AnOverlayWithoutAWindowOfItsOwnSaysWhereItsInputGoes) {
  struct Case {
    int64_t slot;
    bool inputWindow;
    int calls;  // asking for pass-through
    const char* outcome;
    bool blocks;
  } cases[] = {
      {3, true, 1, "its input-only window is 50x40: pass-through applied there", false},
      {4, false, 3,
       "no input window of its own found: pass-through NOT possible, the Canvas stays hidden so the embed keeps its "
       "clicks",
       true},
  };
  std::vector<std::shared_ptr<fw::Canvas>> loose(6);
  WebViewMac::Room().overlayAt = [&](int64_t i) { return loose[size_t(i)] ? loose[size_t(i)] : overlays[size_t(i)]; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    auto canvas = loose[size_t(c.slot)] = std::make_shared<fw::Canvas>();
    auto* gw = static_cast<GtkWidget*>(canvas->Handle());
    gtk_widget_set_has_window(gw, FALSE);
    canvas->SetBounds(10, 20, 60, 45);
    room->AddControl(canvas, "windowless", c.slot);
    ASSERT_TRUE(RunLoopUntil([&] { return gtk_widget_get_realized(gw) && gtk_widget_get_window(gw); }, 10000));
    GdkWindow* drawn = gtk_widget_get_window(gw);
    GdkWindow* input = nullptr;
    if (c.inputWindow) {
      GdkWindowAttr a {};
      a.wclass = GDK_INPUT_ONLY, a.window_type = GDK_WINDOW_CHILD;
      a.x = 10, a.y = 20, a.width = 50, a.height = 40;
      input = gdk_window_new(drawn, &a, GDK_WA_X | GDK_WA_Y);
      gdk_window_set_user_data(input, gw);
    }
    ClearCrashRing();
    for (int i = 0; i < c.calls; ++i) WebViewMac::SetOverlayInputPassThrough(c.slot, true);
    std::vector<std::string> lines;
    const std::string head = "[MAC-OVL] slot=" + std::to_string(c.slot) + " ";
    for (int64_t i = 0; i < Globals::mCrashRingCount; ++i) {
      const std::string& line = Globals::mCrashRing[size_t(i)];
      if (const size_t at = line.find(head); at != std::string::npos) lines.push_back(line.substr(at));
    }
    std::vector<std::string> want {head + "Canvas GtkDrawingArea in " +
                                   gtk_widget_get_name(gtk_widget_get_parent(gw)) + " (60x45) has no GdkWindow of its "
                                   "own, its window is " + std::to_string(gdk_window_get_width(drawn)) + "x" +
                                   std::to_string(gdk_window_get_height(drawn)) + " -> " + c.outcome};
    if (c.inputWindow) want.push_back(head + "input pass-through=True");
    EXPECT_EQ(lines, want);
    EXPECT_EQ(WebViewMac::OverlayBlocksClicks(c.slot), c.blocks);
    if (input) {
      EXPECT_TRUE(gdk_window_get_pass_through(input));
      WebViewMac::SetOverlayInputPassThrough(c.slot, false);
      EXPECT_FALSE(gdk_window_get_pass_through(input));
      gdk_window_set_user_data(input, nullptr);
      gdk_window_destroy(input);
    }
  }
  WebViewMac::Room().overlayAt = [this](int64_t i) { return overlays[size_t(i)]; };
}

}  // namespace
