// Leaving a room: the next one starts with no navigation hold, no hidden bubbles, no dimming
// and a new visit number, the room's sound and (unless an outgoing-chat navigation led
// here) its music stopped, and the web views made for it closed.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "platform/loop/Loop.h"
#include "room/embeds/WebViewService.h"
#include "room/media/RoomMediaHooks.h"
#include "tests/room/TheRoomFixture.h"

namespace kc_test {
namespace {

struct ViewRecorder : WebViewService {
  std::vector<std::string> calls;
  void NavigateView(int32_t h, const std::string& url) override { calls.push_back("nav " + std::to_string(h) + " " + url); }
  void SetVisibleView(int32_t h, bool v) override { calls.push_back("visible " + std::to_string(h) + (v ? " on" : " off")); }
  void SuspendView(int32_t h) override { calls.push_back("suspend " + std::to_string(h)); }
  void DestroyView(int32_t h) override { calls.push_back("destroy " + std::to_string(h)); }
};

TEST_F(SessionTest, ARoomEntryStartsTheNextRoomAfresh) {
  auto views = std::make_shared<ViewRecorder>();
  WebViewService::Install(views);
  auto& media = RoomMediaHooks::Current();
  const RoomMediaHooks saved = media;
  int stops = 0, midiStops = 0;
  media.stop = [&] { ++stops; };
  media.midistop = [&] { ++midiStops; };
  for (const bool outchat : {false, true}) {
    SCOPED_TRACE(outchat);
    TheRoom session;
    session.withinNav = session.hideBubbles = true;
    session.DimRoomAlpha = 120;
    session.outchatNav = outchat;
    session.createdWebViewHandles = {-1, 3};
    // The last room's background, and bubbles still fading.
    session.mBgLoadedFor = "court.png";
    session.mBubbleAnimator = std::make_unique<fw::Timer>();
    session.mBubbleAnimator->SetPeriod(1);
    session.mBubbleAnimator->SetRunMode(fw::Timer::Mode::Multiple);
    const int64_t visit = session.roomVisit;
    stops = midiStops = 0;
    views->calls.clear();
    session.clearroomForDispatch(true);
    EXPECT_EQ(session.roomVisit, visit + 1);
    EXPECT_FALSE(session.withinNav);
    EXPECT_FALSE(session.hideBubbles);
    EXPECT_EQ(session.DimRoomAlpha, 0);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(midiStops, outchat ? 0 : 1) << "music led here by an outgoing-chat navigation plays on";
    EXPECT_EQ(views->calls, (std::vector<std::string> {"nav 3 about:blank", "visible 3 off", "suspend 3", "destroy 3"}));
    EXPECT_TRUE(session.createdWebViewHandles.empty());
    EXPECT_EQ(session.mBgLoadedFor, "") << "a room with the same background must load it to count as loaded";
    EXPECT_FALSE(session.mBubbleAnimator->Enabled());
    EXPECT_EQ(Globals::mStallMark, "clearroom: prop cache pruned");

    // A saved room read back in place leaves all of it alone.
    session.withinNav = true;
    session.createdWebViewHandles = {4};
    stops = 0;
    session.clearroomForDispatch(false);
    EXPECT_EQ(session.roomVisit, visit + 1);
    EXPECT_TRUE(session.withinNav);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(session.createdWebViewHandles, std::vector<int32_t> {4});
  }
  media = saved;
  WebViewService::Install(nullptr);
}

}  // namespace
}  // namespace kc_test
