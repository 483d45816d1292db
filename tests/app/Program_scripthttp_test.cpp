// The real program in a room whose spot script fetches a file from the server's media
// address on entry and says what it got; its request of an address on a private network
// is refused before any connection, the script hears HTTPERROR and the crash ring keeps
// the refusal, as it does for a picture the script would add from there.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::Occupant;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;

constexpr int32_t kOwnId = 12;

constexpr const char* kFetchingScript = "ON ENTER { \"greeting.txt\" HTTPGET \"http://10.0.0.1/\" HTTPGET "
                                       "\"http://10.0.0.1/cam.png\" ME ADDPIC }\n"
                                       "ON HTTPRECEIVED { CONTENTS SAY }\n"
                                       "ON HTTPERROR { \"failed: \" ERRORMSG & SAY }";

TEST(ProgramScriptHttp, ASpotFetchesFromTheMediaHostAndIsRefusedAPrivateAddress) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::HttpTestServer web([](const kc_test::HttpRequest& r) {
    if (r.path == "/media/greeting.txt")
      return kc_test::HttpReply::Full(200, "hello from the media host", {"Content-Type: text/plain"});
    return kc_test::HttpReply::Full(404, "");
  });
  kc_test::ScriptedServer server;
  ProgramRun run {"scripthttp"};
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId, Message(T("HTTP"), web.BaseURL() + "/media/" + '\0', 0, false) +
                                               kc_app_test::GardenWithSpot("Board", kFetchingScript) +
                                               Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  const auto said = [&](const std::string& text) {
    return WaitFor([&] { return server.Received().find(text) != std::string::npos; }, 30000);
  };
  ASSERT_TRUE(said("hello from the media host")) << ReadText(run.SessionLog());
  const auto ring = run.SessionLog().parent_path() / "crashring.log";
  EXPECT_TRUE(WaitFor(
      [&] { return ReadText(ring).find("[SEC] HTTPGET blocked private host: http://10.0.0.1/") != std::string::npos; },
      20000))
      << ReadText(ring);
  // A picture address on the user's network is refused as the request is.
  EXPECT_TRUE(WaitFor(
      [&] { return ReadText(ring).find("[SEC] ADDPIC blocked private host: http://10.0.0.1/cam.png") != std::string::npos; },
      20000));
  const std::string lines = ReadText(ring);
  EXPECT_NE(lines.find("[HTTPGET] " + web.BaseURL() + "/media/greeting.txt"), std::string::npos);
  EXPECT_EQ(lines.find("-> 10.0.0.1"), std::string::npos) << "a connection to the refused address was made";
  // A refused address is the crash ring's line alone: the spot is not told.
  EXPECT_EQ(server.Received().find("failed: "), std::string::npos) << server.Received();
  size_t greetings = 0;
  for (const auto& r : web.Requests()) greetings += r.path == "/media/greeting.txt";
  EXPECT_EQ(greetings, 1u);
  run.Kill();
}

// Starts the program in a room whose spot fetches `path` of the web server on entry and says
// what it heard; true once the chat server has the spot's words holding `heard`.
bool ASpotsFetchIsHeard(const kc_test::HttpTestServer& web, const std::string& path, const std::string& heard,
                        const std::string& runName) {
  const std::string script = "ON ENTER { \"" + web.BaseURL() + path + "\" HTTPGET }\n"
                             "ON HTTPRECEIVED { \"heard: \" CONTENTS & SAY }\n"
                             "ON HTTPERROR { \"failed: \" ERRORMSG & SAY }";
  kc_test::ScriptedServer server;
  ProgramRun run {runName};
  if (!kc_app_test::StartInGarden(server, run, kOwnId, Message(T("HTTP"), web.BaseURL() + "/media/" + '\0', 0, false) +
                                        kc_app_test::GardenWithSpot("Board", script) +
                                        Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)))
    return false;
  const bool ok = WaitFor([&] { return server.Received().find("heard: " + heard) != std::string::npos; }, 30000);
  EXPECT_TRUE(ok) << server.Received() << ReadText(run.SessionLog().parent_path() / "crashring.log");
  run.Kill();
  return ok;
}

// A fetch the server sends on within its own host, here without saying where to, goes to
// the host's root, and its answer reaches the spot that asked by the address it asked for.
TEST(ProgramScriptHttp, ARedirectWithoutLocationFetchesTheRootForTheSpotThatAsked) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::HttpTestServer web([](const kc_test::HttpRequest& r) {
    if (r.path == "/media/a/b") return kc_test::HttpReply::Full(302, "");
    if (r.path == "/") return kc_test::HttpReply::Full(200, "from the root", {"Content-Type: text/plain"});
    return kc_test::HttpReply::Full(404, "");
  });
  ASSERT_TRUE(ASpotsFetchIsHeard(web, "/media/a/b", "from the root", "scripthttpredirect"));
  std::vector<std::string> paths;
  for (const auto& r : web.Requests()) paths.push_back(r.path);
  EXPECT_NE(std::find(paths.begin(), paths.end(), "/"), paths.end());
  EXPECT_EQ(std::find(paths.begin(), paths.end(), "/media/a/"), paths.end());
}

// A fetch sent on to a full address is answered to the spot that asked, though the answer
// comes under another address than the one asked.
TEST(ProgramScriptHttp, AnAnswerRedirectedToAFullAddressReachesTheSpotThatAsked) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::HttpTestServer web([](const kc_test::HttpRequest& r) {
    if (r.path == "/media/moved.txt")
      return kc_test::HttpReply::Full(302, "", {"Location: http://" + r.Header("Host") + "/media/here.txt"});
    if (r.path == "/media/here.txt") return kc_test::HttpReply::Full(200, "found it here", {"Content-Type: text/plain"});
    return kc_test::HttpReply::Full(404, "");
  });
  EXPECT_TRUE(ASpotsFetchIsHeard(web, "/media/moved.txt", "found it here", "scripthttpmoved"));
}

}  // namespace
