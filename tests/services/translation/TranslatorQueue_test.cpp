// The send queue and the reaper against a loopback cluster: six slotted requests in
// flight, interactive ones past the cap, first in first out as slots free up, servers
// tried in order, and stale requests ended on a fake clock.
#include "services/translation/TranslatorQueue.h"

#include "services/translation/TranslatorCluster.h"
#include "services/translation/TranslatorEntry.h"
#include "tests/services/translation/TranslatorClusterFixture.h"

using namespace TranslatorModule;

namespace kc_translator_test {
namespace {

using TranslatorQueueTest = ClusterTest;

// Room lines with the kind "chatlog" take one of six slots, and those beyond six wait in
// mSendQueue. The cluster holds back its answers while release is false, which keeps the slots
// taken long enough to look at them.
TEST_F(TranslatorQueueTest, SixSlotsAreInFlightAndTheRestWaitInOrder) {
  EXPECT_EQ(FlightState(), "inflight=0 pending=0 parked=0 queued=0 cap=6");
  release = false;
  for (int i = 1; i <= 8; ++i) Translate("line number " + std::to_string(i), "auto", "de", "chatlog", nullptr, false, "");
  ASSERT_TRUE(cluster.WaitForRequests(6, 30000));
  EXPECT_EQ(mActiveSends, 6);
  ASSERT_EQ(mSendQueue.size(), 2u);
  EXPECT_EQ(mSendQueue[0]->Text, "line number 7");
  EXPECT_EQ(mSendQueue[1]->Text, "line number 8");
  EXPECT_EQ(FlightState(), "inflight=6 pending=8 parked=2 queued=2 cap=6");
  Translate("my own line", "auto", "de", "outgoing", nullptr, false, "");
  ASSERT_TRUE(cluster.WaitForRequests(7, 30000));
  EXPECT_EQ(mActiveSends, 6) << "an interactive request takes no slot";
  release = true;
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return mPending->empty(); }, 30000));
  EXPECT_EQ(mActiveSends, 0);
  EXPECT_TRUE(mSendQueue.empty());
  EXPECT_EQ(cluster.RequestCount(), 9u);
  // Cache keys are source, target and text joined by bars, with the source as asked for ("auto"),
  // not as detected.
  EXPECT_EQ(mMemCache["auto|de|line number 8"], "line number 8 [de]");
}

// A server counts as failed on status 500 and also on status 200 with an empty body; either way
// the same request moves on to the next address.
TEST_F(TranslatorQueueTest, AFailingServerHandsTheRequestToTheNextOneAndReleasingTwiceIsHarmless) {
  kc_test::HttpTestServer broken([](const kc_test::HttpRequest&) { return kc_test::HttpReply::Full(500, "no"); },
                                 true);
  kc_test::HttpTestServer empty([](const kc_test::HttpRequest&) { return kc_test::HttpReply::Full(200, ""); }, true);
  // The second address ends in a slash and the first does not; both must give the path
  // "/translate" without a doubled slash.
  useServers({broken.BaseURL(), empty.BaseURL() + "/", cluster.BaseURL()});
  Translate("über alles", "auto", "en", "chatlog", nullptr, false, "");
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return mPending->empty(); }, 30000));
  EXPECT_EQ(broken.Requests().at(0).path, "/translate");
  EXPECT_EQ(empty.Requests().at(0).path, "/translate");
  const auto request = cluster.Requests().at(0);
  EXPECT_EQ(request.Header("Accept"), "application/json");
  EXPECT_EQ(request.Header("Content-Type"), "application/json");
  EXPECT_EQ(request.body, R"({"q":"\u00FCber alles","source":"auto","target":"en","format":"text","api_key":"clusterkey"})");
  // The suffix is "[de]" even though the target is "en": the test cluster adds a fixed mark, so it
  // shows who answered and not which language was asked for.
  EXPECT_EQ(mMemCache["auto|en|über alles"], "über alles [de]");

  // Two servers failing, the free engine answers; a new request starts at the first server.
  kc_test::HttpTestServer mymemory([](const kc_test::HttpRequest&) {
    return kc_test::HttpReply::Full(200, R"({"responseStatus":200,"responseData":{"translatedText":"Good night"}})");
  }, true);
  Pref::translateMyMemoryURL = mymemory.BaseURL();
  useServers({broken.BaseURL(), empty.BaseURL()});
  Translate("Gute Nacht", "auto", "en", "chatlog", nullptr, false, "");
  ASSERT_TRUE(kc_test::RunLoopUntil([] { return mPending->empty(); }, 30000));
  // Both counts go from one to two, which shows that the second line began at the first server
  // again and did not carry on from the one that answered last.
  EXPECT_EQ(broken.RequestCount(), 2u);
  EXPECT_EQ(empty.RequestCount(), 2u);
  EXPECT_EQ(mymemory.RequestCount(), 1u);
  EXPECT_EQ(mMemCache["auto|en|Gute Nacht"], "Good night");

  // A request built by hand and registered as if it held the one slot in use. The second release
  // must find the slot already given back, or mActiveSends would fall to -1.
  auto lone = std::make_shared<PendingTranslation>(99, "x", "en", "fr", "chatlog");
  (*mPending)[99] = lone;
  mActiveSends = 1;
  lone->Slotted = true;
  ReleaseRequest(lone);
  ReleaseRequest(lone);
  EXPECT_EQ(mActiveSends, 0);
  EXPECT_TRUE(mPending->empty());
}

