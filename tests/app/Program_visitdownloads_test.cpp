// The real program leaving rooms whose pictures are still being fetched: what a visit asked
// for, over the chat connection or from the media host, ends with it (files closed, partial
// files removed, retries not asked), so the next room's pictures are asked for at once; a
// transfer that another tab's visit waits for goes on and arrives there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "tests/app/ProgramDecorationKit.h"
#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramPixels.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/support/HttpTestServer.h"

namespace {

using namespace kc_app_test;
using kc_test::HttpReply;
using kc_test::HttpRequest;

// Names stem0.png, stem1.png, ... of n pictures.
std::vector<std::string> Names(const std::string& stem, size_t n) {
  std::vector<std::string> names;
  for (size_t i = 0; i < n; ++i) names.push_back(stem + std::to_string(i) + ".png");
  return names;
}

// The room whose spots show these pictures, with the own user in it; on no background
// unless one is named.
std::string RoomOf(int16_t id, const std::string& name, const std::vector<std::string>& pictures,
                   const std::string& script = "", const std::string& background = "") {
  return RoomWithSpotPictures(id, name, background, pictures, script) +
         Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false);
}

// The names the program asked the chat server for ('qFil') that begin with stem.
size_t ChatAsked(const std::string& received, const std::string& stem) {
  size_t n = 0;
  for (const auto& m : kc_test::SplitMessages(received, false, 140))
    if (m.type == "qFil" && m.body.size() > 1) n += m.body.compare(1, stem.size(), stem) == 0;
  return n;
}

// The program's open files in the folder whose names begin with stem.
size_t OpenFiles(pid_t pid, const fs::path& folder, const std::string& stem) {
  size_t n = 0;
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const fs::path target = fs::read_symlink(fd.path(), ec);
    if (!ec && target.parent_path() == folder && target.filename().string().rfind(stem, 0) == 0) ++n;
  }
  return n;
}

// The files in the folder whose names begin with stem.
size_t FilesIn(const fs::path& folder, const std::string& stem) {
  size_t n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) n += e.path().filename().string().rfind(stem, 0) == 0;
  return n;
}

// Lets the held transfers go as it goes, before the media host that holds them.
struct LetGo {
  std::atomic<bool>& release;
  ~LetGo() { release = true; }
};

size_t HostAsked(const kc_test::HttpTestServer& host, const std::string& prefix) {
  size_t n = 0;
  for (const auto& r : host.Requests()) n += r.path.rfind(prefix, 0) == 0;
  return n;
}

