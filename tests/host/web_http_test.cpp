// HTTPGET, HTTPCANCEL and HTTPPOST in a real session on the scripted server, fetching from
// a loopback web server that the server announced as its media address. The answers come
// back to the spot that asked; an address on this machine or a private network is refused
// however it is spelt or reached (name map, redirect).
#include "tests/room/TheRoomFixture.h"

#include <filesystem>
#include <fstream>

#include "core/Declares.h"
#include "core/Globals.h"
#include "core/OutputBudget.h"
#include "core/Pref.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/RoomScriptDownloader.h"
#include "host/ScriptHostInstall.h"
#include "platform/gui/Application.h"
#include "platform/gui/FileDialogs.h"
#include "platform/base/String.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"
#include "tests/support/CrashRing.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"

using namespace kc_test;

namespace {

struct KeyedHooks : HostHooks {
  std::string UserKey() override { return "k3y"; }
  void ScriptErrorLine(std::string_view text, fw::Color) override { (errors += text) += "\n"; }
  std::string errors;
};

class WebHttp : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    ClearCrashRing();
    RoomModelHooks::Current() = RoomModelHooks();
    hooks = std::make_shared<KeyedHooks>();
    HostHooks::Install(hooks);
    InstallScriptHost();
    web = std::make_unique<HttpTestServer>([this](const HttpRequest& r) { return serve(r); });
    tabs->rooms = {&session};
    connect(session, server, false);
    server.Send(Message(T("HTTP"), web->BaseURL() + "/media/" + '\0', 0, false));
    letIn(session, server, false, 5);
    ASSERT_EQ(session.serverhttp, web->BaseURL() + "/media/");
  }
  void TearDown() override {
    OutputBudget::clockMicros = &fw::Microseconds;
    session.Destroy();
    web.reset();
    fw::FileDialog::TestHook = nullptr;
    UninstallScriptHost();
    HostHooks::Install(nullptr);
    RoomModelHooks::Current() = RoomModelHooks();
    SessionTest::TearDown();
  }
  HttpReply serve(const HttpRequest& r) {
    if (r.path == "/media/redirect") return HttpReply::Full(302, "", {"Location: http://100.64.0.1/inside"});
    if (r.path.rfind("/media/slow", 0) == 0) {
      HttpReply reply = HttpReply::Full(200, "slow", {"Content-Type: application/octet-stream"});
      reply.beforeChunk = [this](size_t) {
        for (int i = 0; i < 2000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      };
      // The head goes first; the body waits for the test.
      const std::string whole = reply.chunks.front();
      const size_t body = whole.find("\r\n\r\n") + 4;
      reply.chunks = {whole.substr(0, body), whole.substr(body)};
      return reply;
    }
    if (r.method == "POST") return HttpReply::Full(200, "posted", {"Content-Type: text/plain"});
    return HttpReply::Full(200, "page " + r.path, {"Content-Type: text/plain"});
  }
  // Spot id whose script runs code on SIGNAL and says what it hears of its requests.
  void spot(int64_t id, const std::string& code, bool roomGenerated = true) {
    auto d = session.RETURNdoorINDEX(id);
    if (!d) {
      d = std::make_shared<DoorInfo>();
      d->id = id;
      d->parentroom = &session;
      session.door.push_back(d);
    }
    d->roomGenerated = roomGenerated;
    const std::string tag = std::to_string(id);
    d->script = "ON SIGNAL { " + code + " } ON HTTPRECEIVED { \"got" + tag + " \" CONTENTS & SAY } " +
                "ON HTTPERROR { \"err" + tag + " \" ERRORMSG & SAY }";
  }
  void signal(int64_t id) { KeldarController::Of(session).triggerHotspotEvent(id, "SIGNAL"); }
  void run(int64_t id, const std::string& code) {
    spot(id, code);
    signal(id);
  }
  bool said(const std::string& text) {
    return RunLoopUntil([&] { return server.Received().find(text) != std::string::npos; }, 20000);
  }
  bool inRing(const std::string& text) { return Globals::DumpCrashLog().find(text) != std::string::npos; }
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (const auto& r : web->Requests()) out.push_back(r.path);
    return out;
  }
  std::string mediaPort() const { return std::to_string(web->Port()); }

  ScriptedServer server;
  TheRoom session;
  std::shared_ptr<KeyedHooks> hooks;
  std::unique_ptr<HttpTestServer> web;
  std::atomic<bool> release { false };
};

