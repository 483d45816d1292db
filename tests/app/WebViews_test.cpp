// The web view slot pool over the real main window's room view, as the program installs
// it, with real WebKitGTK views and pages from a loopback HTTP server.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/App.h"
#include "app/WebViewsInstall.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/MessageDialog.h"
#include <fstream>
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "tests/mainwindow/RoomViewFixture.h"
#include "tests/support/CrashRing.h"
#include "tests/support/HttpTestServer.h"
#include "core/Globals.h"
#include "core/Strings.h"
#include "ui/webviews/WebView2.h"
#include "room/embeds/WebViewService.h"
#include "ui/webviews/WebViewMac.h"

namespace {
using namespace kc_test;

// Drives the pool of embedded web views through the WV2 calls and WebViewMac, then judges the
// outcome by return values, the pool's static state, the room view's overlays and the lines left
// in the crash ring. Handles count from 1 and slots from 0, so handle 1 is entry 0 of mInUse,
// mSlotGen and the other per-slot fields. Page loads, prompts and process releases finish on the
// event loop, so the tests run it until a condition holds instead of checking straight after the
// call. The pool's state is static and outlives a test, which is why it is reset at both ends of
// each one.
struct WebViewsTest : RoomViewTest {
  // The program's own application object, made first so that it is the current one and
  // goes with the test (the application tests after this one make theirs).
  std::unique_ptr<AppClass> app;
  std::unique_ptr<HttpTestServer> server;
  void SetUp() override {
    app = std::make_unique<AppClass>();
    RoomViewTest::SetUp();
    WebViewMac::ResetForTests();
    InstallWebViews();
    // Every path is answered with a page titled with that same path, which is how load() and the
    // later checks tell which page a viewer shows.
    server = std::make_unique<HttpTestServer>([](const HttpRequest& r) {
      return HttpReply::Full(200,
                             "<html><head><title>" + r.path + "</title></head><body>page " + r.path +
                                 "</body></html>",
                             {"Content-Type: text/html"});
    });
    ShowAndSettle(*w);
  }
  // All 16 handles are destroyed, claimed or not, so a test may end with views still open. The
  // server goes only after the views have been given back and the hooks removed, and the
  // application object goes last.
  void TearDown() override {
    for (int32_t h = 1; h <= 16; ++h) WebViewMac::DestroyView(h);
    WebViewMac::ResetForTests();
    // The tests put lambdas here that capture their own locals by reference; one left in place
    // would be called with those locals gone.
    WebViewMac::EmbedLoaded = nullptr;
    UninstallWebViews();
    server.reset();
    RoomViewTest::TearDown();
    app.reset();
  }
  // A match says only that the text stands somewhere in the ring, not that the latest call wrote
  // it.
  static bool logged(const std::string& part) {
    for (const auto& line : Globals::mCrashRing)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // The ring's lines that hold the text, in order, each from the text on.
  static std::vector<std::string> linesFrom(const std::string& text) {
    std::vector<std::string> out;
    // The callers clear the ring before the calls they look at, so the result can be compared as
    // an exact list, its length included.
    for (int64_t i = 0; i < Globals::mCrashRingCount; ++i) {
      const std::string& line = Globals::mCrashRing[size_t(i)];
      const size_t at = line.find(text);
      if (at == std::string::npos) continue;
      // Without the web-view call the line was written in.
      out.push_back(line.substr(at, line.find(" {WV2 ", at) - at));
    }
    return out;
  }
  // Loads a page of the server into the handle and waits for it.
  void load(int32_t h, const std::string& path) {
    // A failed ASSERT leaves load() alone; the test that called it runs on.
    ASSERT_EQ(WebView2::WV2_NavigateView(h, server->BaseURL() + path), 0);
    auto v = WebViewMac::ViewerForHandle(h);
    // The title alone can match while the page is still loading, so both conditions are needed.
    // The tests give each load a path different from the one before, as an old title equal to the
    // new path could end the wait too early.
    ASSERT_TRUE(RunLoopUntil([&] { return v->Title() == path && !v->IsLoading(); }, 30000));
  }
};

// A cap of 3 is filled and overrun, then a slot in the middle is freed. With 1 and 3 still held,
// the next claim must give 2 and not 4.
TEST_F(WebViewsTest, ClaimsTakeTheLowestFreeSlotUpToTheCap) {
  WebViewMac::TestMaxViews = 3;
  EXPECT_EQ(WebViewMac::MaxViews(), 3);
  EXPECT_EQ(WebView2::WV2_CreateView(0), 1);
  // The argument has no say in which slot is given: 12345 gets the next free one just as 0 does.
  EXPECT_EQ(WebView2::WV2_CreateView(12345), 2);
  EXPECT_EQ(WebView2::WV2_CreateView(0), 3);
  EXPECT_EQ(WebView2::WV2_CreateView(0), -1);
  EXPECT_TRUE(logged("[MAC-WEB] CreateView: pool exhausted, no free slot of 3"));
  EXPECT_EQ(WebView2::WV2_DestroyView(2), 0);
  EXPECT_EQ(WebView2::WV2_CreateView(0), 2);  // the lowest free one

  // Zero means no override, so the cap returns to 16. Handles 1 to 3 are still held, so the next
  // claims give 4, 5 and 6.
  WebViewMac::TestMaxViews = 0;
  EXPECT_EQ(WebViewMac::MaxViews(), 16);
  for (int32_t want = 4; want <= 6; ++want) EXPECT_EQ(WebView2::WV2_CreateView(0), want);
  EXPECT_EQ(view->WebSlotCount(), 6);
  // The room view has six pairs of viewer and overlay up to here; the seventh claim makes another
  // on demand, at index 6.
  EXPECT_EQ(WebView2::WV2_CreateView(0), 7);  // makes pair 6
  EXPECT_EQ(view->WebSlotCount(), 7);
  EXPECT_TRUE(WebViewMac::mLxWebView[6]);

  // The values lie just outside the valid handles 1 to 16 on both sides, plus a negative one. Each
  // call must refuse them before using handle - 1 as an index.
  for (int32_t bad : {0, 17, -1}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(WebViewMac::ViewerForHandle(bad));
    EXPECT_EQ(WebView2::WV2_NavigateView(bad, "http://127.0.0.1/"), -1);
    EXPECT_EQ(WebView2::WV2_DestroyView(bad), -1);
    EXPECT_EQ(WebView2::WV2_SetBoundsView(bad, 0, 0, 10, 10), -1);
    EXPECT_EQ(WebView2::WV2_SetClickThroughView(bad, 1), -1);
    EXPECT_FALSE(WebViewMac::IsViewFocused(bad));
  }
  EXPECT_TRUE(logged("[MAC-WEB] NavigateView: handle=17 viewer nil"));
  // Handle 1 is claimed at this point, so the -1 and the 0.0 are the fixed answers of these two
  // calls and not a refusal of the handle.
  EXPECT_EQ(WebView2::WV2_SuspendView(1), -1);
  EXPECT_EQ(WebView2::WV2_GetRasterScaleView(1), 0.0);
}

// A slot's first claim sets its viewer up for media and puts the program's permission handler
// in place of the framework's, saying so a step at a time; set up again, the viewer still
// carries that one handler alone.
TEST_F(WebViewsTest, AClaimedSlotsMediaSetUpIsLoggedStepByStep) {
  // The order is part of what is checked, since the lines are compared index by index. The entry
  // at index 5 is only a prefix: the id follows it.
  const std::vector<std::string> steps = {
      "Linux WebKitGTK:   depth=0 widget=WebKitWebView",
      "Linux WebKitGTK: media_playback_allows_inline=true",
      "Linux WebKitGTK: enable_mediasource=true",
      "Linux WebKitGTK: hardware_acceleration_policy=NEVER",
      "Linux WebKitGTK: permission-request handlers removed=1 (the framework's own handler; 1 expected)",
      "Linux WebKitGTK: our permission handler connected id=",
      "Linux WebKitGTK: enable_media_stream=true (camera/microphone ask first)",
      "Linux WebKitGTK: enable_webrtc=true",
      "Linux WebKitGTK: can_focus + focus_on_click enabled",
      "Linux WebKitGTK: autoplay + media settings applied",
  };
  struct Case {
    const char* name;
    std::function<void()> run;
  } cases[] = {
      {"first claim", [] { ASSERT_EQ(WebView2::WV2_CreateView(0), 1); }},
      {"set up again", [] { WebViewMac::EnableAutoplay(*WebViewMac::ViewerForSlot(0)); }},
  };
  // Clearing the ring for each case keeps the first run's lines out of the second's count. On the
  // second run the one handler removed is the program's own from the first run, as the framework's
  // has already gone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearCrashRing();
    c.run();
    auto got = linesFrom("Linux WebKitGTK:");
    ASSERT_EQ(got.size(), steps.size()) << ::testing::PrintToString(got);
    for (size_t i = 0; i < steps.size(); ++i) {
      if (i == 5) {  // the handler's id, whatever it is, but never 0
        EXPECT_EQ(got[i].substr(0, steps[i].size()), steps[i]);
        // GLib's signal handler ids are greater than 0 for a successful connection, so a 0 here
        // would mean that no handler was connected.
        EXPECT_GT(std::stoll(got[i].substr(steps[i].size())), 0) << got[i];
      } else {
        EXPECT_EQ(got[i], steps[i]);
      }
    }
  }
}

// The slot's generation goes up by one for a real navigation and by one when the view is given
// back, but not for a blank page: g0, then g0 + 1, still g0 + 1, then g0 + 2. Work begun for an
// earlier page can be told from the current one by this number.
TEST_F(WebViewsTest, GenerationsMoveOnNavigationAndGiveBack) {
  const int32_t h = WebView2::WV2_CreateView(0);
  ASSERT_EQ(h, 1);
  // Read after the claim, so the steps counted below do not depend on what claiming itself does to
  // the number.
  const int64_t g0 = WebViewMac::mSlotGen[0];
  std::vector<std::string> loads;
  WebViewMac::EmbedLoaded = [&](int64_t slot, double begin, double load, const std::string& url) {
    EXPECT_EQ(slot, 0);
    EXPECT_GE(begin, 0);
    EXPECT_GE(load, 0);
    loads.push_back(url);
  };
  load(h, "/first");
  EXPECT_EQ(WebViewMac::mSlotGen[0], g0 + 1);
  // The report of the load may come later than the title that load() waits for, so it gets a wait
  // of its own.
  ASSERT_TRUE(RunLoopUntil([&] { return !loads.empty(); }, 10000));
  EXPECT_EQ(loads[0], server->BaseURL() + "/first");
  // The blank address is recognised in any letter case. Going there also drops the running timing,
  // so the start stamp is 0 again.
  EXPECT_EQ(WebView2::WV2_NavigateView(h, "ABOUT:BLANK"), 0);
  EXPECT_EQ(WebViewMac::mSlotGen[0], g0 + 1);
  EXPECT_EQ(WebViewMac::mNavStartUs[0], 0);
  EXPECT_EQ(WebView2::WV2_DestroyView(h), 0);
  EXPECT_EQ(WebViewMac::mSlotGen[0], g0 + 2);
  EXPECT_FALSE(WebViewMac::mInUse[0]);
  EXPECT_EQ(WebView2::WV2_NavigateView(h, server->BaseURL() + "/x"), -1);  // free now
}

// The stamps are written straight into slot 3, with no view claimed, so the timing rules are
// tested without a real load. A start stamp other than 0 means that a load is being timed.
TEST_F(WebViewsTest, TimingKeepsItsStampsOverAnAboutCompletion) {
  WebViewMac::mNavStartUs[3] = 1000;
  WebViewMac::mNavBeginUs[3] = 0;
  int reports = 0;
  WebViewMac::EmbedLoaded = [&](int64_t, double begin, double load, const std::string&) {
    ++reports;
    EXPECT_GT(begin, 0);
    EXPECT_EQ(load, 0);  // no begin event: all of it counts as begin
  };
  // The completion of an about: page is not the one being timed: it reports nothing and leaves the
  // start stamp for the real page that follows.
  WebViewMac::NoteDocumentComplete(3, "About:Blank");
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(WebViewMac::mNavStartUs[3], 1000);
  // The real page's completion reports once and sets the start stamp back to 0, which ends the
  // timing.
  WebViewMac::NoteDocumentComplete(3, "http://127.0.0.1/p");
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(WebViewMac::mNavStartUs[3], 0);
  WebViewMac::mNavStartUs[3] = 1000;
  WebViewMac::NoteDocumentBegin(3);
  const double first = WebViewMac::mNavBeginUs[3];
  // Only the first begin event of a load counts; a second must not move the stamp, or the begin
  // time reported would grow.
  WebViewMac::NoteDocumentBegin(3);
  EXPECT_EQ(WebViewMac::mNavBeginUs[3], first);
  // Slots 16 and -1 lie outside the pool's 0 to 15. There is no result to check: the calls have to
  // return without touching the arrays.
  WebViewMac::NoteDocumentBegin(16);
  WebViewMac::NoteDocumentBegin(-1);
}

// Giving a view back starts a delayed release of its web process. The delayed step looks at the
// slot again when it runs and leaves the process alone if the slot has been claimed meanwhile.
TEST_F(WebViewsTest, AFreedSlotLetsItsWebProcessGoUnlessTakenAgain) {
  // The delay is cut to 100 ms to keep the test short; the log line further down says "a minute"
  // whatever the delay is.
  WebViewMac::releaseDelayMs = 100;
  int32_t h = WebView2::WV2_CreateView(0);
  load(h, "/a");
  WebView2::WV2_DestroyView(h);
  // The event loop does not run between the destroy and this claim, so the delayed step cannot
  // come in between.
  ASSERT_EQ(WebView2::WV2_CreateView(0), h);  // claimed again within the delay
  ASSERT_TRUE(RunLoopUntil([&] { return logged("slot=0 in use again: its WebContent process stays"); }, 15000));
  WebView2::WV2_DestroyView(h);
  ASSERT_TRUE(RunLoopUntil([&] { return logged("a closed embed's web process ended"); }, 15000));
  EXPECT_TRUE(logged("[MAC-WEB] slot=0 free for a minute: its web process goes"));
  // The slot still serves a page afterwards.
  h = WebView2::WV2_CreateView(0);
  load(h, "/again");
}

TEST_F(WebViewsTest, PlacementParksShowsAndHides) {
  const int32_t h = WebView2::WV2_CreateView(0);
  auto v = WebViewMac::ViewerForHandle(h);
  auto ov = view->WebOverlayAt(0);
  // The four numbers are left, top, right and bottom, not a size: 110 - 10 and 70 - 20 give 100 x
  // 50.
  EXPECT_EQ(WebView2::WV2_SetBoundsView(h, 10, 20, 110, 70), 0);
  EXPECT_EQ(v->Left(), 10);
  EXPECT_EQ(v->Width(), 100);
  EXPECT_EQ(ov->Height(), 50);
  EXPECT_TRUE(logged("SetBounds handle=1 pedido=(10,20) 100x50 quedo=(10,20) 100x50 visible=False"));
  // The left edge is -9998 and not -10000, so this counts as ordinary bounds. The width would be
  // -9999 - -9998 = -1 and is held at 1.
  EXPECT_EQ(WebView2::WV2_SetBoundsView(h, -9998, -10000, -9999, -9999), 0);  // not a park
  EXPECT_FALSE(WebViewMac::mParked[0]);
  EXPECT_EQ(v->Width(), 1);
  EXPECT_EQ(WebView2::WV2_SetBoundsView(h, 10, 20, 110, 70), 0);
  // With its corner at -10000, -10000 the same call means parking. The viewer then reads as
  // visible and has its width of 100, not the 1 x 1 of the rectangle given.
  EXPECT_EQ(WebView2::WV2_SetBoundsView(h, -10000, -10000, -9999, -9999), 0);
  EXPECT_TRUE(WebViewMac::mParked[0]);
  EXPECT_TRUE(v->Visible());
  EXPECT_EQ(v->Width(), 100);
  // Showing a parked view returns 0 like a success but is held back, whereas hiding it two lines
  // on takes effect at once.
  EXPECT_EQ(WebView2::WV2_SetVisibleView(h, 1), 0);
  EXPECT_TRUE(logged("SetVisible handle=1 visible=1 BLOCKED (still parked)"));
  EXPECT_EQ(WebView2::WV2_SetVisibleView(h, 0), 0);
  EXPECT_FALSE(v->Visible());
  // Real bounds end the parking but do not undo the hide made meanwhile; the view appears only
  // with the next SetVisibleView.
  EXPECT_EQ(WebView2::WV2_SetBoundsView(h, 5, 5, 55, 55), 0);
  EXPECT_TRUE(logged("SetBounds handle=1 UNPARK -> (5,5) 50x50"));
  EXPECT_FALSE(v->Visible());
  EXPECT_EQ(WebView2::WV2_SetVisibleView(h, 1), 0);
  EXPECT_TRUE(v->Visible());
}

TEST_F(WebViewsTest, ScriptsZoomAndTransparencyReachThePage) {
  const int32_t h = WebView2::WV2_CreateView(0);
  WebView2::WV2_SetBoundsView(h, 0, 0, 200, 100);
  WebView2::WV2_SetVisibleView(h, 1);
  load(h, "/page");
  // The script around the title takes 18 characters, 16 before the letters and 2 after, so 102
  // letters make exactly 120, the longest text that is logged whole.
  const std::string s120 = "document.title='" + std::string(120 - 18, 'a') + "';";
  ASSERT_EQ(s120.size(), 120u);
  EXPECT_EQ(WebViewMac::ScriptLogText(s120), s120);
  EXPECT_EQ(WebViewMac::ScriptLogText(s120 + "b"), s120 + "...");
  // A cut inside a two-byte character goes back to its start.
  const std::string wide = std::string(119, 'x') + "\xC3\xA9" + "z";
  // The two-byte character fills bytes 119 and 120, so a cut after 120 bytes would keep half of
  // it. Going back to byte 119 leaves the 119 x's and valid UTF-8.
  EXPECT_EQ(WebViewMac::ScriptLogText(wide), std::string(119, 'x') + "...");
  EXPECT_EQ(WebView2::WV2_ExecuteScriptView(h, s120), 0);
  auto v = WebViewMac::ViewerForHandle(h);
  ASSERT_TRUE(RunLoopUntil([&] { return v->Title() == std::string(102, 'a'); }, 10000));
  EXPECT_EQ(WebView2::WV2_SetZoomView(h, 1.5), 0);
  EXPECT_TRUE(logged("SetZoom handle=1 zoom=1.50 (reads back 1.50)"));
  EXPECT_DOUBLE_EQ(WebViewMac::GetZoomView(h), 1.5);
  EXPECT_DOUBLE_EQ(RoomViewHooks::Current().GetZoomView(h), 1.5);  // the room view's poll reads it
  EXPECT_EQ(WebView2::WV2_SetTransparentView(h, 2), 0);
  EXPECT_TRUE(logged("setTransparent handle=1 transparent=2"));
  EXPECT_FALSE(WebViewMac::IsPlayingAudio(0));
  // Slot 9 has no view and 16 and -1 are no slots at all. The answer leans towards true, so a
  // caller must not read it as proof of sound.
  for (int64_t slot : {9, 16, -1}) EXPECT_TRUE(WebViewMac::IsPlayingAudio(slot)) << slot;  // cannot tell: sounding
  WebView2::WV2_DestroyView(h);
  EXPECT_EQ(WebViewMac::GetZoomView(h), 0);
}

TEST_F(WebViewsTest, APageCannotOpenLocalFiles) {
  const int32_t h = WebView2::WV2_CreateView(0);
  load(h, "/start");
  const auto dir = FreshFolder("local");
  std::ofstream(dir / "secret.html") << "<html><head><title>secret</title></head></html>";
  // The call itself returns 0: the refusal comes later, when the engine asks whether it may load
  // the address, so a caller cannot learn of it from this result.
  EXPECT_EQ(WebView2::WV2_NavigateView(h, "file://" + (dir / "secret.html").string()), 0);
  // The engine asks about the load on its own time: a loaded run takes longer than a pause.
  EXPECT_TRUE(RunLoopUntil([&] { return logged("refused a page of a local scheme: file://"); }, 10000));
  // The refusal is already logged; the extra half second gives a load that went ahead regardless
  // the time to change the title.
  fw::DoEvents(500);
  auto v = WebViewMac::ViewerForHandle(h);
  EXPECT_EQ(v->Title(), "/start");
  // A script of the page cannot reach one either.
  v->ExecuteJavaScript("location.href='file://" + (dir / "secret.html").string() + "';");
  fw::DoEvents(500);
  EXPECT_EQ(v->Title(), "/start");
}

// With 1 the overlay is enabled and takes the input, so pass-through is False; with 0 it is
// disabled yet stays shown, and the clicks reach the page below.
TEST_F(WebViewsTest, ClickThroughSetsTheOverlayAndThePage) {
  const int32_t h = WebView2::WV2_CreateView(0);
  ClearCrashRing();
  auto ov = view->WebOverlayAt(0);
  EXPECT_EQ(WebView2::WV2_SetClickThroughView(h, 1), 0);
  EXPECT_TRUE(ov->Enabled());
  EXPECT_TRUE(ov->Visible());
  EXPECT_TRUE(logged("[MAC-CLT] Canvas slot=0 Enabled=True"));
  EXPECT_EQ(WebView2::WV2_SetClickThroughView(h, 0), 0);
  EXPECT_FALSE(ov->Enabled());
  EXPECT_TRUE(ov->Visible());
  EXPECT_FALSE(WebViewMac::OverlayBlocksClicks(0)) << "a realised overlay lets the clicks through";
  EXPECT_EQ(linesFrom("[MAC-OVL] slot=0 "),
            (std::vector<std::string> {"[MAC-OVL] slot=0 input pass-through=False",
                                       "[MAC-OVL] slot=0 input pass-through=True"}));
  // A free slot's overlay is still set.
  EXPECT_EQ(WebView2::WV2_SetClickThroughView(5, 1), 0);
  EXPECT_TRUE(view->WebOverlayAt(4)->Enabled());
}

// An overlay that shows no window of its own yet keeps showing for two calls in a row (it
// may not be realised yet); the third asking for pass-through has the program hide it.
TEST_F(WebViewsTest, AnOverlayWithoutAWindowIsHiddenOnlyOnTheThirdMiss) {
  ClearCrashRing();
  auto loose = std::make_shared<fw::Canvas>();  // in no window: never realised
  loose->SetBounds(0, 0, 120, 90);
  auto saved = WebViewMac::Room().overlayAt;
  // Only slot 2 gets the loose canvas; the others still go to the real lookup. The lambda refers
  // to locals of this test, so the saved function must be back in place before the test returns.
  WebViewMac::Room().overlayAt = [&](int64_t slot) { return slot == 2 ? loose : saved(slot); };
  auto& service = WebViewService::Get();
  service.SetOverlayInputPassThrough(2, true);
  service.SetOverlayInputPassThrough(2, true);
  EXPECT_FALSE(service.OverlayBlocksClicks(2)) << "two misses already gave up the overlay";
  service.SetOverlayInputPassThrough(2, true);
  EXPECT_TRUE(service.OverlayBlocksClicks(2));
  // Three calls leave a single line: the first two misses are silent, and only the one that gives
  // up on pass-through says why.
  EXPECT_EQ(linesFrom("[MAC-OVL] slot=2 "),
            std::vector<std::string> {"[MAC-OVL] slot=2 Canvas GtkDrawingArea in (none) (120x90) has no GdkWindow of its "
                                      "own, its window is none -> no input window of its own found: pass-through NOT "
                                      "possible, the Canvas stays hidden so the embed keeps its clicks"});
  WebViewMac::Room().overlayAt = saved;
}

TEST_F(WebViewsTest, PermissionRequestsAreAnsweredSafely) {
  const int32_t h1 = WebView2::WV2_CreateView(0), h2 = WebView2::WV2_CreateView(0);
  load(h1, "/one");
  // The embeds belong to spots of the shown room.
  std::shared_ptr<DoorInfo> spots[2];
  // Requests are matched to a spot by its active flag and its handle, so without these spots in
  // the shown room the embeds would be refused and no dialog would come.
  for (int i = 0; i < 2; ++i) {
    spots[i] = std::make_shared<DoorInfo>();
    spots[i]->webViewerActive = true;
    spots[i]->webViewHandle = i == 0 ? h1 : h2;
    room->door.push_back(spots[i]);
  }
  int asked = 0;
  bool answer = false;
  std::function<void()> duringDialog;
  // Takes the place of the dialog: it counts the calls, checks that the site is host and port
  // only, runs whatever the test wants to happen while the dialog is open, and gives the answer
  // set beforehand.
  WebViewMac::AskUser = [&](const std::string& site, const std::string& what) {
    ++asked;
    EXPECT_EQ(site, "127.0.0.1:" + std::to_string(server->Port()));
    EXPECT_FALSE(what.empty());
    if (duringDialog) duringDialog();
    return answer;
  };
  using fw::PermissionRequest;
  // The flags after "media" are microphone, camera and screen capture, in that order. The rows
  // depend on their order: the camera denied by the user blocks the embed, and that is why the
  // microphone request of the last row is refused with no dialog.
  struct Case {
    const char* name;
    int64_t slot;
    std::shared_ptr<PermissionRequest> req;
    bool allowed;
    bool asks;
  } cases[] = {
      {"screen capture", 0, PermissionRequest::Fake("media", false, true, true), false, false},
      {"no device", 0, PermissionRequest::Fake("media"), false, false},
      {"location", 0, PermissionRequest::Fake("geolocation", false, false, false, "WebKitGeolocationPermissionRequest"),
       false, false},
      {"pointer lock", 0, PermissionRequest::Fake("pointer-lock"), true, false},
      {"free slot", 9, PermissionRequest::Fake("media", true, true), false, false},
      {"camera, denied by the user", 0, PermissionRequest::Fake("media", false, true), false, true},
      {"blocked embed", 0, PermissionRequest::Fake("media", true, false), false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = asked;
    // The result is true for refused requests as well: it says that the request was dealt with,
    // not that it was allowed.
    EXPECT_TRUE(WebViewMac::OnPermissionRequest(c.slot, c.req));
    ASSERT_TRUE(RunLoopUntil([&] { return c.req->Answered(); }, 10000));
    EXPECT_EQ(c.req->allowed, c.allowed);
    EXPECT_EQ(asked - before, c.asks ? 1 : 0);
  }
  // Camera and microphone of one embed: one dialog; allowed.
  load(h1, "/two");  // a navigation clears the block
  answer = true;
  auto cam = PermissionRequest::Fake("media", false, true), mic = PermissionRequest::Fake("media", true, false);
  const int before = asked;
  WebViewMac::OnPermissionRequest(0, cam);
  // Both requests are made before the loop runs again, so they are still waiting together when the
  // one dialog opens and share its answer.
  WebViewMac::OnPermissionRequest(0, mic);
  ASSERT_TRUE(RunLoopUntil([&] { return cam->Answered() && mic->Answered(); }, 10000));
  EXPECT_EQ(asked - before, 1);
  EXPECT_TRUE(cam->allowed && mic->allowed);
  // A navigation while the dialog is open: the answer no longer belongs to this page.
  auto late = PermissionRequest::Fake("media", true, true);
  // The answer given is still true, but this navigation moves the slot on while the dialog is
  // open, and a yes meant for the old page must not reach the new one.
  duringDialog = [&] { WebView2::WV2_NavigateView(h1, server->BaseURL() + "/three"); };
  WebViewMac::OnPermissionRequest(0, late);
  ASSERT_TRUE(RunLoopUntil([&] { return late->Answered(); }, 10000));
  EXPECT_FALSE(late->allowed);
  EXPECT_TRUE(logged("answered after the embed changed: denied"));
  // No dialog opens while a web-view call is open: the request waits for its end.
  duringDialog = nullptr;
  load(h1, "/after-call");
  auto waiting = PermissionRequest::Fake("media", true, false);
  // Marks a web-view call as open until WV2CallLeave below. As long as the mark stands, the prompt
  // puts itself off and tries again.
  Globals::WV2CallEnter("NavigateView");
  const int beforeCall = asked;
  WebViewMac::OnPermissionRequest(0, waiting);
  EXPECT_TRUE(logged("[LX perm] embed 0: microphone requested, asking the user: " + server->BaseURL() + "/after-call"));
  // Three tries of the prompt come and go while the call stays open.
  int tries = 0;
  fw::Timer watch;
  watch.SetPeriod(250);
  watch.Action = [&](fw::Timer&) { ++tries; };
  watch.SetRunMode(fw::Timer::Mode::Multiple);
  ASSERT_TRUE(RunLoopUntil([&] { return tries >= 3; }, 10000));
  EXPECT_EQ(asked, beforeCall) << "a dialog opened inside a web-view call";
  EXPECT_FALSE(waiting->Answered());
  Globals::WV2CallLeave();
  watch.SetRunMode(fw::Timer::Mode::Off);
  ASSERT_TRUE(RunLoopUntil([&] { return waiting->Answered(); }, 10000));
  EXPECT_EQ(asked, beforeCall + 1);
  // Two embeds: two dialogs.
  load(h1, "/four");
  load(h2, "/five");
  auto r1 = PermissionRequest::Fake("media", true, false), r2 = PermissionRequest::Fake("media", true, false);
  const int twoBefore = asked;
  WebViewMac::OnPermissionRequest(0, r1);
  WebViewMac::OnPermissionRequest(1, r2);
  ASSERT_TRUE(RunLoopUntil([&] { return r1->Answered() && r2->Answered(); }, 10000));
  EXPECT_EQ(asked - twoBefore, 2);
  // An embed of a room in a background tab is never put to the user.
  auto saved = w->currentroom;
  // An empty room takes the place of the shown one, so no spot of the shown room carries the
  // handle. The request is then denied inside the call itself, with no turn of the loop.
  w->currentroom = std::make_shared<TheRoom>();
  auto hidden = PermissionRequest::Fake("media", false, true);
  WebViewMac::OnPermissionRequest(0, hidden);
  EXPECT_TRUE(hidden->Answered());
  EXPECT_FALSE(hidden->allowed);
  EXPECT_EQ(asked - twoBefore, 2);
  w->currentroom = saved;
  // Queued requests are denied when the slot is given back.
  duringDialog = nullptr;
  auto queued = PermissionRequest::Fake("media", true, false);
  WebViewMac::OnPermissionRequest(1, queued);
  // The loop has not run since the request was queued, so its dialog has not opened. Giving the
  // slot back must answer it at once, or the page would wait for ever, and the answer is no
  // although the dialog would have said yes.
  WebView2::WV2_DestroyView(h2);
  EXPECT_TRUE(queued->Answered());
  EXPECT_FALSE(queued->allowed);
}

// A page that asks again and again while its dialog is open: eight requests wait for the next
// dialog, which answers them together; the rest are refused at once.
TEST_F(WebViewsTest, APageAskingInALoopHasAFewRequestsWaitingAndTheRestRefused) {
  const int32_t h = WebView2::WV2_CreateView(0);
  load(h, "/loop");
  auto spot = std::make_shared<DoorInfo>();
  spot->webViewerActive = true;
  spot->webViewHandle = h;
  room->door.push_back(spot);
  using fw::PermissionRequest;
  std::vector<std::shared_ptr<PermissionRequest>> asked;
  int dialogs = 0;
  WebViewMac::AskUser = [&](const std::string&, const std::string&) {
    // Only the first dialog sends the flood. If the second sent one too, each dialog would bring
    // the next and the test would not end.
    if (++dialogs == 1)
      for (int i = 0; i < 20; ++i) {
        asked.push_back(PermissionRequest::Fake("media", true, false));
        WebViewMac::OnPermissionRequest(0, asked.back());
      }
    return true;
  };
  auto first = PermissionRequest::Fake("media", true, false);
  WebViewMac::OnPermissionRequest(0, first);
  ASSERT_TRUE(RunLoopUntil([&] {
    // all_of is true for an empty list, so the list must also have been filled before the wait may
    // end.
    return first->Answered() && !asked.empty() &&
           std::all_of(asked.begin(), asked.end(), [](const auto& r) { return r->Answered(); });
  }, 10000));
  // One dialog answers the first request and one answers the eight that waited. Of the 20, numbers
  // 0 to 7 are allowed and 8 to 19 refused.
  EXPECT_EQ(dialogs, 2);
  for (size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(asked[i]->allowed, i < 8) << i;
  EXPECT_TRUE(logged("[LX perm] embed 0: microphone denied, 8 requests already waiting: " + server->BaseURL() + "/loop"));
}

TEST_F(WebViewsTest, FindDoorByHandleSearchesTheShownRoomFirst) {
  auto spot = [](int32_t handle, bool active) {
    auto d = std::make_shared<DoorInfo>();
    d->webViewHandle = handle;
    d->webViewerActive = active;
    return d;
  };
  auto inactive = spot(3, false), first = spot(3, true), second = spot(3, true), background = spot(5, true);
  // The inactive spot stands first with the same handle 3, so a search that overlooked the active
  // flag would return it.
  room->door = {inactive, first, second};
  auto other = std::make_shared<TheRoom>();
  other->door = {background};
  w->roomarray.push_back(other);
  // The list of rooms may hold an empty entry, which the search has to step over.
  w->roomarray.push_back(nullptr);
  EXPECT_EQ(WebViewMac::FindDoorByHandle(3, false), first.get());  // shared handle: the first spot
  EXPECT_EQ(WebViewMac::FindDoorByHandle(5, false), nullptr);      // in a background tab
  EXPECT_EQ(WebViewMac::FindDoorByHandle(5, true), background.get());
  auto shown = w->currentroom;
  w->currentroom = nullptr;  // no shown room: every tab is searched
  EXPECT_EQ(WebViewMac::FindDoorByHandle(3, false), nullptr);
  EXPECT_EQ(WebViewMac::FindDoorByHandle(3, true), first.get());
  w->currentroom = shown;
  w->roomarray.pop_back();
  w->roomarray.pop_back();
  EXPECT_FALSE(WebViewMac::RecycleOne(*room));
}

TEST_F(WebViewsTest, PermissionHostShowsOnlyTheSite) {
  const std::string longPage = "about:" + std::string(100, 'p');
  struct Case {
    std::string url, host;
  } cases[] = {
      {"https://user:pw@me@example.org:8443/path?q=1#frag", "example.org:8443"},  // user info to the last @
      {"http://127.0.0.1:8080?x=1", "127.0.0.1:8080"},
      {"https://Example.ORG#top", "Example.ORG"},
      {"about:blank", "about:blank"},
      {"", ""},
      {"file:///etc/passwd", "file:///etc/passwd"},  // nothing left: the address itself
      {"https:///" + std::string(100, 'x'), "https:///" + std::string(71, 'x')},  // its first 80 characters
      {longPage, longPage},
  };
  for (const auto& c : cases) EXPECT_EQ(WebViewMac::PermissionHost(c.url), c.host) << c.url;
}

TEST_F(WebViewsTest, ThePrivacyDialogBlocksByDefaultAndAsksAgainAfterAQuickAllow) {
  std::vector<std::string> seen;
  int rounds = 0;
  // The hook stands in for the user: the button it returns counts as pressed. The first Allow
  // comes at once and is not accepted; the second comes after 850 ms and is.
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) -> fw::MessageDialogButton* {
    ++rounds;
    seen = {d.Title, d.Message, d.Explanation, d.ActionButton.Caption, d.AlternateActionButton.Caption};
    EXPECT_TRUE(d.ActionButton.Default);
    EXPECT_FALSE(d.CancelButton.Visible);
    if (rounds == 1) return &d.AlternateActionButton;  // at once: asked again
    fw::DoEvents(850);
    return &d.AlternateActionButton;
  };
  // Starting from 0 shows that the dialog itself set the time. It must lie ahead of the present
  // one, so that background clicks are still ignored just after the dialog has closed.
  Globals::suppressBgClickUntil = 0;
  EXPECT_TRUE(WebViewMac::AskUserDialog("example.org", "your camera"));
  EXPECT_EQ(rounds, 2);
  EXPECT_GT(Globals::suppressBgClickUntil, fw::Microseconds());
  EXPECT_EQ(seen, (std::vector<std::string> {"Privacy", "The web page in this room wants to use your camera.",
                                             "Site: example.org\n\n" + Strings::webperm_explain(), "Block",
                                             "Allow"}));
  // ActionButton is the Block button, and pressing it needs no waiting time: the first press
  // already gives false.
  fw::MessageDialog::TestHook = [](fw::MessageDialog& d) { return &d.ActionButton; };
  EXPECT_FALSE(WebViewMac::AskUserDialog("example.org", "your microphone"));
  fw::MessageDialog::TestHook = nullptr;
}

}  // namespace


namespace {
using namespace kc_test;

TEST_F(WebViewsTest, ARoomsTearDownGivesItsViewsBack) {
  auto other = std::make_shared<TheRoom>();
  const int32_t a = WebView2::WV2_CreateView(0), b = WebView2::WV2_CreateView(0);
  load(a, "/a");
  WebView2::WV2_SetBoundsView(a, 0, 0, 100, 100);
  WebView2::WV2_SetVisibleView(a, 1);
  // The -1 stands for a claim that failed. The tear-down must pass over it and still give back b,
  // which comes after it.
  other->createdWebViewHandles = {a, -1, b};
  const int64_t gen = WebViewMac::mSlotGen[0];
  other->Destroy();
  EXPECT_FALSE(WebViewMac::mInUse[0]);
  EXPECT_FALSE(WebViewMac::mInUse[1]);
  EXPECT_GT(WebViewMac::mSlotGen[0], gen);
  EXPECT_TRUE(other->createdWebViewHandles.empty());
  // The viewer stays in its slot after being given back; it is hidden at once, while its page goes
  // to about:blank only as the loop runs.
  auto v = WebViewMac::ViewerForSlot(0);
  EXPECT_FALSE(v->Visible());
  EXPECT_TRUE(RunLoopUntil([&] { return v->URL() == "about:blank"; }, 10000));
}

}  // namespace