// A picture's answer that trickles, 64 bytes about five times a second, until the test lets
// go: slow enough to hold a download place for minutes, fast enough for every bound of
// progress, so only the sharing of the places lets others by.
HttpReply Trickle(const std::atomic<bool>& release) {
  constexpr size_t kPieces = 2000, kPiece = 64;
  HttpReply slow;
  slow.chunks = { kc_test::HttpTestServer::StatusLine(200) + "Content-Type: image/png\r\nContent-Length: " +
                  std::to_string(kPieces * kPiece) + "\r\n\r\n" };
  slow.chunks.resize(kPieces + 1, std::string(kPiece, 'x'));
  slow.beforeChunk = [&release](size_t) {
    for (int i = 0; i < 10 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  return slow;
}

// The media host of the trickling tests: the pictures and preloads named "pre", "bg" and
// "slow" trickle, those named "next", "deco" and "gate" come at once, the rest is missing.
HttpReply TricklingHostAnswer(const HttpRequest& r, const std::atomic<bool>& release) {
  const auto named = [&](const char* stem) { return r.path.find(std::string("/") + stem) != std::string::npos; };
  if (named("pre") || named("bg") || named("slow")) return Trickle(release);
  if (named("next") || named("deco") || named("gate"))
    return HttpReply::Full(200, ZeroPng(8, 8), { "Content-Type: image/png" });
  return HttpReply::Full(404, "");
}

// The chat log files of the profile that hold the text.
size_t LogsHolding(const fs::path& profile, const std::string& text) {
  size_t n = 0;
  std::error_code ec;
  for (const auto& f : fs::directory_iterator(profile / "home" / "KeldarChat" / "Chat Logs", ec))
    n += ReadText(f.path()).find(text) != std::string::npos;
  return n;
}

// An answer held back until the test lets go, then sent whole.
HttpReply HeldAnswer(const std::atomic<bool>& release, const std::string& body) {
  HttpReply held;
  held.chunks = { kc_test::HttpTestServer::StatusLine(200) + "Content-Type: image/png\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\n\r\n",
                  body };
  held.beforeChunk = [&release](size_t) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  return held;
}

// The media address message of that host and path.
std::string MediaAt(const kc_test::HttpTestServer& host, const std::string& path) {
  return Message(T("HTTP"), host.BaseURL() + path + '\0', 0, false);
}

// A room of the program's tab: its description, then the own user in it.
std::string TabRoom(int16_t id, const std::string& name, const std::string& background,
                    const std::vector<std::string>& pictures, const std::string& script = "") {
  return RoomWithSpotPictures(id, name, background, pictures, script) +
         Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false);
}

class ProgramVisitDownloads : public HostileRoomProgram {
protected:
  ProgramVisitDownloads() : HostileRoomProgram("visitdownloads") {}
  ~ProgramVisitDownloads() override { release = true; }  // the held and trickling answers go
  fs::path Pictures() const { return run.profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures"; }
  std::string Ring() const { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }

  // The media host's address told to the program, then a room whose entry script preloads
  // the names.
  void EnterPreloading(const kc_test::HttpTestServer& host, int16_t id, const std::vector<std::string>& names) {
    TellMediaHost(host);
    std::string preloads;
    for (const auto& name : names) preloads += "\"" + name + "\" MEDIAPRELOAD ";
    server.Send(RoomOf(id, "Arcade", { "deco.png" }, "ON ENTER { " + preloads + "}"));
  }
  void TellMediaHost(const kc_test::HttpTestServer& host) {
    server.Send(Message(T("HTTP"), host.BaseURL() + "/media/" + '\0', 0, false));
    ASSERT_TRUE(PingAnswered());
  }

  std::atomic<bool> release { false };
  kc_test::HttpTestServer trickling { [this](const HttpRequest& r) { return TricklingHostAnswer(r, release); } };
};

// No media address, and a server that never answers a 'qFil': each room of 300 new pictures
// has its own 300 asked, the room left keeps none of its files open or on disk, and no
// bound of the earlier visit refuses the next.
TEST_F(ProgramVisitDownloads, AChatRoadVisitLeftClosesAndRemovesItsFilesAndTheNextIsAsked) {
  constexpr size_t kPictures = 300;
  server.Send(RoomOf(50, "Arcade", Names("arc", kPictures)));
  ASSERT_TRUE(WaitFor([&] { return ChatAsked(server.Received(), "arc") == kPictures; }, 30000))
      << ChatAsked(server.Received(), "arc") << " asked";
  ASSERT_TRUE(WaitFor([&] { return FilesIn(Pictures(), "arc") == kPictures; }, 30000))
      << "the transfers' files are not made";
  EXPECT_EQ(OpenFiles(run.pid, Pictures(), "arc"), 0u) << "the transfers' files are held open while they wait";

  server.Send(RoomOf(51, "Bazaar", Names("baz", kPictures)));
  EXPECT_TRUE(WaitFor([&] { return ChatAsked(server.Received(), "baz") == kPictures; }, 30000))
      << ChatAsked(server.Received(), "baz") << " of the next room's pictures asked";
  EXPECT_TRUE(WaitFor([&] { return OpenFiles(run.pid, Pictures(), "arc") == 0; }, 30000))
      << OpenFiles(run.pid, Pictures(), "arc") << " files of the room left still open";
  EXPECT_TRUE(WaitFor([&] { return FilesIn(Pictures(), "arc") == 0; }, 30000))
      << FilesIn(Pictures(), "arc") << " partial files of the room left still there";
  ASSERT_TRUE(PingAnswered());
  EXPECT_EQ(Ring().find("waiting to download"), std::string::npos) << "a bound refused the next room";
  CloseAndExpectCleanEnd();
}

// A media host that answers each picture's .png and .gif with 404 at once and holds its .jpg:
// the retries fill every download place. Left, the visit's retries end, waiting or running,
// and none is asked again on either road; the next room's picture is asked at once.
TEST_F(ProgramVisitDownloads, ALeftVisitsRetriesEndAndTheNextRoomIsAsked) {
  kc_test::HttpTestServer host([this](const HttpRequest& r) {
    const std::string& p = r.path;
    if (p.rfind("/media/ret", 0) != 0 || p.size() < 4 || p.compare(p.size() - 4, 4, ".jpg") != 0)
      return HttpReply::Full(404, "");
    HttpReply held;
    held.chunks = { "", kc_test::HttpTestServer::StatusLine(404) + "Content-Length: 0\r\n\r\n" };
    held.beforeChunk = [this](size_t) {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    return held;
  });
  const LetGo letGo { release };
  server.Send(Message(T("HTTP"), host.BaseURL() + "/media/" + '\0', 0, false));
  ASSERT_TRUE(PingAnswered());
  server.Send(RoomOf(60, "Arcade", Names("ret", 40)));
  // Five places: each held by a picture's last kind.
  ASSERT_TRUE(WaitFor([&] {
    const auto all = host.Requests();
    return std::count_if(all.begin(), all.end(), [](const HttpRequest& r) { return r.path.find(".jpg") != std::string::npos; }) == 5;
  }, 30000)) << HostAsked(host, "/media/ret") << " asked";
  const size_t before = HostAsked(host, "/media/ret");

  server.Send(RoomOf(61, "Bazaar", { "fresh.png" }));
  EXPECT_TRUE(WaitFor([&] { return HostAsked(host, "/media/fresh") > 0; }, 30000))
      << "the next room's picture waits behind the room left";
  ASSERT_TRUE(PingAnswered());
  EXPECT_EQ(HostAsked(host, "/media/ret"), before) << "a retry of the room left was asked of the media host";
  EXPECT_EQ(ChatAsked(server.Received(), "ret"), 0u) << "a retry of the room left was asked over the chat connection";
  EXPECT_TRUE(WaitFor([&] { return FilesIn(Pictures(), "ret") == 0; }, 30000)) << "files of the room left kept";
  CloseAndExpectCleanEnd();
}

// A media host that trickles the eight files a room's entry script preloads: they run in
// three places and go on over a room change, and the next room's five pictures are asked
// at once in the places left.
TEST_F(ProgramVisitDownloads, TricklingPreloadsLeaveTheNextRoomsPicturesTheirPlaces) {
  EnterPreloading(trickling, 70, Names("pre", 8));
  ASSERT_TRUE(WaitFor([&] { return HostAsked(trickling, "/media/pre") >= 3; }, 30000))
      << HostAsked(trickling, "/media/pre") << " preloads asked\n" << ReadText(run.SessionLog());

  server.Send(RoomOf(71, "Bazaar", Names("next", 5)));
  EXPECT_TRUE(WaitFor([&] { return HostAsked(trickling, "/media/next") == 5; }, 30000))
      << HostAsked(trickling, "/media/next") << " of the next room's pictures asked behind the preloads";
  EXPECT_EQ(HostAsked(trickling, "/media/pre"), 3u) << "the preloads ran in more than three places";
  CloseAndExpectCleanEnd();
}

// Preloads from a media host that trickles go on over room changes but end with the tab's
// connection: once the server has closed it, none of their partial files is left.
TEST_F(ProgramVisitDownloads, ATabsPreloadsEndWithItsConnection) {
  EnterPreloading(trickling, 73, Names("pre", 3));
  ASSERT_TRUE(WaitFor([&] { return FilesIn(Pictures(), "pre") == 3; }, 30000))
      << FilesIn(Pictures(), "pre") << " preloads writing\n" << ReadText(run.SessionLog());
  server.Send(RoomOf(74, "Bazaar", {}));
  ASSERT_TRUE(PingAnswered());
  EXPECT_EQ(FilesIn(Pictures(), "pre"), 3u) << "the preloads ended at the room change";
  server.Close();
  EXPECT_TRUE(WaitFor([&] { return FilesIn(Pictures(), "pre") == 0; }, 30000))
      << FilesIn(Pictures(), "pre") << " partial files of the tab's preloads kept after its connection ended";
}

// Preloads from a media host that trickles, stopped with every transfer by the "~reload"
// command: those running and those waiting are told as failed, so the batch is told.
TEST_F(ProgramVisitDownloads, PreloadsStoppedByAReloadAreToldAsFailed) {
  EnterPreloading(trickling, 72, Names("pre", 5));
  ASSERT_TRUE(WaitFor([&] { return HostAsked(trickling, "/media/pre") == 3; }, 30000))
      << HostAsked(trickling, "/media/pre") << " preloads asked\n" << ReadText(run.SessionLog());
  WaitForStartUpToSettle();
  ASSERT_TRUE(x.FocusSteadily(*window) && x.TypeText("~reload") && x.PressKey("Return")) << "the display has no XTest";
  EXPECT_TRUE(WaitFor([&] {
    return LogsHolding(run.profile, "Media preload finished: 0 file(s) ready, 5 could not be downloaded.") == 1;
  }, 30000)) << "the stopped preloads were never told";
  CloseAndExpectCleanEnd();
}

// A picture of a room that trickles, which a preload of the room's then joins: the room left,
// the transfer ends and the preload is settled as failed, so the batch is told.
TEST_F(ProgramVisitDownloads, APreloadThatJoinedAVisitsTransferIsToldWhenTheVisitEndsIt) {
  TellMediaHost(trickling);
  server.Send(RoomOf(90, "Arcade", { "slow.png" }, "ON INCHAT { \"slow.png\" MEDIAPRELOAD \"joined\" SAY }"));
  ASSERT_TRUE(WaitFor([&] { return HostAsked(trickling, "/media/slow.png") == 1; }, 30000)) << "the picture was not asked";
  server.Send(Message(T("talk"), std::string("preload now") + '\0', kOwnId, false));
  ASSERT_TRUE(SaidLine("joined")) << "the room's script did not preload";
  server.Send(RoomOf(91, "Bazaar", {}));
  EXPECT_TRUE(WaitFor([&] {
    return LogsHolding(run.profile, "Media preload finished: 0 file(s) ready, 1 could not be downloaded.") == 1;
  }, 30000)) << "the preload was never settled";
  EXPECT_EQ(HostAsked(trickling, "/media/slow.png"), 1u) << "the preload asked the picture again";
  CloseAndExpectCleanEnd();
}

// Six rooms in turn on backgrounds that a media host trickles: each background ends with its
// visit, and the next room's five pictures are asked at once.
TEST_F(ProgramVisitDownloads, ABackgroundEndsWithItsVisitAndTheNextRoomsPicturesAreAsked) {
  TellMediaHost(trickling);
  for (int16_t room = 0; room < 6; ++room) {
    const std::string background = "bg" + std::to_string(room) + ".png";
    server.Send(RoomOf(int16_t(80 + room), "Hall" + std::to_string(room), {}, "", background));
    ASSERT_TRUE(WaitFor([&] { return HostAsked(trickling, "/media/" + background) == 1; }, 30000))
        << background << " not asked\n" << ReadText(run.SessionLog());
  }
  server.Send(RoomOf(86, "Bazaar", Names("next", 5)));
  EXPECT_TRUE(WaitFor([&] { return HostAsked(trickling, "/media/next") == 5; }, 30000))
      << HostAsked(trickling, "/media/next") << " of the next room's pictures asked behind the rooms' backgrounds";
  EXPECT_TRUE(WaitFor([&] { return FilesIn(Pictures(), "bg") == 0; }, 30000)) << "partial backgrounds of rooms left kept";
  CloseAndExpectCleanEnd();
}

// Two tabs on one server and media host, whose transfers are held after their headers. The
// first tab's room fills the four download places a tab may hold while another is open, one
// of them with a picture that the second tab's room shows too. The first tab leaving ends its
// transfers but that shared one, which arrives for the second tab, and its picture still
// waiting is never asked; the places freed go to the next room's pictures, and a retry of the
// second tab's is that tab's own.
TEST(ProgramVisitDownloadsTabs, ALeftVisitsTransfersEndButOneAnotherTabWaitsFor) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  const std::string png = ZeroPng(8, 8);
  std::atomic<bool> release { false };
  kc_test::HttpTestServer host([&](const HttpRequest& r) {
    if (r.path.rfind("/media/held", 0) != 0 && r.path != "/media/shared.png") return HttpReply::Full(404, "");
    HttpReply held;
    held.chunks = { kc_test::HttpTestServer::StatusLine(200) + "Content-Type: image/png\r\nContent-Length: " +
                        std::to_string(png.size()) + "\r\n\r\n",
                    png };
    held.beforeChunk = [&](size_t) {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    return held;
  });
  const LetGo letGo { release };
  TwoTabs tabs { "visitdownloadstabs" };
  kc_test::ScriptedServer &first = tabs.first, &second = tabs.second;
  ProgramRun& run = tabs.run;
  const std::string media = Message(T("HTTP"), host.BaseURL() + "/media/" + '\0', 0, false);
  first.Send(Welcome(kOwnId, media + RoomWithSpotPictures(4, "Arcade", "", { "shared.png", "held0.png", "held1.png",
                                                                              "held2.png", "held3.png" }) +
                                 Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false)));
  ASSERT_TRUE(run.Start({}));
  ASSERT_TRUE(WaitFor([&] { return HostAsked(host, "/media/held") == 3 && HostAsked(host, "/media/shared") == 1; }, 40000))
      << "the first tab's pictures did not reach the media host\n" << ReadText(run.SessionLog());

  // The second tab's room, once the first tab's places are held: its shared picture is under
  // way already.
  second.Send(Welcome(kOwnId, media + RoomWithSpotPictures(4, "Gate", "", { "shared.png", "gate.png" },
                                                           "ON ENTER { \"gate ready\" SAY }") +
                                  Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false)));
  ASSERT_TRUE(WaitFor([&] { return second.Received().find(std::string("gate ready") + '\0') != std::string::npos; }, 40000))
      << "the second tab's room did not run its entry script";
  EXPECT_EQ(HostAsked(host, "/media/held"), 3u) << "the first tab took the place left for another";

  first.Send(RoomOf(5, "Bazaar", { "bazaar.png" }));
  EXPECT_TRUE(WaitFor([&] { return HostAsked(host, "/media/gate") > 0 && HostAsked(host, "/media/bazaar") > 0; }, 30000))
      << "the places of the room left were not freed";
  const fs::path pictures = run.profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures";
  EXPECT_TRUE(WaitFor([&] { return FilesIn(pictures, "held") == 0; }, 30000)) << "partial files of the room left kept";
  release = true;
  EXPECT_TRUE(WaitFor([&] { return ReadText(pictures / "shared.png") == png; }, 30000))
      << "the picture the second tab waits for did not arrive";
  EXPECT_EQ(HostAsked(host, "/media/shared"), 1u) << "asked again";
  EXPECT_EQ(HostAsked(host, "/media/held"), 3u) << "a picture of the room left was asked again, or its waiting one";
  // The second tab's picture, missing in every kind at the media host, is asked at last over
  // that tab's own connection.
  EXPECT_TRUE(WaitFor([&] { return ChatAsked(second.Received(), "gate.png") == 1; }, 30000))
      << "the second tab's retry was not asked over its connection";
  EXPECT_EQ(ChatAsked(first.Received(), "gate.png"), 0u) << "the first tab asked for the second tab's picture";
  run.Kill();
}

// Two tabs on two servers of one media host that trickles: the first tab's room of five
// trickling pictures runs in four places, and the second tab's icon and pictures are asked
// at once in the fifth.
TEST(ProgramVisitDownloadsTabs, AnotherTabsPicturesAreAskedWhileTheFirstTabsTrickle) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  std::atomic<bool> release { false };
  kc_test::HttpTestServer host([&](const HttpRequest& r) { return TricklingHostAnswer(r, release); });
  const LetGo letGo { release };
  TwoTabs tabs { "visitdownloadstrickle" };
  tabs.first.Send(Welcome(kOwnId, Message(T("HTTP"), host.BaseURL() + "/media/" + '\0', 0, false) +
                                      RoomWithSpotPictures(4, "Arcade", "", Names("slow", 5)) +
                                      Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false)));
  ASSERT_TRUE(tabs.run.Start({}));
  ASSERT_TRUE(WaitFor([&] { return HostAsked(host, "/media/slow") >= 4; }, 40000))
      << "the first tab's pictures did not reach the media host\n" << ReadText(tabs.run.SessionLog());

  tabs.second.Send(Welcome(kOwnId, Message(T("HTTP"), host.BaseURL() + "/gate/" + '\0', 0, false) +
                                       RoomWithSpotPictures(4, "Gate", "", Names("gate", 2)) +
                                       Message(T("nprs"), Occupant(kOwnId, 200, 200, "Me"), kOwnId, false)));
  EXPECT_TRUE(WaitFor([&] { return HostAsked(host, "/gate/gate") == 2 && HostAsked(host, "/gate/favicon.ico") == 1; }, 30000))
      << HostAsked(host, "/gate/gate") << " of the second tab's pictures and " << HostAsked(host, "/gate/favicon.ico")
      << " icons asked behind the first tab's";
  EXPECT_EQ(HostAsked(host, "/media/slow"), 4u) << "the first tab's pictures took the place left for another tab";
  tabs.run.Kill();
}


