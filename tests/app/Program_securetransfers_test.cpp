// The real program's https transfers on the library's road. Rooms whose pictures come from
// https hosts that send them at a trickle, two rooms at each of four hosts, the server naming
// a new media address every two rooms: every left room's transfers end at the move, the
// library's connections of those transfers close with them, or they would pile up at each
// host, and the next room's pictures are asked at once, at those hosts and at any other. A room script's https post whose body the host takes
// slowly for longer than the time-out: it moves, so it completes; one the host stops
// reading ends without holding the program while the host reads nothing. And tabs whose
// transfers trickle from one https host leave the next tab's requests to that host free.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRoomMessages.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TcpTimers.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestEnv.h"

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

// The programs started in its scope trust the test certificates' CA.
struct TrustTestCA {
  TrustTestCA() {
    const char* old = std::getenv("SSL_CERT_FILE");
    kept = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("SSL_CERT_FILE", kc_test::TestCerts().caFile.c_str(), 1);
  }
  ~TrustTestCA() {
    if (kept) setenv("SSL_CERT_FILE", kept->c_str(), 1);
    else unsetenv("SSL_CERT_FILE");
  }
  std::optional<std::string> kept;
};

// A second of the clock, as long as a twin timed beside it says this machine is slower now.
int OneSecondMs() { return int(1000 * kc_test::kProcessorTimeFactor * kc_test::ElapsedSlowdown()); }

// An upload's answer: how much of its body came.
kc_test::HttpReply GotBody(const kc_test::HttpRequest& r) {
  return kc_test::HttpReply::Full(200, "got " + std::to_string(r.body.size()), {"Content-Type: text/plain"});
}

class ProgramSecureTransfers : public HostileRoomProgram {
protected:
  ProgramSecureTransfers() : HostileRoomProgram("securetransfers") {
    for (auto& host : slow) host = std::make_unique<kc_test::HttpTestServer>(Answer, true);
    serverFlags = 2;  // "~goto" is open to the user
  }
  // The program goes before the hosts, whose threads write their trickles till it is gone.
  ~ProgramSecureTransfers() override { run.Kill(); }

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

  // The user in room id, typed as a person would, whose script posts 2 MiB to the host and
  // says what came of it; false when the room change reached no server.
  bool PostTwoMiB(const kc_test::HttpTestServer& host, int16_t id) {
    server.Send(Message(T("HTTP"), host.BaseURL() + "/media/" + '\0', 0, false));
    if (!TypedGoTo(id)) return false;
    const std::string twoMiB = "\"0123456789abcdef\" S = 0 I = { S S & S = I ++ } { I 17 < } WHILE ";
    EnterRoom(id, "Upload" + std::to_string(id),
              {"ON ENTER { " + twoMiB + "S \"" + host.BaseURL() + "/media/upload\" HTTPPOST }" +
               " ON HTTPRECEIVED { \"heard \" CONTENTS & SAY } ON HTTPERROR { \"failed \" ERRORMSG & SAY }"});
    return true;
  }
  // The last outcome a room's script said ("heard ..." or "failed ...") from the said line
  // numbered `from` on; "" before one.
  std::string Outcome(size_t from) {
    const auto said = Said(server.Received());
    std::string outcome;
    for (size_t k = from; k < said.size(); ++k)
      if (said[k].rfind("heard", 0) == 0 || said[k].rfind("failed", 0) == 0) outcome = said[k];
    return outcome;
  }
  // A ping answered within a second of the clock: a loop held by a host, which costs no
  // processor time, fails it too.
  bool PingWithinASecond() {
    const size_t before = Pongs(server.Received());
    server.Send(Message(T("ping"), "", 0, false));
    return WaitFor([&] { return Pongs(server.Received()) > before; }, OneSecondMs());
  }
  // Pings, the next a quarter second after an answer, until done holds (for ms at most) and
  // once more: false at the first ping not answered within a second, or when done never held.
  ::testing::AssertionResult PingsAnsweredUntil(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (int pings = 1;; ++pings) {
      const bool over = done();
      if (!PingWithinASecond())
        return ::testing::AssertionFailure() << "ping " << pings << " was not answered within a second";
      if (over) return ::testing::AssertionSuccess();
      if (std::chrono::steady_clock::now() > end) return ::testing::AssertionFailure() << "the end never came";
      WaitFor(done, 250);
    }
  }

  const TrustTestCA trust;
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
      // A place is held by the program's own downloads now and then: three of the five.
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
  kc_test::HttpTestServer upload {GotBody, true};
  upload.PaceBodies(4096, 250, 75000);
  ASSERT_TRUE(PostTwoMiB(upload, 5));
  ASSERT_TRUE(WaitFor([&] { return upload.Connections() > 0; }, 30000))
      << "the post was not sent\n" << ReadText(run.SessionLog());
  std::string outcome;
  EXPECT_TRUE(WaitFor([&] { return !(outcome = Outcome(0)).empty(); }, 300000)) << "the post had no outcome";
  EXPECT_EQ(outcome, "heard got " + std::to_string(2u << 20));
}

