// The real program in a room whose entry asks the media host for what it answers only at a
// trickle, a GET or a POST; the server then takes the user on to the next room, whose entry asks the
// same host again on the same road. The left room's request is ended a few seconds after the
// room change, with the stale line and no event, and the next room's is asked and answered.
#include <gtest/gtest.h>

#include "tests/app/ProgramHostileRoom.h"
#include "tests/support/HttpTestServer.h"

namespace {

using namespace kc_app_test;

class ProgramLeftRequests : public HostileRoomProgram {
protected:
  ProgramLeftRequests() : HostileRoomProgram("leftrequests") { serverFlags = 2; }  // "~goto" open to the user
  // The program goes before the web server, whose threads wait for their trickles to end.
  ~ProgramLeftRequests() override { run.Kill(); }
  std::string CrashRing() const { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }

  // "/held..." trickles 1 KiB every half second for five minutes: a host slow enough to hold
  // the socket, never so slow that the transfer stalls.
  static kc_test::HttpReply Held() { return kc_test::HttpReply::Trickle("text/plain", 600, 500); }
  kc_test::HttpTestServer web { [](const kc_test::HttpRequest& r) {
    if (r.path.rfind("/media/held", 0) == 0) return Held();
    // "/shared..." trickles a GET as "/held..." does and answers a POST at once.
    if (r.path.rfind("/media/shared", 0) == 0 && r.method != "POST") return Held();
    if (r.path.rfind("/media/shared", 0) == 0)
      return kc_test::HttpReply::Full(200, "posted " + r.path.substr(r.path.rfind('/') + 1), {"Content-Type: text/plain"});
    return kc_test::HttpReply::Full(200, "answered " + r.path.substr(r.path.rfind('/') + 1), {"Content-Type: text/plain"});
  } };
};

TEST_F(ProgramLeftRequests, ALeftRoomsUnansweredRequestIsEndedAndTheNextRoomsIsAnswered) {
  server.Send(Message(T("HTTP"), web.BaseURL() + "/media/" + '\0', 0, false));
  const std::string base = web.BaseURL() + "/media/";
  const std::string heard = " ON HTTPRECEIVED { \"heard \" CONTENTS & SAY } ON HTTPERROR { \"failed \" ERRORMSG & SAY }";
  struct Case {
    const char* name;
    std::string ask;  // the request, its address to follow
  } cases[] = {
      {"a GET", "HTTPGET"},
      {"a POST", "\"a=1\" SWAP HTTPPOST"},
  };
  int16_t room = 5;
  size_t asked = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string held = "held" + std::to_string(room);
    EnterRoom(room, "Left" + std::to_string(room), {"ON ENTER { \"" + base + held + "\" " + c.ask + " }" + heard});
    ASSERT_TRUE(WaitFor([&] { return web.RequestCount() > asked; }, 30000)) << "the left room's request was not asked";
    const std::string next = "next" + std::to_string(room + 1);
    EnterRoom(room + 1, "Next" + std::to_string(room + 1), {"ON ENTER { \"" + base + next + "\" " + c.ask + " }" + heard});
    EXPECT_TRUE(SaidLine("heard answered " + next, 30000)) << "the next room's request was not answered";
    const std::string stale = "[STALE] the answer for spot 2 (HTTPERROR) came after its room was left";
    EXPECT_TRUE(WaitFor([&] { return CrashRing().find(stale) != std::string::npos; }, 20000)) << CrashRing();
    const auto said = Said(server.Received());
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [](const std::string& s) { return s.rfind("failed", 0) == 0; }), 0)
        << "the left room's spot heard of its request";
    asked = web.RequestCount();
    room += 2;
  }
}

// The next room posts to the address whose GET the left room still waits for, and the host
// answers the post at once: the answer is the post's, not the older GET's, and the GET is
// still ended as a left room's request.
TEST_F(ProgramLeftRequests, AnAnswerGoesToTheRequestOfItsOwnKindAtItsAddress) {
  server.Send(Message(T("HTTP"), web.BaseURL() + "/media/" + '\0', 0, false));
  const std::string shared = web.BaseURL() + "/media/shared";
  const std::string heard = " ON HTTPRECEIVED { \"heard \" CONTENTS & SAY } ON HTTPERROR { \"failed \" ERRORMSG & SAY }";
  EnterRoom(5, "Left5", {"ON ENTER { \"" + shared + "\" HTTPGET }" + heard});
  ASSERT_TRUE(WaitFor([&] { return web.RequestCount() > 0; }, 30000)) << "the left room's GET was not asked";
  // The user moves on, as a person would.
  ASSERT_TRUE(TypedGoTo(6)) << "the typed room change reached no server";
  EnterRoom(6, "Next6", {"ON ENTER { \"a=1\" \"" + shared + "\" HTTPPOST }" + heard});
  EXPECT_TRUE(SaidLine("heard posted shared", 30000)) << "the next room's post was not heard of";
  const std::string stale = "[STALE] the answer for spot 2 (HTTPERROR) came after its room was left";
  EXPECT_TRUE(WaitFor([&] { return CrashRing().find(stale) != std::string::npos; }, 20000))
      << "the left room's GET was not ended\n" << CrashRing();
  const auto said = Said(server.Received());
  EXPECT_EQ(std::count_if(said.begin(), said.end(), [](const std::string& s) { return s.rfind("failed", 0) == 0; }), 0)
      << "a spot heard of a failure";
}

}  // namespace