// Tabs whose rooms' pictures trickle from their media hosts, and a last tab whose room's
// pictures come at once, on one server and media host or each on its own: the first tab runs
// in the four places a tab may hold, every other tab's room has a picture asked at once
// (the fifth place, then a place opened beyond it for each tab that has none), and the last
// tab's five are asked one after another in its place.
TEST(ProgramVisitDownloadsTabs, EveryTabsRoomHasAPlaceWhileTheOthersTrickle) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  struct Case {
    size_t tabs;
    bool ownServers;  // each tab its own server name and media host
  };
  for (const Case c : { Case { 3, false }, Case { 3, true }, Case { 5, false }, Case { 5, true } }) {
    SCOPED_TRACE(std::to_string(c.tabs) + (c.ownServers ? " tabs, each its own server" : " tabs on one server"));
    std::atomic<bool> release { false };
    std::vector<std::unique_ptr<kc_test::HttpTestServer>> hosts;
    for (size_t k = 0; k < (c.ownServers ? c.tabs : 1); ++k)
      hosts.push_back(std::make_unique<kc_test::HttpTestServer>(
          [&](const HttpRequest& r) { return TricklingHostAnswer(r, release); }));
    const LetGo letGo { release };
    const auto host = [&](size_t k) -> kc_test::HttpTestServer& { return *hosts[c.ownServers ? k : 0]; };
    const auto prefix = [](size_t k) { return "/t" + std::to_string(k) + "/"; };
    // On one server the tabs share one folder, so their pictures are named apart.
    const auto stem = [&](size_t k) {
      return k + 1 == c.tabs ? std::string("next") : "slow" + (c.ownServers ? "" : std::to_string(k) + "_");
    };
    ManyTabs tabs { "visitdownloadsplaces" + std::to_string(c.tabs) + (c.ownServers ? "own" : "one"), c.tabs };
    ASSERT_TRUE(tabs.run.Start({}));
    for (size_t k = 0; k < c.tabs; ++k) {
      const std::string server = c.ownServers ? "Testbed" + std::to_string(k) : "Testbed";
      tabs[k].Send(Welcome(kOwnId, MediaAt(host(k), prefix(k)) + TabRoom(4, "Room", "", Names(stem(k), 5)), server));
      const size_t wanted = k == 0 ? 4 : k + 1 == c.tabs ? 5 : 1;
      EXPECT_TRUE(WaitFor([&] { return HostAsked(host(k), prefix(k) + stem(k)) >= wanted; }, 30000))
          << HostAsked(host(k), prefix(k) + stem(k)) << " of tab " << k << "'s pictures asked\n"
          << ReadText(tabs.run.SessionLog());
    }
    // What each tab holds: its trickling pictures never end.
    std::string held;
    for (size_t k = 0; k + 1 < c.tabs; ++k) held += " " + std::to_string(HostAsked(host(k), prefix(k) + "slow"));
    ::testing::Test::RecordProperty("places" + std::to_string(c.tabs) + (c.ownServers ? "own" : "one"), held);
    EXPECT_EQ(HostAsked(host(0), prefix(0) + "slow"), 4u) << "the first tab took more than its four places";
    tabs.run.Kill();
  }
}