// A room script's https post of 2 MiB to a host that takes its head and then reads a byte
// every 100 s, so that the program's send buffer stays full: the post ends with the room left
// (the user moves on as soon as the body is under way) or, the user staying, by the floor of
// progress; ending it never waits for the host, so every ping is answered within a second
// all along, the post's connection closes and the next room's pictures are asked at once.
TEST_F(ProgramSecureTransfers, AnUploadTheHostStopsReadingEndsWithoutHoldingTheProgram) {
  struct Case {
    const char* what;
    bool movesOn;
  };
  int16_t room = 20;
  for (const Case c : { Case { "the user moves on", true }, Case { "the user stays past the floor", false } }) {
    SCOPED_TRACE(c.what);
    const size_t saidBefore = Said(server.Received()).size();
    kc_test::HttpTestServer stalled {GotBody, true};
    stalled.PaceBodies(1, 100000, 240000);
    ASSERT_TRUE(PostTwoMiB(stalled, room));
    // The post is stuck once what it queued to send holds still for a second: the host
    // takes no more, and the program's send buffer is full.
    ASSERT_TRUE(WaitFor(kc_test::SendQueueHeld { stalled.Port(), std::chrono::seconds(1) }, 60000))
        << "the post's body was not sent\n" << ReadText(run.SessionLog());
    const auto closed = [&] { return kc_test::ClientConnections(stalled.Port()) == 0; };
    if (c.movesOn) {
      ASSERT_TRUE(TypedGoTo(++room)) << "the typed room change reached no server";
      const auto from = std::chrono::steady_clock::now();
      const std::string stem = "next" + std::to_string(room) + "-";
      EnterPictures(healthy, room, stem);
      EXPECT_TRUE(WaitFor([&] { return Asked(healthy, stem) == 5; }, 30000))
          << Asked(healthy, stem) << " of the next room's five pictures asked";
      EXPECT_LE(std::chrono::steady_clock::now() - from, std::chrono::milliseconds(OneSecondMs()))
          << "the next room's pictures were not asked at once";
      // The left room's requests end 5 s after the move.
      EXPECT_TRUE(PingsAnsweredUntil(closed, 60000)) << "while the left room's post ended";
    } else {
      std::string outcome;
      EXPECT_TRUE(PingsAnsweredUntil([&] { return !(outcome = Outcome(saidBefore)).empty(); }, 200000))
          << "while the post ran and ended";
      EXPECT_EQ(outcome.rfind("failed", 0), 0u) << outcome;
      EXPECT_TRUE(PingsAnsweredUntil(closed, 20000)) << "while the post's connection closed";
    }
    ++room;
  }
}

// Tabs whose rooms' pictures trickle from one https host, above the floor, with their
// scripts' GET and POST of addresses that trickle the same way, on one server or each on its
// own; then a last tab whose room's pictures and script's GET that host answers at once. The
// last tab's pictures are all asked within a second and its GET is answered: no request
// waits inside the library for connections that other tabs' transfers hold.
// Under a low limit of open files, rooms in a row whose pictures, more of them than that
// limit, come from an https host that keeps each connection open for the next request: each
// transfer's connection closes with it, so every picture comes, the program answers the
// server after each room, and the host never has more connections open at once than the
// transfers running: the media queue's five places, the tab's icon and the room's default script.
class ProgramSecureKeptAlive : public HostileRoomProgram {
protected:
  ProgramSecureKeptAlive() : HostileRoomProgram("securekeptalive") { run.openFilesLimit = kOpenFiles; }
  ~ProgramSecureKeptAlive() override { run.Kill(); }
  static constexpr int kOpenFiles = 256;
  const TrustTestCA trust;
  kc_test::HttpTestServer host {[](const kc_test::HttpRequest&) {
    return kc_test::HttpReply::Full(200, ZeroPng(8, 8), {"Content-Type: image/png"});
  }, true};
};

