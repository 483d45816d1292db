// The real program facing a room that fills what the program keeps for it: control messages
// of the wrong shape, headers, cached and spot handlers, form posts waiting on a server that
// never answers, and small compressed pages that inflate to a hundred megabytes. All the
// while the program answers every ping within 2 s (the sanitizer build within 20), what it
// keeps stops growing and its peak memory stays within the room's budgets; afterwards it
// still enters a room, answers a ping and closes cleanly.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/data/Compression.h"
#include "tests/app/ProgramHostileRoom.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TcpTimers.h"

namespace {

using namespace kc_app_test;
using kc_test::HttpReply;
using kc_test::HttpRequest;

class ProgramHostileStores : public HostileRoomProgram {
protected:
  ProgramHostileStores() : HostileRoomProgram("hostilestores") {}
  void TearDown() override { release = true; }

  std::string Ring() const { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }
  bool InRing(const std::string& text) {
    return WaitFor([&] { return Ring().find(text) != std::string::npos; }, 20000);
  }
  bool SaidContaining(const std::string& text) {
    return WaitFor([&] {
      for (const auto& line : Said(server.Received()))
        if (line.find(text) != std::string::npos) return true;
      return false;
    }, 60000);
  }
  // The server names the media host the room's scripts reach.
  void NameMediaHost() {
    server.Send(Message(T("HTTP"), media.BaseURL() + "/" + '\0', 0, false));
    ASSERT_TRUE(PingAnswered());
  }

  std::atomic<bool> release { false };
  // 128 MiB of zeros, sent as a gzip page of about 128 KB.
  const std::string bomb = fw::Compression::Compress(std::string(size_t(128) << 20, '\0'), fw::Compression::Format::GZip);
  kc_test::HttpTestServer media {[this](const HttpRequest& r) {
    if (r.path == "/bomb") return HttpReply::Full(200, bomb, {"Content-Encoding: gzip", "Content-Type: text/plain"});
    // A form post is held until the test ends: it waits in the room's queue.
    for (int i = 0; i < 6000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return HttpReply::Full(200, "late");
  }};
};

// The chat connection has TCP keep-alive instead of a silence watch; a control message whose
// body is an array fails whole and leaves the jail as it was.
TEST_F(ProgramHostileStores, AControlBodyThatIsNoObjectChangesNothingAndTheLinkKeepsAlive) {
  EXPECT_TRUE(WaitFor([&] { return kc_test::ClientKeepAliveArmed(server.Port()); }, 20000))
      << "the chat connection has no keep-alive";
  server.Send(Message(T("json"), R"({"name":"jail","body":{"on":1}})", 0, false));
  ASSERT_TRUE(InRing("[JAIL] in the jail")) << Ring();
  server.Send(Message(T("json"), R"({"name":"jail","body":[]})", 0, false));
  ASSERT_TRUE(InRing("[PacketReceived] caught")) << Ring();
  EXPECT_TRUE(PingAnswered());
  EXPECT_EQ(Ring().find("out of the jail"), std::string::npos) << "an array body switched the jail off";
  CloseAndExpectCleanEnd();
}

TEST_F(ProgramHostileStores, RoomScriptsFillingStoresAndQueuesStayWithinTheirBounds) {
  NameMediaHost();
  const int64_t peakBefore = PeakResidentKiB(run.pid);
  // Small compressed pages fail at the page limit, inflated no further.
  EnterRoom(19, "Crater", {"ON ENTER { 0 I = { \"bomb\" HTTPGET I ++ } { I 8 < } WHILE } ON HTTPERROR { ERRORMSG SAY }"});
  EXPECT_TRUE(PingAnswered());
  ASSERT_TRUE(SaidContaining("(Exceeded maximum size limit of 5120KB)")) << Ring();
  if (kc_test::kResidentSizeMeaningful) {
    EXPECT_LT(PeakResidentKiB(run.pid) - peakBefore, 96 << 10) << "the pages were inflated past their limit";
  }

  // Each visit fills the stores that last for the connection (headers, cached handlers),
  // the one that lasts for the visit (a spot's handlers) and the queue of posts waiting,
  // each till the step limit, under new names every time: unbounded, any of the first three
  // grows by some 5 MB a visit, and the posts alone hold 500 MB.
  const std::string sixtyFourK = "\"0123456789abcdef\" S = 0 I = { S S & S = I ++ } { I 12 < } WHILE ";
  const std::string megabyte = "\"0123456789abcdef\" S = 0 I = { S S & S = I ++ } { I 16 < } WHILE ";
  for (int visit = 0; visit < 16; ++visit) {
    const std::string tag = "\"-" + std::to_string(visit) + "\" & ";
    EnterRoom(int16_t(20 + visit), "Store" + std::to_string(visit),
              {"ON ENTER { " + sixtyFourK + "0 I = { \"X-\" I ITOA & " + tag + "S ADDHEADER I ++ } { 1 } WHILE }",
               "ON ENTER { 0 I = { { } \"N\" I ITOA & " + tag + "CACHESCRIPT I ++ } { 1 } WHILE }",
               "ON ENTER { 0 I = { { } \"N\" I ITOA & 4 SETSPOTSCRIPT I ++ } { 1 } WHILE }",
               "ON ENTER { " + megabyte + "NEWHASH H = S H \"f\" PUT { H \"hold\" HTTPPOST } { 1 } WHILE }"});
    ASSERT_TRUE(PingAnswered()) << "a ping behind visit " << visit << " waited too long";
  }
  if (kc_test::kResidentSizeMeaningful) {
    EXPECT_LT(PeakResidentKiB(run.pid) - peakBefore, 256 << 10) << "peak resident memory passed the room's budget";
  }

  release = true;
  EnterRoom(40, "Lawn", {"ON ENTER { \"arrived\" SAY }"});
  EXPECT_TRUE(SaidLine("arrived"));
  EXPECT_TRUE(PingAnswered());
  CloseAndExpectCleanEnd();
}

// A room asking for new prop ids in a loop till the step limit, visit after visit, under
// new ids each time: the ids count as steps and the queue of requests to the server has
// its bound, so each run ends within a second of the program's processor time.
TEST_F(ProgramHostileStores, LoadpropsInALoopCostsItsSteps) {
  for (int visit = 0; visit < 4; ++visit) {
    const double before = ProcessorSeconds(run.pid);
    EnterRoom(int16_t(50 + visit), "Shop" + std::to_string(visit),
              {"ON ENTER { 500 ARRAY A = " + std::to_string(1000000 * (visit + 1)) +
               " N = { 0 I = { N A I PUT N ++ I ++ } { I 500 < } WHILE A LOADPROPS } { 1 } WHILE }"});
    ASSERT_TRUE(PingAnswered()) << "a ping behind visit " << visit << " waited too long";
    EXPECT_LT(ProcessorSeconds(run.pid) - before, kc_test::ProcessorSecondsBound(1.0)) << "visit " << visit;
  }
  CloseAndExpectCleanEnd();
}

}  // namespace