// Two tabs on one server: the first tab's own icon trickles in one place, the second tab's
// preloads and picture trickle in the four it may hold. The first tab's room of six
// pictures then has them asked at once, in a place opened for it.
TEST(ProgramVisitDownloadsTabs, ATabWhoseOwnDownloadHoldsItsOnlyPlaceHasItsRoomsPicturesAsked) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  std::atomic<bool> release { false };
  kc_test::HttpTestServer host([&](const HttpRequest& r) {
    if (r.path.find("/favicon.ico") != std::string::npos) return Trickle(release);
    return TricklingHostAnswer(r, release);
  });
  const LetGo letGo { release };
  TwoTabs tabs { "visitdownloadsownplace" };
  ASSERT_TRUE(tabs.run.Start({}));
  tabs.first.Send(Welcome(kOwnId, MediaAt(host, "/a/") + TabRoom(4, "Hall", "", {})));
  ASSERT_TRUE(WaitFor([&] { return HostAsked(host, "/a/favicon.ico") == 1; }, 30000))
      << "the first tab's icon was not asked\n" << ReadText(tabs.run.SessionLog());
  tabs.second.Send(Welcome(kOwnId, MediaAt(host, "/b/") +
                                       TabRoom(4, "Arcade", "", Names("slow", 3),
                                               "ON ENTER { \"pre0.png\" MEDIAPRELOAD \"pre1.png\" MEDIAPRELOAD "
                                               "\"pre2.png\" MEDIAPRELOAD }")));
  ASSERT_TRUE(WaitFor([&] { return HostAsked(host, "/a/") + HostAsked(host, "/b/") >= 5; }, 30000))
      << "the second tab did not take its places";

  tabs.first.Send(TabRoom(5, "Gate", "", Names("next", 6)) + Message(T("endr"), "", 0, false));
  EXPECT_TRUE(WaitFor([&] { return HostAsked(host, "/a/next") == 6; }, 30000))
      << HostAsked(host, "/a/next") << " of the first tab's six pictures asked";
  EXPECT_EQ(HostAsked(host, "/b/slow") + HostAsked(host, "/b/pre"), 4u) << "the second tab ran in more than four";
  tabs.run.Kill();
}