// The age limit includes its edge: at 44 seconds the held request stays, at 45 it is ended. The
// injected request is already past the limit when it is made, so the first sweep takes it alone.
TEST_F(TranslatorQueueTest, TheSweepEndsRequestsOnceTheyAreFortyFiveSecondsOld) {
  release = false;
  Translate("first line here", "auto", "de", "chatlog", nullptr, false, "");
  ASSERT_TRUE(cluster.WaitForRequests(1, 30000));
  DebugInjectStaleRequest();
  ASSERT_EQ(mPending->size(), 2u);
  fw::Timer timer;
  seconds += 44;
  ReapStaleRequests(timer);
  EXPECT_EQ(mPending->size(), 1u) << "only the injected request was stale";
  EXPECT_EQ(mPending->begin()->second->Text, "first line here");
  seconds += 1;
  ReapStaleRequests(timer);
  EXPECT_TRUE(mPending->empty());
  // Ending a request by the sweep must give its slot back too, or the cap would shrink with each
  // server that hangs.
  EXPECT_EQ(mActiveSends, 0);
  release = true;
  // The held answer is let go after its request has ended, and waiting calls are run so that late
  // work can show itself before the last checks.
  kc_test::RunPendingCalls();
  ReapStaleRequests(timer);  // an empty registry is a no-op
  EXPECT_TRUE(room->sent.empty()) << "a reaped room line shows and sends nothing";
}

// A line the user typed is never lost: reaped, or its send failing, it goes out as typed
// with the notice.
TEST_F(TranslatorQueueTest, AnOutgoingLineThatGetsNoAnswerGoesOutAsTyped) {
  release = false;
  // The room is passed as the context here, since that is where the typed text goes when no
  // translation comes.
  Translate("Wie geht es dir", "auto", "en", "outgoing", room, false, "");
  ASSERT_TRUE(cluster.WaitForRequests(1, 30000));
  seconds += 45;
  fw::Timer timer;
  ReapStaleRequests(timer);
  EXPECT_EQ(room->sent, std::vector<std::string>{"talk Wie geht es dir"});
  EXPECT_EQ(shown("Couldn't translate — sent as-is."), std::vector<std::string>{"Couldn't translate — sent as-is.|AA6600"});
  EXPECT_TRUE(mPending->empty());

  // The id is taken from mNextReqId so that it cannot clash with the earlier request, and the
  // entry is put in mPending because FailSend is expected to remove it.
  auto typed = std::make_shared<PendingTranslation>(++mNextReqId, "Bis morgen", "auto", "en", "outgoing");
  typed->ContextObject = room;
  (*mPending)[typed->Id] = typed;
  const std::runtime_error failure("socket refused");
  // Calling FailSend directly stands for an exception during the send. The stage name and the
  // exception's text both end up in the debug line checked below.
  FailSend(typed, "LaunchSend", &failure);
  EXPECT_EQ(room->sent, (std::vector<std::string>{"talk Wie geht es dir", "talk Bis morgen"}));
  EXPECT_EQ(shown("Couldn't translate").size(), 2u);
  EXPECT_TRUE(mPending->empty());
  EXPECT_NE(debugLines().find("[TRANSLATE] send threw in LaunchSend id=" + std::to_string(typed->Id) +
                              ": socket refused -- freeing slot"),
            std::string::npos);
}

}  // namespace
}  // namespace kc_translator_test
