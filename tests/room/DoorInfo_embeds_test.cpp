// A spot's web embed on a real room, the view service recorded: placement and parking,
// the page zoom, closing, the page scripts and the refresh throttle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Pref.h"
#include "room/TheRoom.h"
#include "room/embeds/WebViewService.h"
#include "room/model/DoorInfo.h"

namespace {

// Turns the view calls into lines of text, so a test can compare their content and their order as
// plain strings. SetInterfaceBusy adds no line: the flag is kept apart, so an expected list need
// not mention it.
struct Recorder : WebViewService {
  std::vector<std::string> calls;
  // Null means that no room is on show, which makes a spot park its view.
  TheRoom* shown { nullptr };
  bool canvas { true };
  int64_t canvasLeft { 0 }, canvasTop { 42 };
  bool busy { false };
  // The busy flag as it stood at each bounds call. Its value after the move could not show that it
  // had been raised in between.
  std::vector<bool> busyDuringBounds;
  bool throwOnBounds { false };

  void note(const std::string& c) { calls.push_back(c); }
  void NavigateView(int32_t h, const std::string& url) override { note("navigate " + std::to_string(h) + " " + url); }
  void ExecuteScriptView(int32_t h, const std::string& s) override { note("script " + std::to_string(h) + " " + s); }
  void SetZoomView(int32_t h, double z) override { note("zoom " + std::to_string(h) + " " + std::to_string(z)); }
  void SetBoundsView(int32_t h, int32_t l, int32_t t, int32_t r, int32_t b) override {
    // Taken before the throw, while the note comes after it: a failing call leaves its busy state
    // here but no line in calls.
    busyDuringBounds.push_back(busy);
    if (throwOnBounds) throw std::runtime_error("view gone");
    note("bounds " + std::to_string(h) + " " + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) +
         "," + std::to_string(b));
  }
  void SetVisibleView(int32_t h, bool v) override { note("visible " + std::to_string(h) + " " + (v ? "1" : "0")); }
  void SetTransparentView(int32_t h, bool t) override { note("transparent " + std::to_string(h) + " " + (t ? "1" : "0")); }
  void SuspendView(int32_t h) override { note("suspend " + std::to_string(h)); }
  void DestroyView(int32_t h) override { note("destroy " + std::to_string(h)); }
  TheRoom* ShownRoom() override { return shown; }
  bool CanvasOrigin(int64_t& l, int64_t& t) override {
    l = canvasLeft;
    t = canvasTop;
    return canvas;
  }
  void SetInterfaceBusy(bool b) override { busy = b; }