// A room that names the server's icon 30,000 times at a media host that holds the icon back
// queues it once more and refuses the rest, at no more cost than a twin room naming a
// plain picture as often, whose one download is held too.
TEST_F(ProgramVisitDownloads, ARoomNamingTheIconOverAndOverCostsNoMoreThanAPlainName) {
  kc_test::HttpTestServer host([&](const HttpRequest& r) {
    if (r.path == "/media/favicon.ico" || r.path == "/media/plain.png") return HeldAnswer(release, ZeroPng(8, 8));
    return HttpReply::Full(404, "");
  });
  TellMediaHost(host);
  ASSERT_TRUE(WaitFor([&] { return HostAsked(host, "/media/favicon.ico") == 1; }, 30000)) << "the icon was not asked";
  const auto cost = [&](int16_t id, const std::string& name, const std::string& done) {
    const double before = ProcessorSeconds(run.pid);
    EnterRoom(id, "Loop",
              { "ON ENTER { 0 I = { \"" + name + "\" 2 ADDPIC 0 2 REMOVEPIC I ++ } { I 30000 < } WHILE \"" + done +
                "\" SAY }" });
    EXPECT_TRUE(SaidLine(done, 120000)) << done;
    return ProcessorSeconds(run.pid) - before;
  };
  const double plain = cost(5, "plain.png", "plain done");
  const double icon = cost(6, "favicon.ico", "icon done");
  EXPECT_LE(icon, 3 * plain) << "the icon's room took " << icon << " s of processor, the plain one " << plain << " s";
  EXPECT_TRUE(PingAnswered());
  EXPECT_EQ(HostAsked(host, "/media/favicon.ico"), 1u) << "a second download ran into the icon's file";
  EXPECT_EQ(HostAsked(host, "/media/plain.png"), 1u);
  release = true;
  CloseAndExpectCleanEnd();
}

// Two tabs on one server share its folder: the second tab's icon waits while the first's is
// written, and both tabs show the icon that arrives. Two tabs on two servers each have
// their own icon asked at once.
TEST(ProgramVisitDownloadsTabs, TheTabsOfOneServerRunOneIconDownloadAtATimeAndBothShowIt) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  constexpr uint32_t kIcon = 0xE01020;
  for (const bool oneServer : { true, false }) {
    SCOPED_TRACE(oneServer ? "one server" : "two servers");
    std::atomic<bool> release { false };
    std::atomic<int> running { 0 }, most { 0 };
    const std::string icon = SolidPng(16, 16, kIcon);
    kc_test::HttpTestServer host([&](const HttpRequest& r) {
      if (r.path.find("favicon.ico") == std::string::npos) return HttpReply::Full(404, "");
      HttpReply answer = HeldAnswer(release, icon);
      most = std::max(most.load(), ++running);
      answer.beforeChunk = [&](size_t chunk) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (chunk == 1) --running;
      };
      return answer;
    });
    const LetGo letGo { release };
    ManyTabs tabs { oneServer ? "visitdownloadsicon" : "visitdownloadsicons", 2 };
    ASSERT_TRUE(tabs.run.Start({}));
    for (size_t k = 0; k < 2; ++k)
      tabs[k].Send(Welcome(kOwnId,
                           MediaAt(host, "/media/") + TabRoom(4, "Hall", "", { "deco.png" }, "ON ENTER { \"entered\" SAY }"),
                           oneServer || k == 0 ? "Testbed" : "Otherbed"));
    for (size_t k = 0; k < 2; ++k) {
      ASSERT_TRUE(WaitFor([&] { return tabs[k].Received().find(std::string("entered") + '\0') != std::string::npos; }, 30000))
          << "a tab's room did not run its entry script\n" << ReadText(tabs.run.SessionLog());
      // A ping behind the tab's icon is answered: the tab has asked for it by now.
      const size_t before = Pongs(tabs[k].Received());
      tabs[k].Send(Message(T("ping"), "", 0, false));
      ASSERT_TRUE(WaitFor([&] { return Pongs(tabs[k].Received()) > before; }, 30000));
    }
    if (oneServer) {
      EXPECT_EQ(HostAsked(host, "/media/favicon.ico"), 1u) << "two downloads into the one icon file at once";
    } else {
      EXPECT_TRUE(WaitFor([&] { return HostAsked(host, "/media/favicon.ico") == 2; }, 30000))
          << "a tab's icon waited for another server's";
    }
    release = true;
    kc_test::XObserver x;
    std::optional<kc_test::XObserver::WindowId> window;
    ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(tabs.run.pid, "Testbed - ")).has_value() ||
                                     (window = x.MappedWindowTitleStarting(tabs.run.pid, "Otherbed - ")).has_value(); },
                        20000));
    // The icon shows on both tabs: its colour spans more than one icon's width.
    EXPECT_TRUE(WaitFor(
        [&] {
          auto image = x.Grab(*window);
          auto box = image ? FindColour(*image, kIcon) : std::nullopt;
          return box && box->right - box->left > 24;
        },
        30000))
        << "the icon does not show on both tabs";
    if (oneServer) {
      EXPECT_LE(most.load(), 1) << "two downloads of the icon ran at once";
    }
    tabs.run.Kill();
  }
}

