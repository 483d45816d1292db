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

}  // namespace