  size_t count(const std::string& prefix) const {
    size_t n = 0;
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test whose result adds 0 or 1. The space that ends a prefix such as "bounds 3 " keeps handle
    // 30 from counting too.
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

// Gives each test one live spot, number 7 with view handle 3, covering 100 by 50 room pixels of
// the room on show. The installed service and the user zoom outlive a test, so TearDown resets
// both.
class EmbedTest : public ::testing::Test {
protected:
  std::shared_ptr<Recorder> views = std::make_shared<Recorder>();
  TheRoom room;
  std::shared_ptr<DoorInfo> spot = std::make_shared<DoorInfo>();
  double savedZoom = Pref::webEmbedZoom;

  void SetUp() override {
    WebViewService::Install(views);
    views->shown = &room;
    spot->id = 7;
    spot->parentroom = &room;
    spot->LeftEdge = 10;
    spot->TopEdge = 20;
    spot->RightEdge = 110;
    spot->BottomEdge = 70;
    spot->webViewerActive = true;
    spot->webViewHandle = 3;
    room.door.push_back(spot);
    // Handle 5 belongs to no spot yet; it shows whether closing handle 3 leaves its neighbour in
    // the list.
    room.createdWebViewHandles = {5, 3};
    Pref::webEmbedZoom = 1.0;
  }
  void TearDown() override {
    WebViewService::Install(nullptr);
    Pref::webEmbedZoom = savedZoom;
    // The room's list shares ownership of spots that point back to the room. The fixture's own
    // reference is released before the room too, because spot is declared after it.
    room.door.clear();
  }
};

TEST_F(EmbedTest, TheViewLiesOverTheSpotAtTheRoomZoomBesideTheCanvasAndParksForAHiddenTab) {
  // The edges are zoomed first and the canvas origin is added afterwards: left 10 x 1.5 + 0 = 15,
  // top 20 x 1.5 + 42 = 72, right 110 x 1.5 = 165, bottom 70 x 1.5 + 42 = 147.
  room.zoom = 1.5f;
  spot->moveWebViewer();
  EXPECT_EQ(views->count("bounds 3 15,72,165,147"), 1u) << ::testing::PrintToString(views->calls);
  EXPECT_EQ(views->busyDuringBounds, std::vector<bool> {true});
  EXPECT_FALSE(views->busy) << "the canvas paints again afterwards";
  EXPECT_FALSE(spot->webParked);

  views->calls.clear();
  views->shown = nullptr;  // another tab is shown
  spot->moveWebViewer();
  // Parking shrinks the view to one pixel far off the screen instead of hiding it. The whole list
  // is compared, so a hide call here would fail the test.
  EXPECT_EQ(views->calls, std::vector<std::string> {"bounds 3 -10000,-10000,-9999,-9999"});
  EXPECT_TRUE(spot->webParked);

  views->calls.clear();
  spot->setWebViewerLoc(false);  // parked, and kept visible off the screen
  EXPECT_EQ(views->calls, (std::vector<std::string> {"bounds 3 -10000,-10000,-9999,-9999", "visible 3 1"}));

  views->calls.clear();
  views->canvas = false;  // no room view: room pixels at the window's corner
  spot->webViewTransparent = true;
  spot->setWebViewerLoc(true);
  // The same zoomed edges without the canvas offset of 42: top 30 and bottom 105. The order counts
  // as well: place, show, then make transparent.
  EXPECT_EQ(views->calls, (std::vector<std::string> {"bounds 3 15,30,165,105", "visible 3 1", "transparent 3 1"}));
  EXPECT_FALSE(spot->webParked);
}

// Building a save puts the room back to what the server holds: the page of a spot a script
// made goes with the spot, and a saved spot's page closes too; measuring changes nothing.
TEST_F(EmbedTest, ASaveClosesThePagesOfTheSpotsItPutsBack) {
  room.ROOMINFOid = 5;
  spot->webViewHandle = 9;  // a close line of its own in the crash log
  auto made = std::make_shared<DoorInfo>();
  made->id = 8;
  made->temp = true;
  made->parentroom = &room;
  made->webViewerActive = true;
  made->webViewHandle = 5;
  room.door.push_back(made);
  // With the first argument true the data is only measured, so both spots and their pages must
  // still be there afterwards.
  EXPECT_FALSE(room.roomdataSEND(true, true).empty());
  EXPECT_EQ(views->count("destroy"), 0u);
  EXPECT_EQ(room.door.size(), 2u);
  // The building pass closes both pages but treats the spots differently: the temporary one leaves
  // the list, the saved one stays as the same object.
  EXPECT_FALSE(room.roomdataSEND(false, true).empty());
  EXPECT_EQ(views->count("destroy 5"), 1u) << ::testing::PrintToString(views->calls);
  EXPECT_EQ(views->count("destroy 9"), 1u);
  EXPECT_EQ(views->count("navigate 5 about:blank"), 1u) << "its sound stops with it";
  EXPECT_FALSE(made->webViewerActive);
  ASSERT_EQ(room.door.size(), 1u);
  EXPECT_EQ(room.door[0], spot);
}

TEST_F(EmbedTest, AFailingViewServiceStillLetsTheCanvasPaint) {
  views->throwOnBounds = true;
  // The exception must reach the caller, yet the busy flag has to be lowered on the way out, or
  // the canvas would stay blocked.
  EXPECT_THROW(spot->moveWebViewer(), std::runtime_error);
  EXPECT_FALSE(views->busy);
}

// The page zoom is room zoom times user zoom, held between 0.25 and 5: 0.1 x 1 gives 0.25 and 2 x
// 3 gives 5. At opacity 50 the user's 1.25 is left out, and a user zoom of -2 counts as 1, since
// clamping the product would have given 0.25.
TEST_F(EmbedTest, ThePageZoomFollowsTheRoomAndTheUserButNotOverTheRoom) {
  struct Case {
    float roomZoom;
    double user;
    int64_t opacity;
    double expected;
    const char* logEnd;
  };
  const Case cases[] = {
      {0.1f, 1.0, 100, 0.25, nullptr},
      {2.0f, 3.0, 100, 5.0, nullptr},
      {1.0f, 1.25, 100, 1.25, "page zoom 1.250 = room 1.00 x user 1.25"},
      {1.0f, 1.25, 50, 1.0,
       "page zoom 1.000 = room 1.00 (over the room: no user zoom; raster 0.000 for monitor 1.00)"},
      {1.0f, -2.0, 100, 1.0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    room.zoom = c.roomZoom;
    Pref::webEmbedZoom = c.user;
    spot->webOpacity = c.opacity;
    // Clears what the previous case applied, so the check below sees a value written by this call.
    spot->webPageZoomApplied = 0;
    views->calls.clear();
    spot->applyWebPageZoom(true);
    // The recorder formats with std::to_string as well, so both sides carry six decimals, as in
    // "zoom 3 0.250000".
    EXPECT_EQ(views->calls, std::vector<std::string> {"zoom 3 " + std::to_string(c.expected)});
    EXPECT_DOUBLE_EQ(spot->webPageZoomApplied, c.expected);
    if (c.logEnd) {
      EXPECT_NE(Globals::DumpCrashLog().find(std::string("[ZOOM] spot 7 ") + c.logEnd), std::string::npos);
    }
  }
}

TEST_F(EmbedTest, AnUnchangedZoomIsSentOnceUnlessForced) {
  room.zoom = 1.0f;
  spot->applyWebPageZoom(false);
  spot->applyWebPageZoom(false);
  EXPECT_EQ(views->count("zoom "), 1u);
  spot->applyWebPageZoom(true);
  EXPECT_EQ(views->count("zoom "), 2u);
  // Even a forced call needs the room, because the zoom is derived from it.
  spot->parentroom = nullptr;
  spot->applyWebPageZoom(true);
  EXPECT_EQ(views->count("zoom "), 2u) << "a spot without a room sends nothing";
}

// A recycled view is destroyed at once. Otherwise the media is stopped, the page blanked, the view
// hidden and suspended, and only then destroyed; the full list is compared, so the order is part
// of the rule.
TEST_F(EmbedTest, ClosingStopsThePageUnlessRecycledAndForgetsTheHandle) {
  const std::string stop =
      "script 3 document.querySelectorAll('video,audio').forEach(function(e){try{e.pause();e.src='';e.load();}catch(_){}});";
  struct Case {
    bool recycle;
    std::vector<std::string> calls;
    const char* line;
  };
  const Case cases[] = {
      {true, {"destroy 3"}, "closeWebEmbed: destroying spot=7 handle=3 (recycle)"},
      {false, {stop, "navigate 3 about:blank", "visible 3 0", "suspend 3", "destroy 3"},
       "closeWebEmbed: destroying spot=7 handle=3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recycle);
    views->calls.clear();
    spot->webViewerActive = true;
    spot->webViewHandle = 3;
    // Handle 3 is listed twice to show that one close takes out one entry: {5, 3, 3} becomes {5,
    // 3}.
    room.createdWebViewHandles = {5, 3, 3};
    spot->webRoomBgSent = "data:x";
    spot->webEmbedDocLoaded = true;
    spot->webMuted = true;
    spot->webEmbedLastURL = "http://a/";
    spot->closeWebEmbed(c.recycle);
    EXPECT_EQ(views->calls, c.calls);
    EXPECT_EQ(room.createdWebViewHandles, (std::vector<int32_t> {5, 3})) << "the first match goes";
    EXPECT_EQ(spot->webViewHandle, -1);
    EXPECT_FALSE(spot->webViewerActive);
    EXPECT_TRUE(spot->webRoomBgSent.empty());
    EXPECT_FALSE(spot->webEmbedDocLoaded);
    EXPECT_TRUE(spot->webMuted) << "the page settings survive a close";
    EXPECT_EQ(spot->webEmbedLastURL, "http://a/");
    // The added line break lets the last log line match too. The second case needs the break in
    // its text, since the log may still hold the first case's line, which goes on with
    // "(recycle)".
    EXPECT_NE((Globals::DumpCrashLog() + "\n").find(c.line), std::string::npos);
  }
  // Without a live view only the page state is cleared.
  views->calls.clear();
  // The loop left the handle at -1 and the spot inactive, so this close has no view to talk to.
  spot->webRoomBgSent = "data:y";
  spot->webEmbedDocLoaded = true;
  spot->closeWebEmbed(false);
  EXPECT_TRUE(views->calls.empty());
  EXPECT_TRUE(spot->webRoomBgSent.empty());
  EXPECT_FALSE(spot->webEmbedDocLoaded);
}

// Values outside 0 to 100 are pulled to the nearer end before a script is built: 150 acts as 100
// and -5 as 0. Full opacity takes a path of its own that leaves webRoomBgSent alone, while the
// lower value clears it.
TEST_F(EmbedTest, PageScriptsRunOnlyOnALiveViewAndOpacityIsClamped) {
  spot->applyWebMute(true);
  ASSERT_EQ(views->count("script 3 "), 1u);
  EXPECT_NE(views->calls[0].find("player.mute()"), std::string::npos);
  EXPECT_NE(views->calls[0].find("m[i].muted=true"), std::string::npos);

  views->calls.clear();
  spot->webRoomBgSent = "kept";
  spot->applyWebOpacity(150);  // counts as 100: the reset script, the refresh state untouched
  ASSERT_GE(views->calls.size(), 1u);
  EXPECT_NE(views->calls[0].find("d.style.backgroundImage='';"), std::string::npos);
  EXPECT_EQ(spot->webRoomBgSent, "kept");
  EXPECT_NE(Globals::DumpCrashLog().find("applyWebOpacity spot=7 pct=100"), std::string::npos);

  views->calls.clear();
  spot->applyWebOpacity(-5);
  ASSERT_GE(views->calls.size(), 1u);
  EXPECT_NE(views->calls[0].find("var o=(0/100);"), std::string::npos);
  EXPECT_TRUE(spot->webRoomBgSent.empty()) << "no room picture here: the page keeps its background";

  views->calls.clear();
  spot->applyTransparentRoomBg(true);  // no room picture: nothing at all
  EXPECT_TRUE(views->calls.empty());
  spot->applyTransparentRoomBg(false);
  EXPECT_EQ(views->count("script 3 (function(){try{var r=document.documentElement;r.style.backgroundImage='';"), 1u);

  views->calls.clear();
  // The spot is still marked active here, so the missing handle alone has to silence the three
  // calls.
  spot->webViewHandle = -1;
  spot->applyWebMute(true);
  spot->applyWebOpacity(20);
  spot->applyTransparentRoomBg(false);
  EXPECT_TRUE(views->calls.empty());
}

TEST_F(EmbedTest, TheRefreshThrottleFollowsTheMeasuredCost) {
  struct Case {
    double cost;
    bool moving;
    double interval;
  };
  // The interval has a floor of 100000 at rest and 50000 while moving. A cost of 5000 raises it to
  // 165000, 33 times the cost, or to 80000, 16 times the cost.
  for (const Case& c : {Case {0, false, 100000}, Case {0, true, 50000}, Case {5000, false, 165000},
                        Case {5000, true, 80000}}) {
    spot->webRoomBgCostUs = c.cost;
    spot->webRoomBgMoving = c.moving;
    EXPECT_DOUBLE_EQ(spot->RoomBgIntervalUs(), c.interval) << c.cost << " " << c.moving;
  }
  // With no earlier cost the first measurement is taken as it is. Later ones are blended in: 4000
  // moves a fifth of the way to the capped 12000, which is 4000 + 1600 = 5600.
  const double first = DoorInfo::NextRoomBgCostUs(0, 4000);
  EXPECT_DOUBLE_EQ(first, 4000);
  EXPECT_DOUBLE_EQ(DoorInfo::NextRoomBgCostUs(first, 20000), 5600) << "20 000 counts as 12 000";

  // A page still loading: the refresh only clears the mark and notes the time.
  spot->webViewTransparent = true;
  // The last case above left cost 5000 and the moving mark set, so the spot starts from an
  // interval of 80000.
  spot->webRoomBgDirty = true;
  spot->webRoomBgLastUs = 0;
  spot->RefreshTransparentRoomBg();
  EXPECT_FALSE(spot->webRoomBgDirty);
  EXPECT_GT(spot->webRoomBgLastUs, 0);
  EXPECT_FALSE(spot->RoomBgRefreshDue()) << "just refreshed";
  EXPECT_TRUE(views->calls.empty());
}

TEST_F(EmbedTest, TheRoomMovesItsLiveEmbedsAndKnowsWhetherItHasOne) {
  // Has a handle but is not marked active: a handle alone must not get a spot moved or counted as
  // an embed.
  auto dead = std::make_shared<DoorInfo>();
  dead->parentroom = &room;
  dead->webViewHandle = 4;
  room.door.push_back(dead);
  // A direct move settles the owed one by clearing this mark, so the fallback that runs later must
  // not send the bounds a second time.
  room.mEmbedsMovePending = true;
  room.zoomWebEmbeds();
  EXPECT_FALSE(room.mEmbedsMovePending);
  EXPECT_EQ(views->count("bounds 3 "), 1u);
  EXPECT_EQ(views->count("bounds 4 "), 0u);
  EXPECT_TRUE(room.hasWebEmbed());
  room.EmbedsMoveFallback();  // nothing owed
  EXPECT_EQ(views->count("bounds "), 1u);
  // The other spot still holds handle 4, yet the room now reports no embed.
  spot->webViewerActive = false;
  EXPECT_FALSE(room.hasWebEmbed());
  room.door.clear();
  EXPECT_FALSE(room.hasWebEmbed());
}

}  // namespace