// Two tabs on two servers, each room showing its own "foyer.png": the first tab's from a
// media host that trickles, the second tab's, asked after it, from a host that answers at
// once. The second tab's is asked at once and shown.
TEST(ProgramVisitDownloadsTabs, AnotherServersPictureOfTheSameNameDoesNotHoldATabsPictureBack) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  constexpr uint32_t kFoyer = 0x20C040;
  std::atomic<bool> release { false };
  kc_test::HttpTestServer slow([&](const HttpRequest& r) {
    return r.path == "/media/foyer.png" ? Trickle(release) : HttpReply::Full(404, "");
  });
  const std::string foyer = SolidPng(512, 384, kFoyer);
  kc_test::HttpTestServer healthy([&](const HttpRequest& r) {
    return r.path == "/media/foyer.png" ? HttpReply::Full(200, foyer, { "Content-Type: image/png" })
                                        : HttpReply::Full(404, "");
  });
  const LetGo letGo { release };
  ManyTabs tabs { "visitdownloadssamename", 2 };
  ASSERT_TRUE(tabs.run.Start({}));
  tabs[0].Send(Welcome(kOwnId, MediaAt(slow, "/media/") + TabRoom(4, "Slow Hall", "foyer.png", {}), "Slowbed"));
  ASSERT_TRUE(WaitFor([&] { return HostAsked(slow, "/media/foyer.png") == 1; }, 30000))
      << "the first tab's picture was not asked\n" << ReadText(tabs.run.SessionLog());
  tabs[1].Send(Welcome(kOwnId, MediaAt(healthy, "/media/") + TabRoom(4, "Hall", "foyer.png", {}), "Healthy"));
  EXPECT_TRUE(WaitFor([&] { return HostAsked(healthy, "/media/foyer.png") == 1; }, 30000))
      << "the second tab's picture was not asked while another server's of its name trickles";
  kc_test::XObserver x;
  std::optional<kc_test::XObserver::WindowId> window;
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(tabs.run.pid, "Healthy - ")).has_value(); }, 20000))
      << "the second tab is not the one shown";
  EXPECT_TRUE(WaitFor(
      [&] {
        auto image = x.Grab(*window);
        auto box = image ? FindColour(*image, kFoyer) : std::nullopt;
        return box && box->right - box->left >= 400;
      },
      30000))
      << "the second tab's room does not show its picture";
  tabs.run.Kill();
}

// One tab holds all five places with its room's trickling pictures; a tab opened then from
// the keyboard (a new tab, a connection typed into it) has its room's pictures asked at
// once, while the first tab's go on.
class ProgramVisitDownloadsNewTab : public LoggedOnBesideASecondServer {
protected:
  ProgramVisitDownloadsNewTab() : LoggedOnBesideASecondServer("visitdownloadsnewtab") {}
};

TEST_F(ProgramVisitDownloadsNewTab, ATabOpenedAfterOneTookAllFivePlacesGetsAPlace) {
  std::atomic<bool> release { false };
  kc_test::HttpTestServer host([&](const HttpRequest& r) { return TricklingHostAnswer(r, release); });
  const LetGo letGo { release };
  server.Send(MediaAt(host, "/a/") + TabRoom(5, "Arcade", "", Names("slow", 6)) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(WaitFor([&] { return HostAsked(host, "/a/slow") == 5; }, 30000))
      << HostAsked(host, "/a/slow") << " of the one tab's pictures asked";

  ASSERT_TRUE(FocusMainWindow());
  ASSERT_TRUE(x.PressKey("t", true));
  ASSERT_TRUE(OpenNewConnection()) << "Ctrl+O opened no connect window";
  ASSERT_TRUE(x.TypeText("second.invalid:" + std::to_string(second.Port())));
  ASSERT_TRUE(x.PressKey("Return"));
  second.Send(kc_test::Opening(false));
  ASSERT_TRUE(second.WaitForBytes(140, 30000)) << "the second server was not dialled";
  second.Send(Welcome(kOwnId, MediaAt(host, "/b/") + TabRoom(4, "Gate", "", Names("next", 3)), "Second"));
  EXPECT_TRUE(WaitFor([&] { return HostAsked(host, "/b/next") == 3; }, 30000))
      << HostAsked(host, "/b/next") << " of the new tab's pictures asked";
  EXPECT_EQ(HostAsked(host, "/a/slow"), 5u);
  const fs::path pictures = run.profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures";
  EXPECT_EQ(FilesIn(pictures, "slow"), 5u) << "the first tab's transfers did not go on";
  run.Kill();
}

// ---- one transfer into a file for the whole program, whichever road and tab brings it ----

constexpr uint32_t kTwin = 0x3060D0;

// The picture of the twin tests, whole, and the server's answer that it has no such file.
std::string TwinPng() { return SolidPng(40, 40, kTwin); }
std::string NotFound(const std::string& name) { return Message(T("fnfe"), char(name.size()) + name, 0, false); }

fs::path TestbedPictures(const ProgramRun& run) {
  return run.profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures";
}

bool HasSaid(const kc_test::ScriptedServer& server, const std::string& text) {
  const auto said = Said(server.Received());
  return std::find(said.begin(), said.end(), text) != said.end();
}

// Whether each of the rooms shows the colour over a spot picture's width, each tab shown in
// turn with Ctrl+Tab, as the user goes through them.
bool EveryTabShows(ProgramRun& run, const std::vector<std::string>& rooms, uint32_t rgb) {
  kc_test::XObserver x;
  std::optional<kc_test::XObserver::WindowId> window;
  if (!WaitFor([&] { return (window = x.MappedWindowTitleStarting(run.pid, "Testbed - ")).has_value(); }, 20000)) {
    ADD_FAILURE() << "no main window";
    return false;
  }
  // The room a title names, among those asked for; "" for none.
  const auto roomOf = [&](const std::string& t) {
    for (const auto& room : rooms)
      if (t.rfind("Testbed - " + room + " ", 0) == 0) return room;
    return std::string();
  };
  std::set<std::string> seen, roomsSeen;
  // Each tab's room is looked at once: Ctrl+Tab is pressed again while a room is left unseen,
  // as a press the display repeats on a loaded machine, or a title change of the zoom taken
  // for the switch, can pass a tab by.
  for (size_t press = 0;; ++press) {
    std::string title;
    // The title read on both sides of the grab, so that it names the tab the grab shows.
    const bool shows = WaitFor([&] {
      title = x.Title(*window);
      auto image = x.Grab(*window);
      auto box = image ? FindColour(*image, rgb) : std::nullopt;
      return box && box->right - box->left >= 30 && x.Title(*window) == title;
    }, 30000);
    if (!shows) {
      ADD_FAILURE() << title << " does not show the picture";
      return false;
    }
    seen.insert(title);
    roomsSeen.insert(roomOf(title));
    const bool all = std::all_of(rooms.begin(), rooms.end(), [&](const std::string& r) { return roomsSeen.count(r) > 0; });
    if (all || press == 3 * rooms.size()) break;
    if (!x.FocusSteadily(*window) || !x.PressKey("Tab", true)) {
      ADD_FAILURE() << "Ctrl+Tab not pressed";
      return false;
    }
    WaitFor([&] { return x.Title(*window) != title; }, 10000);
  }
  std::string titles;
  for (const auto& t : seen) titles += " [" + t + "]";
  // The title goes on after the room's name (its people, say).
  return std::all_of(rooms.begin(), rooms.end(), [&](const std::string& room) {
           return std::any_of(seen.begin(), seen.end(),
                              [&](const std::string& t) { return t.rfind("Testbed - " + room + " ", 0) == 0; });
         }) ||
         (ADD_FAILURE() << "shown:" << titles, false);
}

// Two tabs of one server, one room picture: the first tab's room brings it on its chat road
// (no media address, or every name of it missing at its media address), half of it sent,
// when the second tab's room names it where the media host has it whole, missing, or
// trickling. The second tab waits for the first's transfer: the host is not asked, and the
// picture arrives whole, no file of it left empty, in both tabs.
TEST(ProgramVisitDownloadsTabs, APictureComingOnOneTabsChatRoadIsTheOtherTabsToo) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  enum class Answer { Whole, Missing, Trickling };
  struct Case {
    const char* name;
    bool chatTabHasMedia;  // the first tab's media host lacks the picture in every kind
    Answer answer;         // what the second tab's media address holds
  };
  for (const Case c : { Case { "the media host has it whole", false, Answer::Whole },
                        Case { "the media host lacks it", false, Answer::Missing },
                        Case { "the media host trickles it", false, Answer::Trickling },
                        Case { "the first tab's host lacks it, the second's has it", true, Answer::Whole } }) {
    SCOPED_TRACE(c.name);
    const std::string png = TwinPng();
    std::atomic<bool> release { false };
    kc_test::HttpTestServer host([&](const HttpRequest& r) {
      if (r.path != "/a/twin.png" || c.answer == Answer::Missing) return HttpReply::Full(404, "");
      if (c.answer == Answer::Trickling) return Trickle(release);
      return HttpReply::Full(200, png, { "Content-Type: image/png" });
    });
    const LetGo letGo { release };
    TwoTabs tabs { "visitdownloadstwin" };
    ASSERT_TRUE(tabs.run.Start({}));
    tabs.first.Send(Welcome(kOwnId, (c.chatTabHasMedia ? MediaAt(host, "/b/") : "") +
                                        TabRoom(4, "Hall", "", { "twin.png" })));
    ASSERT_TRUE(WaitFor([&] { return ChatAsked(tabs.first.Received(), "twin.png") == 1; }, 30000))
        << "the first tab did not ask its server\n" << ReadText(tabs.run.SessionLog());
    const size_t half = png.size() / 2;
    // The ping behind the first half is answered once the half is taken.
    tabs.first.Send(FileChunk(77, "twin.png", png.substr(0, half), 0, png.size()) + Message(T("ping"), "", 0, false));
    ASSERT_TRUE(WaitFor([&] { return Pongs(tabs.first.Received()) > 0; }, 30000));
    const fs::path pictures = TestbedPictures(tabs.run);

    tabs.second.Send(Welcome(kOwnId, MediaAt(host, "/a/") +
                                         TabRoom(4, "Gate", "", { "twin.png" }, "ON ENTER { \"gate ready\" SAY }")));
    ASSERT_TRUE(WaitFor([&] { return HasSaid(tabs.second, "gate ready"); }, 30000))
        << "the second tab's room did not run";
    tabs.first.Send(FileChunk(77, "", png.substr(half), 1, png.size()));
    EXPECT_TRUE(WaitFor([&] { return ReadText(pictures / "twin.png") == png; }, 30000))
        << "the picture is not whole on disk: " << ReadText(pictures / "twin.png").size() << " bytes";
    EXPECT_TRUE(EveryTabShows(tabs.run, { "Hall", "Gate" }, kTwin));
    EXPECT_EQ(ReadText(pictures / "twin.png"), png) << "the picture was replaced after it arrived";
    EXPECT_FALSE(fs::exists(pictures / "twin.png.tmp"));
    EXPECT_EQ(HostAsked(host, "/a/twin"), 0u) << "fetched again while it came";
    EXPECT_EQ(ChatAsked(tabs.second.Received(), "twin"), 0u);
    tabs.run.Kill();
  }
}