TEST_F(ProgramSecureKeptAlive, EveryPictureComesAndNoConnectionIsLeftOpenAfterItsTransfer) {
  constexpr int kRooms = 4, kPictures = 80;
  static_assert(kRooms * kPictures > kOpenFiles);
  const auto pictures = run.profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures";
  int most = 0;
  const auto watched = [&](const std::function<bool()>& done) {
    return [&, done] {
      most = std::max(most, kc_test::ClientConnections(host.Port()));
      return done();
    };
  };
  for (int16_t room = 20; room < 20 + kRooms; ++room) {
    SCOPED_TRACE(room);
    std::vector<std::string> names;
    for (int i = 0; i < kPictures; ++i) names.push_back("kept" + std::to_string(room) + "-" + std::to_string(i) + ".png");
    server.Send(Message(T("HTTP"), host.BaseURL() + "/media/" + '\0', 0, false) +
                RoomWithSpotPictures(room, "Room" + std::to_string(room), "", names) +
                Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
    const auto allCame = [&] {
      for (const auto& name : names)
        if (!std::filesystem::exists(pictures / name)) return false;
      return true;
    };
    EXPECT_TRUE(WaitFor(watched(allCame), 60000)) << "not every picture of the room came\n" << ReadText(run.SessionLog());
    ASSERT_TRUE(PingAnswered()) << "the program stopped answering the server";
  }
  EXPECT_TRUE(WaitFor(watched([&] { return kc_test::ClientConnections(host.Port()) == 0; }), 20000))
      << kc_test::ClientConnections(host.Port()) << " connections left open to the host";
  // The queue's five places, beside them the tab's icon and the room's default script.
  EXPECT_LE(most, 5 + 2) << "connections open to the host at once";
  EXPECT_EQ(host.Connections(), int(host.RequestCount())) << "a connection served more than one request";
}

TEST(ProgramSecureTransfersTabs, TheLastTabsRequestsReachTheHostWhileOtherTabsTrickleFromIt) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  struct Case {
    size_t tabs;
    bool ownServers;  // each tab its own server name
  };
  const TrustTestCA trust;
  for (const Case c : { Case { 3, false }, Case { 3, true }, Case { 5, false } }) {
    SCOPED_TRACE(std::to_string(c.tabs) + (c.ownServers ? " tabs, each its own server" : " tabs on one server"));
    kc_test::HttpTestServer host {[](const kc_test::HttpRequest& r) {
                                    if (r.path.find("/slow") != std::string::npos)
                                      return kc_test::HttpReply::Trickle("image/png", 600, 500);
                                    if (r.path.find("/now.txt") != std::string::npos)
                                      return kc_test::HttpReply::Full(200, "quick", {"Content-Type: text/plain"});
                                    return kc_test::HttpReply::Full(200, ZeroPng(8, 8), {"Content-Type: image/png"});
                                  },
                                  true};
    const auto asked = [&](const std::string& prefix) {
      size_t n = 0;
      for (const auto& r : host.Requests()) n += r.path.rfind(prefix, 0) == 0;
      return n;
    };
    const auto prefix = [](size_t k) { return "/t" + std::to_string(k) + "/"; };
    ManyTabs tabs { "securetransferstabs" + std::to_string(c.tabs) + (c.ownServers ? "own" : "one"), c.tabs };
    ASSERT_TRUE(tabs.run.Start({}));
    const size_t last = c.tabs - 1;
    for (size_t k = 0; k < last; ++k) {
      // On one server the tabs share one folder, so their pictures are named apart.
      std::vector<std::string> names;
      for (int i = 0; i < 5; ++i) names.push_back("slow" + std::to_string(k) + "_" + std::to_string(i) + ".png");
      tabs[k].Send(Welcome(kOwnId,
                           Message(T("HTTP"), host.BaseURL() + prefix(k) + '\0', 0, false) +
                               RoomWithSpotPictures(4, "Room", "", names,
                                                    "ON ENTER { \"slowget.txt\" HTTPGET \"x\" \"slowpost\" HTTPPOST }") +
                               Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false),
                           c.ownServers ? "Testbed" + std::to_string(k) : "Testbed"));
      // The first tab runs in the four places a tab may hold, the others in one each.
      const size_t pictures = k == 0 ? 4 : 1;
      EXPECT_TRUE(WaitFor([&] { return asked(prefix(k) + "slow") >= pictures + 2; }, 30000))
          << asked(prefix(k) + "slow") << " of tab " << k << "'s " << pictures
          << " pictures, GET and POST reached the host\n" << ReadText(tabs.run.SessionLog());
    }
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) names.push_back("fast" + std::to_string(i) + ".png");
    const auto from = std::chrono::steady_clock::now();
    tabs[last].Send(Welcome(kOwnId,
                            Message(T("HTTP"), host.BaseURL() + prefix(last) + '\0', 0, false) +
                                RoomWithSpotPictures(4, "Room", "", names,
                                                     "ON ENTER { \"now.txt\" HTTPGET } ON HTTPRECEIVED "
                                                     "{ \"heard \" CONTENTS & SAY } ON HTTPERROR { \"failed \" ERRORMSG & SAY }") +
                                Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false),
                            c.ownServers ? "Testbed" + std::to_string(last) : "Testbed"));
    EXPECT_TRUE(WaitFor([&] { return asked(prefix(last) + "fast") == 5; }, 30000))
        << asked(prefix(last) + "fast") << " of the last tab's five pictures asked";
    EXPECT_LE(std::chrono::steady_clock::now() - from, std::chrono::milliseconds(OneSecondMs()))
        << "the last tab's pictures were not all asked within a second";
    std::string outcome;
    EXPECT_TRUE(WaitFor([&] {
      for (const auto& s : Said(tabs[last].Received()))
        if (s.rfind("heard", 0) == 0 || s.rfind("failed", 0) == 0) outcome = s;
      return !outcome.empty();
    }, 90000)) << "the last tab's GET had no outcome";
    EXPECT_EQ(outcome, "heard quick");
    tabs.run.Kill();
  }
}

}  // namespace
