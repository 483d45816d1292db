// The real program facing rooms that name sounds by texts of a megabyte, through the
// script's sound commands, a preload and a chat line: a name past its bound is refused
// before anything asks for it or logs it, each bound met is said once a visit in the chat
// log, and an ordinary room's sounds are asked for and refused nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <map>

#include "tests/app/ProgramHostileRoom.h"
#include "tests/support/HttpTestServer.h"

namespace {

using namespace kc_app_test;
using kc_test::HttpReply;
using kc_test::HttpRequest;

class ProgramHostileSoundNames : public HostileRoomProgram {
protected:
  ProgramHostileSoundNames() : HostileRoomProgram("hostilesoundnames") {}

  std::string Ring() const { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }
  bool RingHas(const std::string& needle) {
    return WaitFor([&] { return Ring().find(needle) != std::string::npos; }, 30000);
  }
  // The crash ring as it is once everything the program was sent so far is handled: a line
  // of the server's making, logged behind it, is in the ring's file.
  std::string RingAfterAll(const std::string& mark) {
    const std::string address = "ftp://" + mark + "/";
    server.Send(Message(T("HTTP"), address + '\0', 0, false));
    EXPECT_TRUE(RingHas(address)) << mark;
    return Ring();
  }
  bool Asked(const std::string& path) const {
    for (const auto& r : media.Requests())
      if (r.path == path) return true;
    return false;
  }

  kc_test::HttpTestServer media {[](const HttpRequest&) { return HttpReply::Full(404, ""); }};
};

TEST_F(ProgramHostileSoundNames, NamesPastTheirBoundAreRefusedOnceAVisitAndOrdinaryOnesAsked) {
  server.Send(Message(T("HTTP"), media.BaseURL() + "/" + '\0', 0, false));
  ASSERT_TRUE(PingAnswered());
  const std::string host = media.BaseURL() + "/";

  // An ordinary room: a plain name and an address are asked of the media host, a chat
  // line's sound is looked for, and nothing is refused.
  EnterRoom(70, "Bandstand", { "ON ENTER { \"ding.wav\" SOUND \"" + host + "music/tune.mid\" MIDIPLAY "
                               "\"chime.wav\" MEDIAPRELOAD \"band ready\" SAY }" });
  ASSERT_TRUE(SaidLine("band ready")) << ReadText(run.SessionLog());
  server.Send(Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false) +
              Message(T("talk"), std::string(")gong.wav hello") + '\0', kVisitorId, false));
  // The media host may be asked for other files too (its icon, say), in any order.
  for (const char* path : { "/ding.wav", "/music/tune.mid", "/chime.wav" })
    EXPECT_TRUE(WaitFor([&] { return Asked(path); }, 30000)) << path;
  std::string ring = RingAfterAll("after-the-band");
  EXPECT_EQ(ring.find("Refused in this room"), std::string::npos) << "an ordinary room was refused";

  const std::string fileName = "[ROOM] Refused in this room: a sound's file name may hold 255 bytes.";
  const std::string address = "[ROOM] Refused in this room: a sound's address may hold 8192 bytes.";
  // M: a text of 1 MiB. Each spot's script says it is done before it names its sound, and
  // goes on after the refusal to say so again; two spots name it in one visit.
  const std::string megabyte = "\"m\" M = 0 J = { M M & M = J ++ } { J 20 < } WHILE ";
  const std::string mAddress = "\"" + host + "\" M & \".mid\" & ";
  const std::string longFile = "\"x\" X = 0 J = { X X & X = J ++ } { J 8 < } WHILE ";
  const std::string longFileAddress = "\"" + host + "music/\" X & \".ogg\" & ";
  const std::string manyBytes = "\"\" E = 0 J = { E 8364 NUMTOCHAR & E = J ++ } { J 100 < } WHILE ";
  struct Script {
    std::string before, naming;  // what makes the name, what names the sound
  };
  struct Case {
    const char* what;
    std::vector<Script> scripts;  // the spots' entry scripts
    std::string chat;             // else a line the visitor says, twice
    const std::string& line;
  } cases[] = {
      {"a megabyte's plain name", { { megabyte, "M \".wav\" & SOUND" }, { megabyte, "M SOUND" } }, "", fileName},
      {"an address of a megabyte, played and looped by the MIDI player",
       { { megabyte, mAddress + "MIDIPLAY" }, { megabyte, "2 " + mAddress + "MIDILOOP" } }, "", address},
      {"an address whose file name is past its bound",
       { { longFile, longFileAddress + "SOUND" }, { longFile, longFileAddress + "MIDIPLAY" } }, "", fileName},
      {"a preload of few characters but many bytes",
       { { manyBytes, "E \".wav\" & MEDIAPRELOAD" }, { manyBytes, "E \".mid\" & MEDIAPRELOAD" } }, "", fileName},
      {"a chat line's sound", {}, ")" + std::string(8192, 'k') + " hi", fileName},
  };
  std::map<std::string, size_t> visits;  // of each line's bound
  int16_t room = 71;
  for (const auto& c : cases) {
    const std::string done = "done " + std::to_string(room), after = "after " + std::to_string(room);
    std::vector<std::string> scripts;
    for (const auto& script : c.scripts)
      scripts.push_back("ON ENTER { " + script.before + "\"" + done + "\" SAY " + script.naming + " \"" + after +
                        "\" SAY }");
    if (scripts.empty()) scripts.push_back("ON ENTER { \"" + done + "\" SAY \"" + after + "\" SAY }");
    EnterRoom(room, "Hall" + std::to_string(room), scripts);
    // A refused name ends no run: each says the line after it.
    ASSERT_TRUE(WaitFor([&] {
      const auto said = Said(server.Received());
      return size_t(std::count(said.begin(), said.end(), done)) == scripts.size() &&
             size_t(std::count(said.begin(), said.end(), after)) == scripts.size();
    }, 30000)) << c.what << "\n" << Ring().substr(Ring().size() > 6000 ? Ring().size() - 6000 : 0);
    if (!c.chat.empty()) {
      server.Send(Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false));
      for (int k = 0; k < 2; ++k) server.Send(Message(T("talk"), c.chat + '\0', kVisitorId, false));
    }
    ASSERT_TRUE(PingAnswered()) << c.what;
    ring = RingAfterAll("after-" + std::to_string(room));
    // Said once this visit: as often in all as visits have met it.
    const size_t n = ++visits[c.line];
    if (n == 1) EXPECT_NE(ring.find(c.line), std::string::npos) << c.what;
    else EXPECT_NE(ring.find(c.line + " (x" + std::to_string(n) + ", last "), std::string::npos) << c.what;
    EXPECT_EQ(ring.find(c.line + " (x" + std::to_string(n + 1) + ", "), std::string::npos) << c.what;
    ++room;
  }
  // Nothing was asked for, queued or kept under a refused name.
  for (const char* stretch : { "mmmmmmmmmmmmmmmm", "xxxxxxxxxxxxxxxx", "\u20AC\u20AC\u20AC\u20AC", "kkkkkkkkkkkkkkkk" }) {
    EXPECT_EQ(ring.find("DownloadKeldarFile: " + std::string(stretch)), std::string::npos) << stretch;
    EXPECT_EQ(ring.find("[PRELOAD] downloading: " + std::string(stretch)), std::string::npos) << stretch;
  }
  for (const auto& r : media.Requests()) EXPECT_LT(r.path.size(), 64u) << r.path.substr(0, 64);
  CloseAndExpectCleanEnd();
}

