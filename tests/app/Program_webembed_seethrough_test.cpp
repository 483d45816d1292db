// Pages over spots of the shown room, with the program's web views installed on the real
// main window and a real WebKitGTK view: a see-through page gets the room under the spot
// as its background picture (the page reports the picture's size back to the loopback
// server), and a room paint after a user walked under the page sends it anew; over an
// opaque page, a user standing in front shows with the decoration around the name tag,
// whole even while a whisper started by a click on another user leaves that user out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/RoomInputSide.h"
#include "app/WebViewsInstall.h"
#include "mainwindow/roomview/RoomPaintJoin.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "props/decorations/DecorationManager.h"
#include "tests/mainwindow/RoomViewFixture.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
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
    // The room view's paint join, which the fixture's reset of the view hooks takes away,
    // and the room input: the canvas shows the room and takes its clicks.
    InstallRoomPaintJoin();
    InstallWebViews();
    InstallRoomInput();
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
    UninstallRoomInput();
    server.reset();
    RoomViewTest::TearDown();
    app.reset();
  }
  bool requested(const std::string& path) {
    for (const auto& r : server->Requests())
      if (r.path == path) return true;
    return false;
  }
  // A user in the room at (x, y), Ann unless named; the test gives the user what it needs
  // and clears the room's users.
  std::shared_ptr<UserInfo> Ann(int64_t x, int64_t y, int64_t id = 5, const std::string& name = "Ann") {
    auto u = std::make_shared<UserInfo>();
    u->userid = id;
    u->name = name;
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

// What the main window shows of a white page over the room: the page's pixels, and those of
// each colour asked for inside the page's box.
struct PageLook {
  int64_t whites = 0;
  std::vector<int64_t> inPage;
  std::optional<XObserver::Image> image;
};

// Paints the room until the window of that title shows the white page and every colour inside it; the
// window is grabbed at most every 100 ms, so the loop keeps turns to load and paint.
bool ShowsInPage(XObserver& x, const std::string& title, TheRoom& room, const std::vector<uint32_t>& colours, PageLook& look) {
  std::optional<XObserver::WindowId> main;
  auto lastLook = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  return RunLoopUntil(
      [&] {
        room.mLastCompMicros = 0;
        room.PAINTROOM();
        if (std::chrono::steady_clock::now() - lastLook < std::chrono::milliseconds(100)) return false;
        lastLook = std::chrono::steady_clock::now();
        if (!main)
          for (auto id : x.WindowsOf(getpid()))
            if (x.IsMapped(id) && x.Title(id) == title) main = id;
        if (!main) return false;
        look.image = x.Grab(*main);
        if (!look.image) return false;
        const auto& img = *look.image;
        int left = img.width, top = img.height, right = -1, bottom = -1;
        look.whites = 0;
        for (int yy = 0; yy < img.height; ++yy)
          for (int xx = 0; xx < img.width; ++xx)
            if (img.At(xx, yy) == 0xFFFFFF) {
              ++look.whites;
              left = std::min(left, xx), top = std::min(top, yy), right = std::max(right, xx), bottom = std::max(bottom, yy);
            }
        look.inPage.assign(colours.size(), 0);
        for (int yy = top; yy <= bottom; ++yy)
          for (int xx = left; xx <= right; ++xx)
            for (size_t k = 0; k < colours.size(); ++k) look.inPage[k] += img.At(xx, yy) == colours[k];
        return look.whites > 2000 && std::all_of(look.inPage.begin(), look.inPage.end(), [](int64_t n) { return n > 0; });
      },
      20000);
}

std::string Counts(const PageLook& look) {
  std::string r = std::to_string(look.whites) + " page pixels;";
  for (int64_t n : look.inPage) r += " " + std::to_string(n);
  return r + " of the colours over the page";
}

constexpr uint32_t kTagColour = 0xFFFF00, kDecorationColour = 0xFF00FF;

// The page hides what the room canvas draws under it; the name tag of a user in front of
// it, with its decoration, is drawn again on the page's overlay canvas.
TEST_F(SeeThroughTest, ADecoratedNameTagInFrontOfAPageShowsOverThePage) {
  XObserver x;
  ASSERT_TRUE(x.Ok());
  room->SetBackground(Solid(300, 200, fw::Color::RGB(200, 30, 30)));
  auto u = Ann(120, 60);
  u->tag = Solid(40, 12, fw::Color::FromInteger(kTagColour));
  DecorationManager::CacheInMemory(
      7, "", "plain", "", Solid(20, 10, fw::Color::FromInteger(kDecorationColour))->ToData(fw::Picture::FormatPNG).ToString());
  u->currentDecorationID = 7;

  // Users and name tags stand in front of a page on layer 0.
  PageSpot(200, 140, 0, "/white.html", "white");
  ASSERT_FALSE(HasFailure());

  // The window shows the white page with the magenta decoration inside it.
  PageLook look;
  EXPECT_TRUE(ShowsInPage(x, w->Title(), *room, {kDecorationColour}, look)) << Counts(look);
  room->user.clear();
  room->userLayered.clear();
}

// A click on another user in the room starts a whisper to that user: the room dims the
// user left out, but over the page, which hides the room there, that user's tag and
// decoration show whole.
TEST_F(SeeThroughTest, OverAPageAUserAWhisperLeavesOutShowsItsTagAndDecorationWhole) {
  DisplayPointerLock pointerLock;
  XObserver x;
  XPointer pointer;
  ASSERT_TRUE(x.Ok() && pointer.Ok()) << "no X display with XTest";
  room->SetBackground(Solid(300, 200, fw::Color::RGB(200, 30, 30)));
  w->ApplyRoomFit();  // as a new background is fitted to the view
  room->currentUserId = 1;
  room->error = false;  // as on a connection: the room answers the pointer
  auto ann = Ann(120, 60);
  ann->tag = Solid(40, 12, fw::Color::FromInteger(kTagColour));
  DecorationManager::CacheInMemory(
      7, "", "plain", "", Solid(20, 10, fw::Color::FromInteger(kDecorationColour))->ToData(fw::Picture::FormatPNG).ToString());
  ann->currentDecorationID = 7;
  // Bob stands beside the page, his green face in the room's own picture.
  constexpr uint32_t kFace = 0x00C800;
  auto bob = Ann(265, 150, 6, "Bob");
  bob->Smiley = std::make_shared<PropInfo>(1, 0u, int16_t(21 - 10), int16_t(21 - 10), 0, Solid(20, 20, fw::Color::FromInteger(kFace)));
  bob->Smiley->fadein = 10;
  PageSpot(200, 140, 0, "/white.html", "white");
  ASSERT_FALSE(HasFailure());

  PageLook look;
  ASSERT_TRUE(ShowsInPage(x, w->Title(), *room, {kDecorationColour}, look)) << Counts(look);
  // Bob's face, found on the window.
  const auto& img = *look.image;
  int64_t sx = 0, sy = 0, n = 0;
  for (int yy = 0; yy < img.height; ++yy)
    for (int xx = 0; xx < img.width; ++xx)
      if (img.At(xx, yy) == kFace) sx += xx, sy += yy, ++n;
  ASSERT_GT(n, 0) << "Bob's face is not shown";
  std::optional<XObserver::WindowId> main;
  for (auto id : x.WindowsOf(getpid()))
    if (x.IsMapped(id) && x.Title(id) == w->Title()) main = id;
  ASSERT_TRUE(main);
  ASSERT_TRUE(pointer.Click(*main, int(sx / n), int(sy / n)));
  ASSERT_TRUE(RunLoopUntil([&] { return room->IsWhisperTarget(6); }, 20000)) << "the click on Bob started no whisper";
  x.ParkPointer();

  // Ann now wears another tag and decoration, so no window drawn before the whisper can
  // pass for one drawn after it. The room's own picture dims them; over the page they show
  // whole.
  constexpr uint32_t kNewTag = 0x00FFFF, kNewDecoration = 0x0080FF;
  ann->tag = Solid(40, 12, fw::Color::FromInteger(kNewTag));
  DecorationManager::CacheInMemory(
      8, "", "plain", "", Solid(20, 10, fw::Color::FromInteger(kNewDecoration))->ToData(fw::Picture::FormatPNG).ToString());
  ann->currentDecorationID = 8;
  EXPECT_TRUE(ShowsInPage(x, w->Title(), *room, {kNewDecoration, kNewTag}, look)) << Counts(look);
  const int64_t tx = ann->NameXbounds(ann->x), ty = ann->NameYbounds(ann->y);
  EXPECT_NE(room->bufferDbl->Pixels()[size_t((ty + 6) * room->bufferDbl->Width() + tx - 7)] & 0xFFFFFF, kNewDecoration)
      << "the room's own picture shows the decoration dimmed";
  EXPECT_NE(room->bufferDbl->Pixels()[size_t((ty + 6) * room->bufferDbl->Width() + tx + 1)] & 0xFFFFFF, kNewTag)
      << "and the tag";
  room->CancelWhisper();
  room->user.clear();
  room->userLayered.clear();
}

}  // namespace
