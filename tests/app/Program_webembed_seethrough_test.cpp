// A see-through page over a spot of the shown room, with the program's web views installed
// on the real main window and a real WebKitGTK view: the page gets the room under the
// spot as its background picture (the page reports the picture's size back to the
// loopback server), and a room paint after a user walked under the page sends it anew.
#include <gtest/gtest.h>

#include <memory>

#include "app/App.h"
#include "app/WebViewsInstall.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "tests/mainwindow/RoomViewFixture.h"
#include "tests/support/HttpTestServer.h"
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
      return HttpReply::Full(204, "");
    });
    ShowAndSettle(*w);
  }
  void TearDown() override {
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
  auto spot = std::make_shared<DoorInfo>();
  spot->id = 3;
  spot->parentroom = room.get();
  spot->x = 20;
  spot->y = 20;
  spot->Points = {0, 0, 0, 120, 0, 120, 80, 0, 80};
  spot->doorPrep();
  spot->LeftEdge = 20;
  spot->TopEdge = 20;
  spot->RightEdge = 140;
  spot->BottomEdge = 100;
  spot->drawlayer = 1;  // users lie below it
  room->door.push_back(spot);

  const int32_t h = WebView2::WV2_CreateView(0);
  ASSERT_GT(h, 0);
  spot->webViewHandle = h;
  spot->webViewerActive = true;
  room->createdWebViewHandles.push_back(h);
  spot->setWebViewerLoc(true);
  ASSERT_EQ(WebView2::WV2_NavigateView(h, server->BaseURL() + "/see.html"), 0);
  auto v = WebViewMac::ViewerForHandle(h);
  ASSERT_TRUE(RunLoopUntil([&] { return v->Title() == "see" && !v->IsLoading(); }, 30000));
  spot->webEmbedDocLoaded = true;
  spot->webViewTransparent = true;
  spot->applyTransparentRoomBg(true);
  EXPECT_TRUE(RunLoopUntil([&] { return requested("/bg?n=1&w=120&h=80"); }, 20000))
      << "the page did not get a 120 x 80 room picture";

  // A user walks under the page: the next room paint the throttle lets through sends it.
  auto u = std::make_shared<UserInfo>();
  u->userid = 5;
  u->name = "Ann";
  u->x = 80;
  u->y = 60;
  u->parentroom = room.get();
  u->Smiley = std::make_shared<PropInfo>(1, 0u, int16_t(21 - 10), int16_t(21 - 10), 0, Solid(20, 20, fw::Color::RGB(0, 200, 0)));
  u->Smiley->fadein = 10;
  room->user.push_back(u);
  room->userLayered.push_back(u);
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

}  // namespace