TEST_F(WebHttp, NamesJoinTheMediaAddressAndTheAnswerReachesTheSpot) {
  struct Case {
    std::string operand;  // as written in the script
    std::string path;     // what the web server was asked for
    std::string logged;   // the NET line's ending
  } cases[] = {
      {"\"greeting.txt\"", "/media/greeting.txt", "/media/greeting.txt"},
      {"\"\"", "/media/", "/media/  <- the script asked for an EMPTY name"},
      {"\"q?secret=7&b=2\"", "/media/q?secret=7&b=2", "/media/q?..."},
      {"42", "/media/42", "/media/42"},
      {"\"" + web->BaseURL() + "/elsewhere\"", "/elsewhere", "/elsewhere"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operand);
    const size_t before = web->RequestCount();
    run(1, c.operand + " HTTPGET");
    ASSERT_TRUE(web->WaitForRequests(before + 1));
    EXPECT_EQ(web->Requests().back().path, c.path);
    ASSERT_TRUE(said("got1 page " + c.path));
    EXPECT_TRUE(inRing("[NET] [HTTPGET] " + web->BaseURL() + c.logged)) << Globals::DumpCrashLog();
    ++n;
  }
  for (const std::string& line : fw::String::Split(Globals::DumpCrashLog(), "\n"))
    if (line.find("[HTTPGET]") != std::string::npos) { EXPECT_EQ(line.find("secret"), std::string::npos) << line; }
  // The same address twice: two requests, two answers.
  const size_t before = web->RequestCount();
  run(1, "\"twice\" HTTPGET \"twice\" HTTPGET");
  ASSERT_TRUE(web->WaitForRequests(before + 2));
  ASSERT_TRUE(RunLoopUntil([&] {
    const std::string got = server.Received();
    size_t count = 0;
    for (size_t at = got.find("got1 page /media/twice"); at != std::string::npos; at = got.find("got1 page /media/twice", at + 1))
      ++count;
    return count == 2;
  }, 20000));
}

