// The real program's https transfers on the library's road. Rooms whose pictures come from
// https hosts that send them at a trickle, two rooms at each of four hosts, the server naming
// a new media address every two rooms: every left room's transfers end at the move, and the
// library's connections of those transfers must close with them, or they would fill its
// connections to each host and in all, and the next room's pictures would not be asked, at
// those hosts or at any other. And a room script's https post whose body the host takes
// slowly for longer than the time-out: it moves, so it completes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramRoomMessages.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TcpTimers.h"
#include "tests/support/TestCertificates.h"

namespace {

using namespace kc_app_test;

// "/media/slow..." trickles 1 KiB every half second for five minutes, above the floor of
// progress; anything else is a small picture at once, on a connection then closed.
kc_test::HttpReply Answer(const kc_test::HttpRequest& r) {
  if (r.path.rfind("/media/slow", 0) == 0) return kc_test::HttpReply::Trickle("image/png", 600, 500);
  kc_test::HttpReply reply = kc_test::HttpReply::Full(200, ZeroPng(8, 8), {"Content-Type: image/png"});
  reply.close = true;
  return reply;
}

class ProgramSecureTransfers : public HostileRoomProgram {
protected:
  ProgramSecureTransfers() : HostileRoomProgram("securetransfers") {
    for (auto& host : slow) host = std::make_unique<kc_test::HttpTestServer>(Answer, true);
    serverFlags = 2;  // "~goto" is open to the user
  }
  // The program goes before the hosts, whose threads write their trickles till it is gone.
  ~ProgramSecureTransfers() override { run.Kill(); }

  void SetUp() override {
    const char* old = std::getenv("SSL_CERT_FILE");
    keptCA = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("SSL_CERT_FILE", kc_test::TestCerts().caFile.c_str(), 1);
    HostileRoomProgram::SetUp();
  }
  void TearDown() override {
    if (keptCA) setenv("SSL_CERT_FILE", keptCA->c_str(), 1);
    else unsetenv("SSL_CERT_FILE");
    HostileRoomProgram::TearDown();
  }

  // Into a room of five pictures named prefix0.png to prefix4.png, at that host.
  void EnterPictures(const kc_test::HttpTestServer& host, int16_t id, const std::string& prefix) {
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) names.push_back(prefix + std::to_string(i) + ".png");
    server.Send(Message(T("HTTP"), host.BaseURL() + "/media/" + '\0', 0, false) +
                RoomWithSpotPictures(id, "Room" + std::to_string(id), "", names) +
                Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
  }
  static size_t Asked(const kc_test::HttpTestServer& host, const std::string& prefix) {
    size_t n = 0;
    for (const auto& r : host.Requests()) n += r.path.rfind("/media/" + prefix, 0) == 0;
    return n;
  }

  std::optional<std::string> keptCA;
  std::unique_ptr<kc_test::HttpTestServer> slow[4];
  kc_test::HttpTestServer healthy {Answer, true};
};

TEST_F(ProgramSecureTransfers, AfterRoomsOfSlowPicturesTheNextRoomsPicturesAreAskedAtOnce) {
  int16_t room = 10;
  for (const auto& held : slow) {
    const kc_test::HttpTestServer& host = *held;
    for (int visit = 0; visit < 2; ++visit, ++room) {
      const std::string prefix = "slow" + std::to_string(room) + "-";
      EnterPictures(host, room, prefix);
      // A place is held by the program's own downloads now and then; three is what the
      // library's eight connections to a host left to the second room before.
      ASSERT_TRUE(WaitFor([&] { return Asked(host, prefix) >= 3; }, 30000))
          << "room " << room << "'s pictures were not asked\n" << ReadText(run.SessionLog());
    }
    // What runs at the host is the room's own: at most the media queue's five places.
    EXPECT_TRUE(WaitFor([&] { return kc_test::ClientConnections(host.Port()) <= 5; }, 20000))
        << kc_test::ClientConnections(host.Port()) << " connections open to the host of room " << room - 1;
  }
  // The user asks for the next room, as a person would, in the main window's chat field.
  ASSERT_TRUE(TypedGoTo(room)) << "the typed room change reached no server";
  EnterPictures(healthy, room, "fast");
  EXPECT_TRUE(WaitFor([&] { return Asked(healthy, "fast") == 5; }, 30000))
      << Asked(healthy, "fast") << " of the next room's five pictures asked at a healthy host";
  for (const auto& host : slow)
    EXPECT_TRUE(WaitFor([&] { return kc_test::ClientConnections(host->Port()) == 0; }, 20000))
        << kc_test::ClientConnections(host->Port()) << " connections still open to a slow host, where nothing runs";
  ++room;
  EnterPictures(*slow[0], room, "again");
  EXPECT_TRUE(WaitFor([&] { return Asked(*slow[0], "again") == 5; }, 30000))
      << Asked(*slow[0], "again") << " of the next room's five pictures asked at a host of the slow rooms";
}

TEST_F(ProgramSecureTransfers, AnUploadTheHostTakesSlowlyPastTheTimeOutCompletes) {
  // 16 KiB a second for 75 s, well above the floor and past the 60 s time-out, then the rest.
  kc_test::HttpTestServer upload {[](const kc_test::HttpRequest& r) {
                                    return kc_test::HttpReply::Full(200, "got " + std::to_string(r.body.size()),
                                                                    {"Content-Type: text/plain"});
                                  },
                                  true};
  upload.PaceBodies(4096, 250, 75000);
  server.Send(Message(T("HTTP"), upload.BaseURL() + "/media/" + '\0', 0, false));
  ASSERT_TRUE(TypedGoTo(5)) << "the typed room change reached no server";
  const std::string twoMiB = "\"0123456789abcdef\" S = 0 I = { S S & S = I ++ } { I 17 < } WHILE ";
  EnterRoom(5, "Upload5",
            {"ON ENTER { " + twoMiB + "S \"" + upload.BaseURL() + "/media/upload\" HTTPPOST }" +
             " ON HTTPRECEIVED { \"heard \" CONTENTS & SAY } ON HTTPERROR { \"failed \" ERRORMSG & SAY }"});
  ASSERT_TRUE(WaitFor([&] { return upload.Connections() > 0; }, 30000))
      << "the post was not sent\n" << ReadText(run.SessionLog());
  const auto ended = [&](const std::string& s) { return s.rfind("heard", 0) == 0 || s.rfind("failed", 0) == 0; };
  std::string outcome;
  EXPECT_TRUE(WaitFor([&] {
    for (const auto& s : Said(server.Received()))
      if (ended(s)) outcome = s;
    return !outcome.empty();
  }, 300000)) << "the post had no outcome";
  EXPECT_EQ(outcome, "heard got " + std::to_string(2u << 20));
}

}  // namespace
