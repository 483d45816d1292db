// The real program's roads that connect by themselves: the stream player, the web views and a
// script's move. A left room's slow names hold none of the next room's look-ups; a name that
// answers a public address when checked and this machine's after reaches nothing on this
// machine, and neither does a redirect; a stream and a page at an allowed host still come.
// Names are answered by a preloaded resolver the test fills.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "core/ScriptHosts.h"
#include "tests/app/ProgramHostileRoom.h"
#include "tests/app/ProgramRoomKit.h"
#include "tests/app/TestFiles.h"
#include "tests/support/HttpTestServer.h"

namespace {

using namespace kc_app_test;

class ProgramRoads : public HostileRoomProgram {
protected:
  explicit ProgramRoads(std::string chatServerSeenAs = "") : HostileRoomProgram("roads"), seenAs(std::move(chatServerSeenAs)) {}
  void SetUp() override {
    run.extraEnv.push_back("LD_PRELOAD=" + fw::SpecialFolder::ProgramFolder().Child("kc_held_names.so").NativePath());
    run.extraEnv.push_back("KC_HELD_NAMES=" + held.string());
    if (!seenAs.empty()) run.extraEnv.push_back("KC_CHAT_SERVER_SEEN_AS=" + seenAs);
    // The sanitizers' run-time, when the program has one, stands after the preloaded library.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::optional<std::string> kept = asan ? std::optional<std::string>(asan) : std::nullopt;
    setenv("ASAN_OPTIONS", ((asan && *asan ? std::string(asan) + ":" : std::string()) + "verify_asan_link_order=0").c_str(), 1);
    HostileRoomProgram::SetUp();
    if (kept) setenv("ASAN_OPTIONS", kept->c_str(), 1);
    else unsetenv("ASAN_OPTIONS");
  }
  void TearDown() override {
    for (const auto& e : fs::directory_iterator(held))
      if (e.path().extension() != ".asked") fs::remove(e.path());  // held look-ups end
  }
  // The name answers these addresses in turn (the last from then on); none: it waits.
  void Name(const std::string& name, const std::string& addresses) { WriteText(held / name, addresses); }
  size_t Asked(const std::string& name) const {
    const std::string text = ReadText(held / (name + ".asked"));
    return size_t(std::count(text.begin(), text.end(), '\n'));
  }
  std::string Ring() const { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }
  static bool Got(const kc_test::HttpTestServer& at, const std::string& path) {
    for (const auto& r : at.Requests())
      if (r.path == path) return true;
    return false;
  }
  // The room's entry scripts have run once the line is said.
  void Visit(int16_t id, const std::vector<std::string>& scripts) {
    const std::string ready = "ready " + std::to_string(id);
    auto all = scripts;
    all.push_back("ON ENTER { \"" + ready + "\" SAY }");
    EnterRoom(id, "Room" + std::to_string(id), all);
    ASSERT_TRUE(SaidLine(ready)) << ReadText(run.SessionLog());
  }
  const fs::path held = kc_test::FreshFolder("road-names");
  std::string seenAs;
  // The host the checks let through, and one on this machine that nothing may reach.
  kc_test::HttpTestServer allowed {[](const kc_test::HttpRequest& r) {
    if (r.path.rfind("/redirect", 0) == 0) return kc_test::HttpReply::Full(302, "", {"Location: " + redirectTo + r.path});
    if (r.path.rfind("/page", 0) == 0)
      return kc_test::HttpReply::Full(200, "<html><body>page</body></html>", {"Content-Type: text/html"});
    return kc_test::HttpReply::Full(200, std::string(16000, '\0'), {"Content-Type: audio/x-wav"});
  }};
  kc_test::HttpTestServer lan {[](const kc_test::HttpRequest&) { return kc_test::HttpReply::Full(200, "lan"); }};
  static inline std::string redirectTo;
};

// A room names 16 streams and 16 pages at a name whose look-up waits, and is left: the next
// room's stream at a name that answers at once is fetched, and the room after it shows its
// page, nothing refused.
TEST_F(ProgramRoads, ALeftRoomsSlowNamesHoldNoneOfTheNextRoomsLookUps) {
  Name("slow.test", "");
  Name("quick.test", "127.0.0.1");
  const std::string quick = "http://quick.test:" + std::to_string(allowed.Port());
  std::string names;
  for (int i = 0; i < int(Globals::kMaxScriptHostLookups); ++i) {
    names += "\"http://slow.test/radio" + std::to_string(i) + "\" SOUND ";
    names += "\"http://slow.test/page" + std::to_string(i) + "\" LOADWEBSITE ";
  }
  Visit(50, {"ON ENTER { " + names + "}"});
  ASSERT_TRUE(WaitFor([&] { return Asked("slow.test") >= size_t(2 * Globals::kMaxScriptHostLookups); }, 30000))
      << "the slow names were not all looked up: " << Asked("slow.test");
  // Named again each second: the tab's budget of sound starts, spent by the streams before, refills.
  Visit(51, {"ON ENTER { 1 ME SETALARM }\nON ALARM { \"" + quick + "/radio/live\" SOUND 6 ME SETALARM }"});
  EXPECT_TRUE(WaitFor([&] { return Got(allowed, "/radio/live"); }, 30000)) << "the next room's stream waits";
  Visit(52, {"ON ENTER { \"" + quick + "/page.html\" LOADWEBSITE }"});
  EXPECT_TRUE(WaitFor([&] { return Got(allowed, "/page.html"); }, 30000)) << "the next room's page waits";
  for (const char* line : {"LOADWEBSITE refused", "names already"})
    EXPECT_EQ(Ring().find(line), std::string::npos) << Ring();
  EXPECT_TRUE(PingAnswered());
}

// Under a chat server on this machine, a page and a spot's page at allowed hosts show, and a
// stream there plays; their redirects to this machine's number go nowhere.
TEST_F(ProgramRoads, RedirectsOfStreamsAndPagesToThisMachineAreNotFollowed) {
  Name("pages.test", "127.0.0.1");
  Name("media.test", "127.0.0.1");
  redirectTo = lan.BaseURL() + "/redirected";
  const std::string at = "http://pages.test:" + std::to_string(allowed.Port());
  // The allowed host is the media host too, by a name of its own: its pages and streams need no
  // look-up, and the redirects' number is another host.
  const std::string media = "http://media.test:" + std::to_string(allowed.Port());
  server.Send(Message(T("HTTP"), media + "/" + '\0', 0, false));
  Visit(60, {"ON ENTER { \"" + at + "/page.html\" LOADWEBSITE \"" + media + "/page-embed.html\" ME WEBEMBED }"});
  ASSERT_TRUE(WaitFor([&] { return Got(allowed, "/page.html") && Got(allowed, "/page-embed.html"); }, 30000))
      << "a page at an allowed host did not show";
  struct Case {
    const char* what;
    std::string script, asked;
  } cases[] = {
      {"stream", "\"" + media + "/redirect-stream\" SOUND", "/redirect-stream"},
      {"spot's page", "\"" + media + "/redirect-embed\" ME WEBEMBED", "/redirect-embed"},
      // One page every two seconds: the first waits out the gap.
      {"page", "\"" + at + "/redirect-page\" LOADWEBSITE", "/redirect-page"},
  };
  int16_t room = 61;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Visit(room++, {"ON ENTER { " + c.script + " }"});
    ASSERT_TRUE(WaitFor([&] { return Got(allowed, c.asked); }, 30000)) << "not asked at the allowed host";
    if (c.asked == "/redirect-stream") continue;
    EXPECT_TRUE(WaitFor([&] { return Ring().find("page refused its way to: " + redirectTo + c.asked) != std::string::npos; },
                        30000))
        << Ring();
  }
  EXPECT_TRUE(PingAnswered());
  EXPECT_TRUE(lan.Requests().empty()) << "reached by a redirect: " << lan.Requests().front().path << "\n" << Ring();
}