// Two tabs of one server name one picture; the first tab's chat road brings it. With the
// second tab on its chat road too, the server is asked once and both show the picture; when
// the first tab's server has it under no name, the waiting second tab fetches it from its
// media host and both show it.
TEST(ProgramVisitDownloadsTabs, ATabWaitsForAnotherTabsChatRoadAndAsksItselfWhenItEndsWithoutTheFile) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  struct Case {
    const char* name;
    bool notFound;  // the first tab's server has it under no name; the second tab has a media host
  };
  for (const Case c : { Case { "both on the chat road", false }, Case { "not found on the chat road", true } }) {
    SCOPED_TRACE(c.name);
    const std::string png = TwinPng();
    kc_test::HttpTestServer host([&](const HttpRequest& r) {
      return r.path == "/a/twin.png" ? HttpReply::Full(200, png, { "Content-Type: image/png" }) : HttpReply::Full(404, "");
    });
    TwoTabs tabs { "visitdownloadswaiter" };
    ASSERT_TRUE(tabs.run.Start({}));
    tabs.first.Send(Welcome(kOwnId, TabRoom(4, "Hall", "", { "twin.png" })));
    ASSERT_TRUE(WaitFor([&] { return ChatAsked(tabs.first.Received(), "twin.png") == 1; }, 30000))
        << "the first tab did not ask its server\n" << ReadText(tabs.run.SessionLog());
    tabs.second.Send(Welcome(kOwnId, (c.notFound ? MediaAt(host, "/a/") : "") +
                                         TabRoom(4, "Gate", "", { "twin.png" }, "ON ENTER { \"gate ready\" SAY }")));
    ASSERT_TRUE(WaitFor([&] { return HasSaid(tabs.second, "gate ready"); }, 30000))
        << "the second tab's room did not run";
    EXPECT_EQ(HostAsked(host, "/a/twin") + ChatAsked(tabs.second.Received(), "twin"), 0u)
        << "the second tab did not wait for the first's transfer";
    const fs::path pictures = TestbedPictures(tabs.run);
    if (c.notFound) {
      tabs.first.Send(NotFound("twin.png"));
      ASSERT_TRUE(WaitFor([&] { return ChatAsked(tabs.first.Received(), "twin.jpg") == 1; }, 30000));
      tabs.first.Send(NotFound("twin.jpg"));
      EXPECT_TRUE(WaitFor([&] { return HostAsked(host, "/a/twin.png") == 1; }, 30000))
          << "the waiting tab did not ask for it itself";
    } else {
      tabs.first.Send(FileChunk(77, "twin.png", png, 0, png.size()));
    }
    EXPECT_TRUE(WaitFor([&] { return ReadText(pictures / "twin.png") == png; }, 30000)) << "the picture is not whole";
    EXPECT_TRUE(EveryTabShows(tabs.run, { "Hall", "Gate" }, kTwin));
    EXPECT_EQ(ChatAsked(tabs.second.Received(), "twin"), 0u) << "the second tab asked its server as well";
    EXPECT_EQ(ChatAsked(tabs.first.Received(), "twin.png"), 1u);
    tabs.run.Kill();
  }
}

