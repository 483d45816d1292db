// Pages over spots of the shown room, with the program's web views installed on the real
// main window and a real WebKitGTK view: a see-through page gets the room under the spot
// as its background picture (the page reports the picture's size back to the loopback
// server), and a room paint after a user walked under the page sends it anew; over an
// opaque page, a user standing in front shows with the decoration around the name tag.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "app/App.h"
#include "app/WebViewsInstall.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "props/decorations/DecorationManager.h"
#include "tests/mainwindow/RoomViewFixture.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/XObserver.h"
#include "ui/webviews/WebView2.h"
#include "ui/webviews/WebViewMac.h"

namespace {
using namespace kc_test;

// Reports every new background picture it is given: its number and its natural size.
constexpr const char* kPage =
    "<!doctype html><html><head><title>see</title></head><body style='margin:0'><script>"
    "var last='',n=0;setInterval(function(){var b=document.documentElement.style.backgroundImage;"
    "if(!b||b==last)return;last=b;var u=b.slice(5,-2);var i=new Image();i.onload=function(){n++;"
    "new Image().src='/bg?n='+n+'&w='+i.naturalWidth+'&h='+i.naturalHeight;};i.src=u;},50);"
    "</script></body></html>";

constexpr const char* kWhitePage =
    "<!doctype html><html><head><title>white</title></head><body style='background:#fff'></body></html>";

struct SeeThroughTest : RoomViewTest {
  std::unique_ptr<AppClass> app;
  std::unique_ptr<HttpTestServer> server;
  void SetUp() override {
    app = std::make_unique<AppClass>();
    RoomViewTest::SetUp();
    WebViewMac::ResetForTests();
    InstallWebViews();
    server = std::make_unique<HttpTestServer>([](const HttpRequest& r) {
      if (r.path == "/see.html") return HttpReply::Full(200, kPage, {"Content-Type: text/html"});
      if (r.path == "/white.html") return HttpReply::Full(200, kWhitePage, {"Content-Type: text/html"});
      return HttpReply::Full(204, "");
    });
    ShowAndSettle(*w);
  }
  void TearDown() override {
    DecorationManager::ResetForTests();
    for (const auto& d : room->door)
      if (d) d->closeWebEmbed(false);
    room->door.clear();
    for (int32_t h = 1; h <= 16; ++h) WebViewMac::DestroyView(h);
    WebViewMac::ResetForTests();
    UninstallWebViews();
    server.reset();
    RoomViewTest::TearDown();
    app.reset();
  }
  bool requested(const std::string& path) {
    for (const auto& r : server->Requests())
      if (r.path == path) return true;
    return false;
  }
  // Ann, in the room at (x, y); the test gives her what it needs and clears the room's users.
  std::shared_ptr<UserInfo> Ann(int64_t x, int64_t y) {
    auto u = std::make_shared<UserInfo>();
    u->userid = 5;
    u->name = "Ann";
    u->x = x;
    u->y = y;
    u->parentroom = room.get();
    room->user.push_back(u);
    room->userLayered.push_back(u);
    return u;
  }
  // A rectangular spot at (20, 20) of w x h on that drawing layer, with a live web view
  // showing the page at path once its title is title.
  std::shared_ptr<DoorInfo> PageSpot(int64_t w, int64_t h, uint8_t layer, const std::string& path,
                                     const std::string& title) {
    auto spot = std::make_shared<DoorInfo>();
    spot->id = 3;
    spot->parentroom = room.get();
    spot->x = 20;
    spot->y = 20;
    spot->Points = {0, 0, 0, w, 0, w, h, 0, h};
    spot->doorPrep();
    spot->LeftEdge = 20;
    spot->TopEdge = 20;
    spot->RightEdge = 20 + w;
    spot->BottomEdge = 20 + h;
    spot->drawlayer = layer;
    room->door.push_back(spot);
    const int32_t handle = WebView2::WV2_CreateView(0);
    EXPECT_GT(handle, 0);
    spot->webViewHandle = handle;
    spot->webViewerActive = true;
    room->createdWebViewHandles.push_back(handle);
    spot->setWebViewerLoc(true);
    EXPECT_EQ(WebView2::WV2_NavigateView(handle, server->BaseURL() + path), 0);
    auto v = WebViewMac::ViewerForHandle(handle);
    EXPECT_TRUE(v && RunLoopUntil([&] { return v->Title() == title && !v->IsLoading(); }, 30000)) << path;
    spot->webEmbedDocLoaded = true;
    return spot;
  }
};

std::shared_ptr<fw::Picture> Solid(int64_t w, int64_t h, fw::Color c) {
  auto p = fw::Picture::New(w, h, 32);
  auto g = p->Graphics();
  g->SetForeColor(c);
  g->FillRect(0, 0, double(w), double(h));
  return p;
}

TEST_F(SeeThroughTest, ASeeThroughPageGetsTheRoomUnderItsSpotAndItsChanges) {
  room->SetBackground(Solid(300, 200, fw::Color::RGB(200, 30, 30)));
  auto spot = PageSpot(120, 80, 1, "/see.html", "see");  // users lie below it
  ASSERT_FALSE(HasFailure());
  spot->webViewTransparent = true;
  spot->applyTransparentRoomBg(true);
  EXPECT_TRUE(RunLoopUntil([&] { return requested("/bg?n=1&w=120&h=80"); }, 20000))
      << "the page did not get a 120 x 80 room picture";

  // A user walks under the page: the next room paint the throttle lets through sends it.
  auto u = Ann(80, 60);
  u->Smiley = std::make_shared<PropInfo>(1, 0u, int16_t(21 - 10), int16_t(21 - 10), 0, Solid(20, 20, fw::Color::RGB(0, 200, 0)));
  u->Smiley->fadein = 10;
  EXPECT_TRUE(RunLoopUntil(
      [&] {
        room->mLastCompMicros = 0;
        room->PAINTROOM();
        return requested("/bg?n=2&w=120&h=80");
      },
      20000))
      << "the changed room did not reach the page";
  room->user.clear();
  room->userLayered.clear();
}

// The page hides what the room canvas draws under it; the name tag of a user in front of
// it, with its decoration, is drawn again on the page's overlay canvas.
TEST_F(SeeThroughTest, ADecoratedNameTagInFrontOfAPageShowsOverThePage) {
  XObserver x;
  ASSERT_TRUE(x.Ok());
  room->SetBackground(Solid(300, 200, fw::Color::RGB(200, 30, 30)));
  auto u = Ann(120, 60);
  u->tag = Solid(40, 12, fw::Color::RGB(255, 255, 0));
  DecorationManager::CacheInMemory(
      7, "", "plain", "", Solid(20, 10, fw::Color::RGB(255, 0, 255))->ToData(fw::Picture::FormatPNG).ToString());
  u->currentDecorationID = 7;

  // Users and name tags stand in front of a page on layer 0.
  PageSpot(200, 140, 0, "/white.html", "white");
  ASSERT_FALSE(HasFailure());

  // The window shows the white page with the magenta decoration inside it.
  std::optional<XObserver::WindowId> main;
  int64_t whites = 0, magentaInPage = 0;
  // Grabbed at most every 100 ms, so the loop keeps turns to load and paint.
  auto lastLook = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  const bool shown = RunLoopUntil(
      [&] {
        room->mLastCompMicros = 0;
        room->PAINTROOM();
        if (std::chrono::steady_clock::now() - lastLook < std::chrono::milliseconds(100)) return false;
        lastLook = std::chrono::steady_clock::now();
        if (!main)
          for (auto id : x.WindowsOf(getpid()))
            if (x.IsMapped(id) && x.Title(id) == w->Title()) main = id;
        if (!main) return false;
        auto img = x.Grab(*main);
        if (!img) return false;
        int left = img->width, top = img->height, right = -1, bottom = -1;
        whites = 0;
        for (int yy = 0; yy < img->height; ++yy)
          for (int xx = 0; xx < img->width; ++xx)
            if (img->At(xx, yy) == 0xFFFFFF) {
              ++whites;
              left = std::min(left, xx), top = std::min(top, yy), right = std::max(right, xx), bottom = std::max(bottom, yy);
            }
        magentaInPage = 0;
        for (int yy = top; yy <= bottom; ++yy)
          for (int xx = left; xx <= right; ++xx)
            if (img->At(xx, yy) == 0xFF00FF) ++magentaInPage;
        return whites > 2000 && magentaInPage > 0;
      },
      20000);
  EXPECT_TRUE(shown) << whites << " page pixels, " << magentaInPage << " decoration pixels over the page";
  room->user.clear();
  room->userLayered.clear();
}

}  // namespace