// The chat server out on the network: a name checked as a public address that then answers this
// machine's, and a name of this machine, reach nothing here by a stream, a spot's page or a move.
class ProgramRoadsPublicServer : public ProgramRoads {
protected:
  ProgramRoadsPublicServer() : ProgramRoads("203.0.113.10") {}
  void SetUp() override {
    // The move's connect finds its name in the profile's name map: this machine's address.
    const std::string port = std::to_string(moveTo.Port());
    kdnsExtra = ",\"move-rebind.test:" + port + "\":\"127.0.0.1:" + port + "\"";
    ProgramRoads::SetUp();
  }
  kc_test::ScriptedServer moveTo;
};

TEST_F(ProgramRoadsPublicServer, ANameAnsweringThisMachineAfterItsCheckReachesNothingHere) {
  Name("stream-rebind.test", "203.0.113.7 127.0.0.1");
  Name("move-rebind.test", "203.0.113.7");
  Name("lan.test", "127.0.0.1");
  const std::string lanPort = std::to_string(lan.Port());
  Visit(70, {"ON ENTER { \"http://stream-rebind.test:" + lanPort + "/stream-rebind\" SOUND \"http://lan.test:" +
                 lanPort + "/embed-name\" ME WEBEMBED }"});
  // The stream's player has looked the name up again.
  ASSERT_TRUE(WaitFor([&] { return Asked("stream-rebind.test") >= 2; }, 30000)) << Asked("stream-rebind.test");
  EXPECT_TRUE(WaitFor([&] { return Ring().find("WEBEMBED blocked private host") != std::string::npos; }, 30000))
      << Ring();
  EXPECT_TRUE(WaitFor([&] { return Ring().find("stream refused at its look-up") != std::string::npos; }, 30000))
      << Ring();
  // The move leaves the room: asked last.
  Visit(71, {"ON ENTER { \"keldar://move-rebind.test:" + std::to_string(moveTo.Port()) + "/\" NETGOTO }"});
  EXPECT_TRUE(WaitFor([&] { return Ring().find("NETGOTO refused address at connect") != std::string::npos; }, 30000))
      << Ring();
  EXPECT_TRUE(lan.Requests().empty()) << "reached: " << lan.Requests().front().path;
  EXPECT_EQ(moveTo.Accepted(), 0) << "the move connected to this machine";
}

}  // namespace