// Spelt as a number, an IPv6 literal, a trailing dot; a name the name map takes, or a
// redirect of the media host, to a restricted range outside the chat server's class (not the
// user's network, which a chat server on loopback reaches): the request never reaches it and
// the refusal is in the crash ring. An address the host check refuses is all the script hears
// nothing of; one refused as its connection is made fails as HTTPERROR. Loopback itself is
// admitted through a name, since the chat server is on loopback too.
TEST_F(WebHttp, PrivateAddressesAreRefusedHoweverTheyAreReached) {
  if (!Pref::kdns) Pref::kdns.emplace();
  (*Pref::kdns)["lan.invalid:80"] = "100.64.0.1:80";
  (*Pref::kdns)["loop.invalid:" + mediaPort()] = "127.0.0.1:" + mediaPort();
  const std::string port = ":" + mediaPort();
  struct Case {
    std::string code;
    std::string ring;  // the crash-ring line
    bool told;         // the spot hears HTTPERROR
  } cases[] = {
      {"\"http://10.1.2.3/x\" HTTPGET", "[SEC] HTTPGET blocked private host: http://10.1.2.3/x", false},
      {"\"http://127.1" + port + "/x\" HTTPGET", "[SEC] HTTPGET blocked private host: http://127.1", false},
      {"\"http://2130706433" + port + "/x\" HTTPGET", "[SEC] HTTPGET blocked private host: http://2130706433", false},
      {"\"http://[::1]" + port + "/x\" HTTPGET", "[SEC] HTTPGET blocked private host: http://[::1]", false},
      {"\"http://127.0.0.1." + port + "/x\" HTTPGET", "[SEC] HTTPGET blocked private host: http://127.0.0.1.", false},
      {"\"http://lan.invalid/x\" HTTPGET", "[SEC] script HTTP blocked private address: lan.invalid -> 100.64.0.1", true},
      {"\"redirect\" HTTPGET", "[SEC] script HTTP blocked private address: 100.64.0.1 -> 100.64.0.1", true},
      {"\"a=1\" \"http://lan.invalid/p\" HTTPPOST", "[SEC] script HTTP blocked private address: lan.invalid -> 100.64.0.1", true},
      {"\"a=1\" \"http://192.168.0.10/p\" HTTPPOST", "[SEC] HTTPPOST blocked private host: http://192.168.0.10/p", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ClearCrashRing();
    const std::string before = server.Received();
    run(2, c.code);
    if (c.told) {
      ASSERT_TRUE(RunLoopUntil([&] { return server.Received().size() > before.size() &&
                                            server.Received().find("err2 ", before.size()) != std::string::npos; },
                               20000))
          << "no HTTPERROR";
      EXPECT_NE(server.Received().find("Address refused", before.size()), std::string::npos);
    } else {
      // The next request of the same spot is answered, and is the first thing it hears.
      run(2, "\"after\" HTTPGET");
      ASSERT_TRUE(said("got2 page /media/after"));
      EXPECT_EQ(server.Received().find("err2 ", before.size()), std::string::npos) << "the refusal was told";
    }
    EXPECT_TRUE(inRing(c.ring)) << Globals::DumpCrashLog();
  }
  for (const std::string& p : paths()) EXPECT_NE(p, "/x") << "a refused address reached the server";
  // The media host's own redirect was asked for, once; what it pointed at never.
  run(3, "\"http://loop.invalid" + port + "/fine\" HTTPGET");
  ASSERT_TRUE(said("got3 page /fine"));
}

// A post runs beside a page download, so its answer overtakes the one asked for first.
TEST_F(WebHttp, AnswersCrossingEachOtherReachTheirOwnSpots) {
  spot(1, "\"slow\" HTTPGET");
  spot(2, "\"x=1\" \"quick\" HTTPPOST");
  signal(1);
  ASSERT_TRUE(web->WaitForRequests(1));
  signal(2);
  ASSERT_TRUE(said("got2 posted"));
  EXPECT_EQ(server.Received().find("got1"), std::string::npos);
  release = true;
  ASSERT_TRUE(said("got1 slow"));
  EXPECT_EQ(server.Received().find("got2 slow"), std::string::npos);
}

// A request of a cached handler is answered to the cached handlers, not to a spot.
TEST_F(WebHttp, ACachedHandlersRequestIsAnsweredToTheCachedHandlers) {
  run(1, "{ \"cached.txt\" HTTPGET } \"LEAVE\" CACHESCRIPT { \"cached \" CONTENTS & SAY } \"HTTPRECEIVED\" CACHESCRIPT");
  KeldarController::Of(session).triggerHotspotEvents("LEAVE");
  ASSERT_TRUE(said("cached page /media/cached.txt"));
  EXPECT_EQ(server.Received().find("got1 page /media/cached.txt"), std::string::npos);
}

TEST_F(WebHttp, CancelStopsOnlyTheTransfersOfItsOwnScriptKind) {
  auto& kc = KeldarController::Of(session);
  // The user's own script asks too, on its own downloader.
  HostHooks::Get().SetCyborgZirn(kc.parseCYBORG(
      "ON INCHAT { \"slow?mine\" HTTPGET } ON HTTPRECEIVED { \"user \" CONTENTS & SAY }"));
  server.Send(Message(T("sinf"), std::string("\x00\x00\x80\x02", 4) + std::string(1, char(7)) + "Testbed", 0, false));
  run(1, "\"slow?room\" HTTPGET");
  std::string bob(124, '\0');
  bob[92] = 3;
  bob.replace(93, 3, "Bob");
  server.Send(Message(T("nprs"), bob, 9, false) + Message(T("talk"), std::string("hi") + '\0', 9, false));
  ASSERT_TRUE(web->WaitForRequests(2));
  run(1, "HTTPCANCEL");
  release = true;
  ASSERT_TRUE(said("user slow")) << server.Received() << hooks->errors;
  ASSERT_TRUE(kc.CyborgScriptLoader);
  // The room's downloader goes on working after the cancel, for its own spot.
  run(4, "\"after\" HTTPGET");
  ASSERT_TRUE(said("got4 page /media/after"));
  EXPECT_EQ(server.Received().find("got1"), std::string::npos) << "the cancelled request still answered";
}

TEST_F(WebHttp, TheDefaultHeadersGoOutAsTheyAreAndTheUserKeyOnlyToTheMediaHost) {
  if (!Pref::kdns) Pref::kdns.emplace();
  (*Pref::kdns)["other.invalid:" + mediaPort()] = "127.0.0.1:" + mediaPort();
  run(1, "\"X-Mine\" \"yes\" ADDHEADER \"X-Bad\" \"1\r\nHost: evil\" ADDHEADER \"Userkey\" \"forged\" ADDHEADER "
         "\"h\" HTTPGET \"http://other.invalid:" + mediaPort() + "/o\" HTTPGET");
  ASSERT_TRUE(web->WaitForRequests(2));
  HttpRequest media, other;
  for (const auto& r : web->Requests()) (r.path == "/media/h" ? media : other) = r;
  const std::string address = "keldar://" + session.Address() + ":" + std::to_string(session.Port()) + "/" +
                              std::to_string(session.ROOMINFOid);
  for (const std::string& line : std::vector<std::string> {"Accept-Charset: utf-8", "User-Agent: " + Globals::UserAgent(), "Userkey: k3y",
                                 "Origin: room", "Accept-Language: " + Declares::LanguageID(),
                                 "Keldar-Address: " + address, "Referer: " + address, "X-Mine: yes"})
    EXPECT_NE(media.raw.find("\r\n" + line + "\r\n"), std::string::npos) << line << "\n" << media.raw;
  EXPECT_FALSE(media.HasHeader("X-Bad"));
  EXPECT_EQ(media.raw.find("evil"), std::string::npos);
  EXPECT_EQ(other.path, "/o");
  EXPECT_FALSE(other.HasHeader("Userkey")) << other.raw;
  EXPECT_TRUE(other.HasHeader("X-Mine"));
}

TEST_F(WebHttp, PostBodiesAsFormsFilePartsAndRawText) {
  fw::Application::StartForTests();
  const auto folder = FreshFolder("httppost");
  const std::string chosen = (folder / "photo.png").string();
  std::ofstream(chosen) << "PNGDATA";
  fw::FileDialog::TestHook = [&](fw::FileDialog&) -> std::optional<std::string> { return chosen; };
  struct Case {
    std::string body;          // the script's body operand
    std::vector<std::string> parts;  // what the request body holds ("" for none expected)
    std::string contentType;   // its start
    const char* error;         // the script error, nullptr when posted
  } cases[] = {
      {"[ \"a\" \"1\" \"b\" 2 ]", {"name=\"a\"\r\n\r\n1\r\n", "name=\"b\"\r\n\r\n2\r\n"}, "multipart/form-data", nullptr},
      {"[ \"a\" \"1\" \"a\" \"3\" ]", {"name=\"a\"\r\n\r\n3\r\n"}, "multipart/form-data", nullptr},
      {"[ 5 7 ]", {"name=\"5\"\r\n\r\n7\r\n"}, "multipart/form-data", nullptr},
      {"\"{\\\"k\\\":\\\"v\\\"}\" JSONTOHASH", {"name=\"k\"\r\n\r\nv\r\n"}, "multipart/form-data", nullptr},
      {"\"name=a%20b\"", {"name=a%20b"}, "application/x-www-form-urlencoded", nullptr},
      {"42", {"42"}, "application/x-www-form-urlencoded", nullptr},
      {"\"image/*\" SELECTFILE", {"name=\"file\"; filename=\"photo.png\"\r\nContent-Type: application/octet-stream\r\n\r\nPNGDATA"},
       "multipart/form-data", nullptr},
      {"[ \"pic\" \"image/*\" SELECTFILE ]", {"name=\"pic\"; filename=\"photo.png\"", "PNGDATA"}, "multipart/form-data",
       nullptr},
      {"[ \"a\" \"1\" \"b\" ]", {}, "", "ArrayToken has an odd number of entries, there must be a value for every key."},
      {"[ [ ] \"1\" ]", {}, "", "Expected StringToken but got ArrayToken instead."},
      {"\"{\\\"k\\\":[1]}\" JSONTOHASH", {}, "", "Expected StringToken, IntegerToken or FileToken but got ArrayToken instead."},
      {"{ 1 }", {}, "", "Expected ArrayToken, HashToken, StringToken, IntegerToken or FileToken but got ZirnTokenList instead."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    hooks->errors.clear();
    const size_t before = web->RequestCount();
    const std::string heard = server.Received();
    run(1, c.body + " \"form\" HTTPPOST");
    if (c.error) {
      EXPECT_NE(hooks->errors.find(c.error), std::string::npos) << hooks->errors;
      continue;
    }
    ASSERT_TRUE(web->WaitForRequests(before + 1)) << hooks->errors;
    const HttpRequest r = web->Requests().back();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/media/form");
    EXPECT_EQ(r.Header("Content-Type").substr(0, c.contentType.size()), c.contentType);
    for (const std::string& part : c.parts) EXPECT_NE(r.body.find(part), std::string::npos) << r.body;
    ASSERT_TRUE(RunLoopUntil([&] { return server.Received().find("got1 posted", heard.size()) != std::string::npos; },
                             20000));
  }
  // A name holding a quote or a line break is escaped inside its quotes: it forges neither
  // part headers nor parts.
  {
    const size_t before = web->RequestCount();
    run(1, "\"a\\\"; name=\\\"x\" 13 NUMTOCHAR & 10 NUMTOCHAR & \"X-Forged: 1\" & N = [ N \"1\" ] \"form\" HTTPPOST");
    ASSERT_TRUE(web->WaitForRequests(before + 1)) << hooks->errors;
    const std::string body = web->Requests().back().body;
    EXPECT_NE(body.find("name=\"a%22; name=%22x%0D%0AX-Forged: 1\"\r\n\r\n1\r\n"), std::string::npos) << body;
    EXPECT_EQ(body.find("\r\nX-Forged"), std::string::npos) << body;
  }
  // A script error leaves no spot queued: the next answer reaches its own spot.
  run(6, "\"after\" HTTPGET");
  ASSERT_TRUE(said("got6 page /media/after"));
}

// Refusals wait for their HTTPERROR, which comes at the budget's pace, and count toward the
// requests a room may have waiting; past the bound a further request hears nothing, with one
// log line; the waiting ones still go out.
TEST_F(WebHttp, RefusalsCountTowardTheRoomsBoundAndPastItARequestHearsNothing) {
  const int64_t bound = RoomScriptDownloader::kMaxWaiting, perMinute = int64_t(TheRoom::kWebRequestsBurst);
  spot(1, "");
  session.RETURNdoorINDEX(1)->script =
      "ON SIGNAL { 0 I = { \"slow\" HTTPGET I ++ } { I " + std::to_string(perMinute) +
      " < } WHILE } ON HTTPERROR { E GLOBAL E 1 + E = \"refused \" E ITOA & SAY }";
  const size_t before = web->RequestCount();
  static double now = 0;
  now += 1e13;
  OutputBudget::clockMicros = [] { return now; };
  // A burst a minute waits at the slow host; one more in the same minute is refused: its
  // first refusals fill the bound, the rest hear nothing.
  const int64_t bursts = bound / perMinute;
  for (int64_t i = 0; i < bursts; ++i) {
    if (i > 0) now += 60e6;
    signal(1);
  }
  signal(1);
  auto* loader = static_cast<RoomScriptDownloader*>(KeldarController::Of(session).ScriptLoader.get());
  const int64_t refusals = bound - bursts * perMinute;
  ASSERT_GT(refusals, int64_t(TheRoom::kWebRefusalsBurst));
  EXPECT_EQ(loader->waitingRequests(), bound);
  EXPECT_EQ(loader->refusalsWaiting(), refusals);
  const std::string line =
      "the room's scripts have " + std::to_string(bound) + " requests waiting: more are refused and hear no HTTPERROR";
  const std::string ring = Globals::DumpCrashLog();
  ASSERT_NE(ring.find(line), std::string::npos) << ring;
  EXPECT_EQ(ring.find(line, ring.find(line) + 1), std::string::npos) << "one line for the burst";
  // Each second of the budget's clock lets its refill of HTTPERRORs through.
  for (int64_t heard = 0; heard < refusals; now += 1e6) {
    heard = std::min(refusals, heard + int64_t(TheRoom::kWebRefusalsBurst));
    ASSERT_TRUE(said("refused " + std::to_string(heard) + '\0')) << heard;
  }
  RunPendingCalls();
  const int pings = int(SplitMessages(server.Received(), false).size());
  session.sendPing();
  ASSERT_TRUE(RunLoopUntil([&] { return int(SplitMessages(server.Received(), false).size()) > pings; }));
  EXPECT_EQ(server.Received().find("refused " + std::to_string(refusals + 1)), std::string::npos);
  EXPECT_EQ(loader->waitingRequests(), bursts * perMinute);
  EXPECT_TRUE(web->WaitForRequests(before + 1)) << "the waiting ones go out";
  release = true;
}

// Form bodies count by their fields' bytes toward what a room may have waiting, as text
// bodies do: five posts of a megabyte field as an array of pairs, then fifteen as a hash;
// past 8 MB each further one hears HTTPERROR (twelve, only when both kinds count).
TEST_F(WebHttp, FormBodiesCountTheirBytesTowardTheRoomsWaitingBound) {
  const std::string megabyte = "\"0123456789abcdef\" S = 0 I = { S S & S = I ++ } { I 16 < } WHILE ";
  spot(1, "");
  session.RETURNdoorINDEX(1)->script =
      "ON SIGNAL { " + megabyte + "0 I = { [ \"f\" S ] \"slow\" HTTPPOST I ++ } { I 5 < } WHILE "
      "NEWHASH H = S H \"f\" PUT 0 I = { H \"slow\" HTTPPOST I ++ } { I 15 < } WHILE } "
      "ON HTTPERROR { E GLOBAL E 1 + E = { \"refused \" E ITOA & SAY } E 12 == IF }";
  const size_t before = web->RequestCount();
  signal(1);
  ASSERT_TRUE(said("refused 12"));
  EXPECT_TRUE(web->WaitForRequests(before + 1)) << "the waiting ones go out";
  release = true;
}

}  // namespace