// With played sounds downloaded, another user's chat lines name as many sounds as the
// server sends, faster than any script may start them: those of one visit waiting or coming
// at once are bounded as its pictures are, and the bound is said once.
class ProgramSoundDownloads : public HostileRoomProgram {
protected:
  ProgramSoundDownloads() : HostileRoomProgram("sounddownloads") {}
  void SetUp() override {
    WithProfilePrefs(run, [] {
      Pref::dlsound = true;
      Pref::LoadSavePrefs(false);
    });
    HostileRoomProgram::SetUp();
  }
  void TearDown() override {
    release = true;
    HostileRoomProgram::TearDown();
  }
  std::atomic<bool> release {false};
  // Every sound's transfer is held after its headers until the test ends.
  kc_test::HttpTestServer media {[this](const HttpRequest&) {
    HttpReply r;
    r.chunks = {kc_test::HttpTestServer::StatusLine(200) + "Content-Length: 4\r\n\r\n", "RIFF"};
    r.beforeChunk = [this](size_t) {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    return r;
  }};
};

TEST_F(ProgramSoundDownloads, AVisitsSoundsWaitingToDownloadAreBoundedAndTheBoundSaidOnce) {
  server.Send(Message(T("HTTP"), media.BaseURL() + "/" + '\0', 0, false));
  ASSERT_TRUE(PingAnswered());
  EnterRoom(80, "Bandstand", {"ON ENTER { \"band ready\" SAY }"});
  ASSERT_TRUE(SaidLine("band ready"));
  constexpr size_t kBound = 512, kNamed = kBound + 88;
  std::string lines = Message(T("nprs"), Occupant(kVisitorId, 300, 330, "Visitor"), kVisitorId, false);
  for (size_t i = 0; i < kNamed; ++i)
    lines += Message(T("talk"), ")tune" + std::to_string(i) + ".wav la" + '\0', kVisitorId, false);
  server.Send(lines);
  ASSERT_TRUE(PingAnswered());
  const std::string bound = "[ROOM] Refused in this room: a room may have 512 sounds waiting to download.";
  ASSERT_TRUE(WaitFor([&] { return ReadText(run.SessionLog().parent_path() / "crashring.log").find(bound) !=
                                   std::string::npos; }, 30000));
  const std::string ring = ReadText(run.SessionLog().parent_path() / "crashring.log");
  EXPECT_EQ(ring.find(bound + " (x2"), std::string::npos) << "said more than once a visit";
  // Let go, the transfers end one after another: the first 512 names are fetched, no more.
  release = true;
  const auto tunes = [&] {
    std::vector<int> asked;
    for (const auto& r : media.Requests())
      if (r.path.rfind("/tune", 0) == 0) asked.push_back(std::atoi(r.path.c_str() + 5));
    return asked;
  };
  ASSERT_TRUE(WaitFor([&] { return tunes().size() >= kBound; }, 60000)) << tunes().size() << " asked";
  ASSERT_TRUE(PingAnswered());
  const auto asked = tunes();
  EXPECT_EQ(asked.size(), kBound);
  for (int n : asked) EXPECT_LT(n, int(kBound)) << "tune" << n << " was asked past the bound";
  CloseAndExpectCleanEnd();
}

}  // namespace
