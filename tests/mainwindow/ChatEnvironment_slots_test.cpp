/*
 * Exercises a room view's canvas, its web slots and the controls laid out around it, on top of a
 * fixture that supplies the view, window and room. The slot tests grow the overlays, have viewers
 * made on demand, and check stacking order, tip-box hits and how live embeds follow scrolling. The
 * poll tests replace the embed hooks: a tick reads web state and reported zoom from maps and
 * leaves its effects in lists. The tick counter is static to ChatEnvironment and would carry over
 * between tests, so that fixture zeroes it on both sides.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/Pref.h"
#include "mainwindow/roomview/RoomViewLayout.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Label.h"
#include "platform/gui/Slider.h"
#include "platform/gui/TextField.h"
#include "platform/loop/Loop.h"
#include "platform/web/HTMLViewer.h"
#include "room/embeds/WebViewService.h"
#include "room/model/DoorInfo.h"
#include "tests/mainwindow/RoomViewFixture.h"

namespace {
using namespace kc_test;

using SlotTest = RoomViewTest;

TEST_F(SlotTest, AFreshRoomViewHasSixHiddenSlotsAndNoWebEngine) {
  EXPECT_EQ(view->WebSlotCount(), 6);
  EXPECT_FALSE(view->WebSlotFailed());
  EXPECT_FALSE(view->WV2PollTimer().Enabled());
  for (int64_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(view->WebViewerIfMade(i));  // no web view until a slot loads a page
    auto overlay = view->WebOverlayAt(i);
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->Visible());
    EXPECT_FALSE(overlay->AcceptFocus());
    EXPECT_FALSE(overlay->TabStop());
    EXPECT_EQ(view->ControlByName("webOverlay", i), overlay);
  }
  // The two nearest indexes outside the range, -1 and the count itself (6 here), must give null
  // and not an element.
  for (int64_t bad : {int64_t(-1), view->WebSlotCount()}) {
    EXPECT_FALSE(view->WebViewerAt(bad));
    EXPECT_FALSE(view->WebOverlayAt(bad));
  }
  EXPECT_TRUE(view->bg->AcceptFocus());
  // The canvas's opening lets text and picture or video files be dropped on it, under the finger.
  const auto& drops = view->bg->AcceptedDrops();
  for (const char* kind : {"text", "file:png", "file:webp", "file:mp4"})
    EXPECT_NE(std::find(drops.begin(), drops.end(), kind), drops.end()) << kind;
  EXPECT_EQ(std::find(drops.begin(), drops.end(), "file:txt"), drops.end());
  EXPECT_EQ(view->bg->Cursor(), fw::MouseCursor::FingerPointer());
  EXPECT_EQ(view->ControlByName("bg"), view->bg);
}

TEST_F(SlotTest, SlotsGrowOneAtATimeToSixteenAndThenStop) {
  EXPECT_TRUE(view->AddWebSlot());
  // Slots are numbered from 0, so the seventh one is logged as slot 6.
  EXPECT_EQ(RingLines("[MAC-WEB] AddWebSlot: slot 6 made (viewer + canvas cloned), 7 slots now").size(), 1u);
  // Nine more calls, for slots 7 to 15, take the count from 7 to 16.
  for (int i = 7; i < 16; ++i) EXPECT_TRUE(view->AddWebSlot());
  EXPECT_EQ(view->WebSlotCount(), 16);
  ASSERT_TRUE(view->WebOverlayAt(15));
  EXPECT_EQ(view->ControlByName("webOverlay", 15), view->WebOverlayAt(15));
  EXPECT_FALSE(view->WebOverlayAt(15)->Visible());
  // At the limit the call returns false, leaves the count alone and also shows as a failure
  // through WebSlotFailed.
  EXPECT_FALSE(view->AddWebSlot());
  EXPECT_EQ(view->WebSlotCount(), 16);
  EXPECT_TRUE(view->WebSlotFailed());
}

TEST_F(SlotTest, AFailedSlotIsLoggedOnceAndLatches) {
  // The maker throws, so no canvas comes of the call: the log line carries the thrown text and
  // canvas index -1, and the count must stay at 6.
  view->overlayMaker = []() -> std::shared_ptr<fw::Canvas> { throw fw::RuntimeException("no canvas"); };
  EXPECT_FALSE(view->AddWebSlot());
  EXPECT_EQ(view->WebSlotCount(), 6);
  EXPECT_EQ(RingLines("[MAC-WEB] AddWebSlot: slot 6 NOT made (viewer index 6, canvas index -1) no canvas; no more "
                      "slots this session")
                .size(),
            1u);
  // Clearing the maker takes away the cause of the failure. The next call is still refused, which
  // shows that the first failure is remembered.
  view->overlayMaker = nullptr;
  EXPECT_FALSE(view->AddWebSlot());
  // This shorter text would match a success line as well, so a count of one proves that the second
  // call logged nothing.
  EXPECT_EQ(RingLines("[MAC-WEB] AddWebSlot").size(), 1u);
}

TEST_F(SlotTest, TipBoxesAvoidShownViewersAndOverlaysWhereverTheCanvasStands) {
  auto viewer = view->WebViewerAt(2);
  ASSERT_TRUE(viewer);
  EXPECT_EQ(view->WebViewerIfMade(2), viewer);
  EXPECT_EQ(view->WebViewerAt(2), viewer);  // made once
  auto overlay = view->WebOverlayAt(4);
  viewer->SetBounds(100, 100, 200, 100);
  overlay->SetBounds(400, 0, 50, 50);
  // left and top are measured from the canvas, while the viewer and overlay bounds are in the
  // view's coordinates; canvasLeft is the offset between them.
  struct Case {
    const char* what;
    int64_t canvasLeft;
    bool viewerShown, overlayShown;
    int64_t left, top;
    bool hits;
  };
  // The viewer spans x 100 to 300. With the canvas at 0 a box at 150 lies on it; with the canvas
  // at 200 the same box lands at 350 and misses, while -50 lands at 150 and hits again. The
  // overlay spans x 400 to 450, so a box at 410 lies on it.
  const Case cases[] = {
      {"over the shown viewer", 0, true, false, 150, 150, true},
      {"the same box once the canvas moved right", 200, true, false, 150, 150, false},
      {"a box moved with the canvas", 200, true, false, -50, 150, true},
      {"the viewer hidden", 0, false, false, 150, 150, false},
      {"a shown overlay whose viewer is hidden", 0, false, true, 410, 10, true},
      {"the overlay hidden", 0, false, false, 410, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view->bg->SetBounds(c.canvasLeft, 0, 512, 384);
    viewer->SetVisible(c.viewerShown);
    overlay->SetVisible(c.overlayShown);
    EXPECT_EQ(view->RectHitsEmbed(c.left, c.top, 10, 10), c.hits);
  }
  // The canvas itself never counts, however it lies.
  viewer->SetVisible(false);
  overlay->SetVisible(false);
  // The box lies wholly on the canvas and both embeds are hidden, so a hit could come only from
  // counting the canvas.
  EXPECT_FALSE(view->RectHitsEmbed(10, 10, 100, 100));
}

TEST_F(SlotTest, ChildrenStandInTheirRowsOrderAndALateViewerGoesUnderTheOverlays) {
  std::vector<std::string> names;
  // Joining name and index lets one comparison check both which children exist and their order. No
  // viewer is listed, since none has been made yet.
  for (const auto& c : view->Controls()) names.push_back(c->Name() + "#" + std::to_string(c->Index()));
  std::vector<std::string> want {"bg#-1"};
  for (int i = 0; i < 6; ++i) want.push_back("webOverlay#" + std::to_string(i));
  EXPECT_EQ(names, want);
  for (const auto& r : ChatEnvironment::ChildRows()) {
    SCOPED_TRACE(r.name + std::to_string(r.index));
    EXPECT_EQ(r.width, 512);
    EXPECT_EQ(r.height, 384);
    EXPECT_FALSE(r.visible && r.name != "bg");
  }
  ASSERT_TRUE(view->AddWebSlot());
  // This viewer is made after all the overlays, so it has to be inserted low in the child list;
  // appended at the end, it would cover them.
  auto viewer = view->WebViewerAt(6);
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->Index(), 6);
  EXPECT_EQ(view->ControlByName("webHtmlViewer", 6), viewer);
  EXPECT_FALSE(viewer->Visible());
  EXPECT_EQ(viewer->Width(), 512);
  EXPECT_EQ(view->Controls()[1], viewer);  // above the canvas, below every overlay
  auto late = view->WebOverlayAt(6);
  EXPECT_TRUE(late->Enabled());
  EXPECT_FALSE(late->Visible());
  EXPECT_EQ(late->Left(), 0);
  EXPECT_EQ(late->Width(), 512);
  EXPECT_EQ(view->Controls().back(), late);
}

TEST_F(SlotTest, ThePollTimerStopsOnceNoTabHasALiveEmbed) {
  auto spot = std::make_shared<DoorInfo>();
  spot->webViewerActive = true;
  room->door.push_back(spot);
  view->StartPollTimer();
  ASSERT_TRUE(view->WV2PollTimer().Enabled());
  fw::DoEvents(250);  // ticks with a live embed keep it running
  EXPECT_TRUE(view->WV2PollTimer().Enabled());
  spot->webViewerActive = false;
  // Clearing the flag does not stop the timer by itself. A later tick has to notice it, so the
  // loop runs until that happens or the limit passes.
  EXPECT_TRUE(RunLoopUntil([&] { return !view->WV2PollTimer().Enabled(); }, 10000));
}

TEST_F(SlotTest, ScrollingMovesOnlyTheLiveEmbedsOfTheShownRoom) {
  // Each live embed's view is placed (or parked) through the view service.
  struct Views : WebViewService {
    std::vector<int32_t>* moved;
    explicit Views(std::vector<int32_t>* m) : moved(m) {}
    // Only the handle is kept; the tests count the calls and do not look at the bounds.
    void SetBoundsView(int32_t h, int32_t, int32_t, int32_t, int32_t) override { moved->push_back(h); }
  };
  std::vector<int32_t> moved;
  WebViewService::Install(std::make_shared<Views>(&moved));
  // Takes the service out however the test ends, because the service points at the local list.
  // Being declared after that list, this guard is destroyed before it.
  struct Restore {
    ~Restore() { WebViewService::Install(nullptr); }
  } restore;
  int32_t handle = 0;
  // Spots 1 and 3 are live and spot 2 is not, hence the two moves expected from each pass.
  for (bool live : {true, false, true}) {
    auto spot = std::make_shared<DoorInfo>();
    spot->webViewerActive = live;
    spot->webViewHandle = ++handle;
    spot->parentroom = room.get();
    room->door.push_back(spot);
  }
  view->RepositionWebEmbeds();
  EXPECT_EQ(moved.size(), 2u);
  moved.clear();
  w->vBar()->SetMaximum(100);
  w->vBar()->SetValue(10);  // the scroll bar moves the canvas, then the embeds with it
  EXPECT_EQ(view->bg->Top(), -10);
  EXPECT_EQ(moved.size(), 2u);
  moved.clear();
  // With no room shown, the same two live spots must not be moved.
  const auto shown = w->currentroom;
  w->currentroom.reset();
  view->RepositionWebEmbeds();
  w->currentroom = shown;
  EXPECT_TRUE(moved.empty());
}

TEST_F(SlotTest, TheLayoutWritesTheChatRowBelowTheRoomAndNothingTheSecondTime) {
  Pref::chatBarCompact = false;
  Pref::chatBarPinned = false;
  view->SetBounds(0, 62, 900, 506);
  view->bg->SetBounds(144, 0, 512, 384);
  w->hBar()->SetVisible(false);
  w->hBar()->SetValue(0);
  w->vBar()->SetValue(0);
  ASSERT_GE(w->Height(), 560);
  // The left of -50 is raised to 0 and the top of 10 is kept. The result is false when something
  // moved and true when everything already stood in place.
  EXPECT_FALSE(view->SetEnvoLocation(-50, 10, false));  // the canvas moves to (0, 10)
  EXPECT_EQ(view->bg->Left(), 0);
  EXPECT_EQ(view->bg->Top(), 10);
  view->SetEnvoLocation(144, 0, false);
  // The view's top plus the canvas height: the row starts at 446 in the window's coordinates.
  const int64_t labelTop = 62 + 384;
  EXPECT_EQ(w->StaticText2()->Top(), labelTop);
  EXPECT_EQ(w->population()->Top(), labelTop);
  EXPECT_EQ(w->TextField2()->Top(), labelTop + RoomViewLayout::SaneHeight(w->StaticText2()->Height()));
  // The row is inset by 10 on both sides: it starts at 144 + 10 = 154 and ends at 646, where the
  // canvas ends at 656.
  EXPECT_EQ(w->TextField2()->Left(), 154);
  EXPECT_EQ(w->btnEmojiPicker()->Left() + w->btnEmojiPicker()->Width(), 154 + 492);
  // The scroll bar ends where the labels begin, so it lies over the bottom of the canvas.
  EXPECT_EQ(w->hBar()->Top(), labelTop - w->hBar()->Height());
  EXPECT_TRUE(view->SetEnvoLocation(144, 0, false));
  view->resetbgloc();
  EXPECT_EQ(view->bg->Left(), 0);
  EXPECT_EQ(view->bg->Top(), 0);
}

}  // namespace

namespace {
using namespace kc_test;

// Spots of the shown room whose web state the poll reads through the embed hooks.
class PollTest : public RoomViewTest {
protected:
  void SetUp() override {
    RoomViewTest::SetUp();
    ChatEnvironment::linuxZoomCounter = 0;
    auto& h = RoomViewHooks::Current();
    h.WebState = [this](DoorInfo& d) { return web[d.id]; };
    h.GetZoomView = [this](int64_t handle) { return reported[handle]; };
    // The sign records the force argument: a positive id was forced, a negative one was not.
    h.applyWebPageZoom = [this](DoorInfo& d, bool force) { applied.push_back(force ? d.id : -d.id); };
    h.RoomBgRefreshDue = [](DoorInfo& d) { return d.id != 3; };
    h.RefreshTransparentRoomBg = [this](DoorInfo& d) { refreshed.push_back(d.id); };
    for (int64_t id : {1, 2, 3, 4}) {
      auto spot = std::make_shared<DoorInfo>();
      spot->id = id;
      spot->webViewerActive = id != 4;
      room->door.push_back(spot);
    }
    // In order: the view's handle, the zoom that was set, and whether the room picture behind it
    // is dirty.
    web[1] = {0, 1.0, true};    // the engine reports 1.25: set again
    web[2] = {1, 1.0, false};   // within 0.001: left alone
    web[3] = {-1, 1.0, true};   // no view; its picture is not due
    web[4] = {2, 1.0, true};    // not live
    // Keyed by handle, not by spot id. Handle 2 belongs to spot 4 and is far off its set zoom, so
    // it would be set again if spots that are not live were checked.
    reported = {{0, 1.25}, {1, 1.0009}, {2, 2.0}};
  }
  void TearDown() override {
    ChatEnvironment::linuxZoomCounter = 0;
    RoomViewTest::TearDown();
  }
  std::map<int64_t, RoomViewHooks::SpotWeb> web;
  std::map<int64_t, double> reported;
  std::vector<int64_t> applied, refreshed;
};

TEST_F(PollTest, EveryTickRefreshesDuePicturesAndEveryTenthChecksThePageZoom) {
  for (int i = 0; i < 9; ++i) view->WV2PollTimer_Action();
  EXPECT_TRUE(applied.empty());
  // Spot 4 is refreshed although it is not live: the refresh goes by the dirty flag and the due
  // hook, and only the zoom check asks for a live embed.
  EXPECT_EQ(refreshed.size(), 9u * 2);  // spots 1 and 4: dirty and due
  view->WV2PollTimer_Action();
  EXPECT_EQ(applied, std::vector<int64_t> {1});
  EXPECT_EQ(RingLines("[MAC-WEB] page zoom of spot 1 is 1.25, not the 1.00 set -- setting it again").size(), 1u);
  // The tenth tick puts the counter back to 0, so the next zoom check is ten ticks away.
  EXPECT_EQ(ChatEnvironment::linuxZoomCounter, 0);
  // Tabs that are not shown are never looked at.
  applied.clear();
  refreshed.clear();
  const auto shown = w->currentroom;
  w->currentroom.reset();
  // Ten ticks are enough to reach a zoom check as well as the refreshes, so both lists staying
  // empty covers both paths.
  for (int i = 0; i < 10; ++i) view->WV2PollTimer_Action();
  w->currentroom = shown;
  EXPECT_TRUE(applied.empty());
  EXPECT_TRUE(refreshed.empty());
}

}  // namespace