// A room on the chat road names the server's icon twice, and no spot shows it: the server
// is asked once, and the icon it sends arrives whole and shows on the tab.
TEST_F(ProgramVisitDownloads, TheIconAskedAgainWhileItComesOnTheChatRoadIsAskedOnceAndArrivesWhole) {
  constexpr uint32_t kIcon = 0xE01020;
  const std::string icon = SolidPng(16, 16, kIcon);
  server.Send(RoomOf(6, "Hall", { "deco.png" },
                     "ON ENTER { \"favicon.ico\" 10 ADDPIC \"favicon.ico\" 10 ADDPIC \"icon again\" SAY }"));
  ASSERT_TRUE(SaidLine("icon again", 30000));
  ASSERT_TRUE(PingAnswered());
  EXPECT_EQ(ChatAsked(server.Received(), "favicon.ico"), 1u);
  const size_t half = icon.size() / 2;
  server.Send(FileChunk(78, "favicon.ico", icon.substr(0, half), 0, icon.size()) +
              FileChunk(78, "", icon.substr(half), 1, icon.size()));
  EXPECT_TRUE(WaitFor([&] { return ReadText(Pictures() / "favicon.ico") == icon; }, 30000))
      << "the icon is not whole on disk: " << ReadText(Pictures() / "favicon.ico").size() << " bytes";
  EXPECT_TRUE(WaitFor([&] {
    auto image = x.Grab(*window);
    return image && FindColour(*image, kIcon).has_value();
  }, 30000)) << "the icon does not show on the tab";
  EXPECT_EQ(ChatAsked(server.Received(), "favicon.ico"), 1u);
  CloseAndExpectCleanEnd();
}

// ---- chat-road transfers hold no open file while they wait on the server ----

// The program's open files, of every kind.
size_t AllOpenFiles(pid_t pid) {
  std::error_code ec;
  size_t n = 0;
  for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    ++n;
  return n;
}

// Answers each 'qFil' not answered yet with a first chunk of one byte of a file of 100, and
// nothing more; the names answered so far are counted in answered.
void AnswerOneByte(kc_test::ScriptedServer& server, uint32_t firstId, size_t& answered) {
  const auto messages = kc_test::SplitMessages(server.Received(), false, 140);
  std::string chunks;
  size_t seen = 0;
  for (const auto& m : messages) {
    if (m.type != "qFil" || m.body.empty()) continue;
    if (seen++ < answered) continue;
    chunks += FileChunk(firstId + uint32_t(seen), m.body.substr(1, uint8_t(m.body[0])), "x", 0, 100);
  }
  answered = seen;
  if (!chunks.empty()) server.Send(chunks);
}

// Under a desktop session's limit of 1,024 open files, two tabs whose rooms ask their servers
// for 600 pictures and 100 preloads each, servers that never answer or answer each with one
// byte and then nothing: the program holds fewer than 128 files all the while, and a third
// tab's room runs and has its pictures asked.
TEST(ProgramVisitDownloadsTabs, ChatRoadTransfersWaitingOnTheServerHoldNoOpenFiles) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  constexpr size_t kOpenFilesBound = 128;
  for (const bool oneByte : { false, true }) {
    SCOPED_TRACE(oneByte ? "each answered with one byte" : "never answered");
    ManyTabs tabs { oneByte ? "visitdownloadsfdsbyte" : "visitdownloadsfds", 3 };
    tabs.run.openFilesLimit = 1024;
    ASSERT_TRUE(tabs.run.Start({}));
    std::string preloads;
    for (size_t i = 0; i < 100; ++i) preloads += "\"pre" + std::to_string(i) + ".png\" MEDIAPRELOAD ";
    size_t answered[2] = { 0, 0 };
    for (size_t k = 0; k < 2; ++k) {
      // 300 pictures of its spots, and 300 more its script puts on them.
      tabs[k].Send(Welcome(kOwnId,
                           TabRoom(4, "Hall", "", Names("pic", 300),
                                   "ON ENTER { " + preloads +
                                       "0 I = { \"picmore\" I ITOA & \".png\" & I 10 + ADDPIC I ++ } { I 300 < } WHILE }"),
                           "Crowd" + std::to_string(k)));
      // A visit has at most 512 pictures waiting at once.
      EXPECT_TRUE(WaitFor([&] {
        if (oneByte) AnswerOneByte(tabs[k], uint32_t(10000 * (k + 1)), answered[k]);
        return ChatAsked(tabs[k].Received(), "pic") >= 512 && (!oneByte || answered[k] >= 512);
      }, 60000)) << ChatAsked(tabs[k].Received(), "pic") << " of tab " << k << "'s pictures asked";
      EXPECT_LT(AllOpenFiles(tabs.run.pid), kOpenFilesBound);
    }
    tabs[2].Send(Welcome(kOwnId, TabRoom(4, "Gate", "", Names("third", 5), "ON ENTER { \"third ready\" SAY }"), "Third"));
    EXPECT_TRUE(WaitFor([&] { return HasSaid(tabs[2], "third ready") && ChatAsked(tabs[2].Received(), "third") == 5; },
                        30000))
        << "the third tab's room did not run, or " << ChatAsked(tabs[2].Received(), "third") << " of its pictures asked; "
        << AllOpenFiles(tabs.run.pid) << " files open";
    EXPECT_LT(AllOpenFiles(tabs.run.pid), kOpenFilesBound);
    const fs::path media = tabs.run.profile / "data" / "KeldarChat" / "Media";
    EXPECT_EQ(OpenFiles(tabs.run.pid, media / "Crowd0" / "Pictures", "pic"), 0u);
    if (oneByte) {
      EXPECT_EQ(ReadText(media / "Crowd0" / "Pictures" / "pic0.png.tmp"), "x");
    }
    tabs.run.Kill();
  }
}

}  // namespace
