// The real program plays a room script's sound: a spot's entry script names a web stream,
// and the program's player fetches it from the address (watched at a loopback HTTP
// server); a stream address that is no web address is never opened. Another user's chat
// lines naming a sound start it no faster than the tab's budget of sound starts. An address
// on this machine is asked for only when it is the server's own media host.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/Pref.h"
#include "room/session/TheRoomStateOutputs.h"
#include "tests/app/ProgramHostileRoom.h"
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

std::string Little32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Little16(uint16_t v) { return {char(v), char(v >> 8)}; }

// One second of a quiet tone as a WAV stream.
std::string Tone() {
  const uint32_t rate = 8000, bytes = rate * 2;
  std::string w = "RIFF" + Little32(36 + bytes) + "WAVEfmt " + Little32(16) + Little16(1) + Little16(1) +
                  Little32(rate) + Little32(rate * 2) + Little16(2) + Little16(16) + "data" + Little32(bytes);
  for (uint32_t i = 0; i < rate; ++i) w += Little16(uint16_t(int16_t(500 * std::sin(i * 0.3))));
  return w;
}

TEST(ProgramSound, ARoomScriptsStreamIsFetchedByThePlayer) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  const std::string tone = Tone();
  kc_test::HttpTestServer http([&](const kc_test::HttpRequest&) {
    return kc_test::HttpReply::Full(200, tone, {"Content-Type: audio/x-wav"});
  });
  const std::string base = "http://127.0.0.1:" + std::to_string(http.Port());
  kc_test::ScriptedServer server;
  ProgramRun run {"programsound"};
  // The refused address comes first: had it been opened, the stream after it would end it.
  const std::string script = "ON ENTER { \"file:///etc/hostname\" SOUND \"" + base + "/radio/live\" SOUND \"on air\" SAY }";
  // The stream is the server's own: a loopback host is open to the room as its media host.
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId,
              Message(T("HTTP"), base + "/" + '\0', 0, false) + kc_app_test::GardenWithSpot("Radio", script) +
              Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  ASSERT_TRUE(WaitFor([&] { return server.Received().find(Message(T("talk"), std::string("on air") + '\0', kOwnId,
                                                                  false)) != std::string::npos; }, 20000))
      << "the entry script did not run\n" << ReadText(run.SessionLog());
  ASSERT_TRUE(http.WaitForRequests(1, 20000)) << "the stream was not fetched\n" << ReadText(run.SessionLog());
  EXPECT_EQ(http.Requests().front().path, "/radio/live");
  run.Kill();
}

// The times a file is opened, by anyone, while this lasts: the program reads a sound's head
// before its player starts, and the player reads the file again. Its closes are watched too:
// the queue merges an event with an unread one just like it, never an open with a close.
// A folder is watched for the opens of its file of that name.
class FileOpens {
public:
  explicit FileOpens(const std::filesystem::path& file, std::string name = "")
      : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), only(std::move(name)) {
    if (fd >= 0) inotify_add_watch(fd, file.c_str(), IN_OPEN | IN_CLOSE);
  }
  ~FileOpens() {
    if (fd >= 0) close(fd);
  }
  bool Ok() const { return fd >= 0; }
  int64_t Count() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + got; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len) {
        const auto* e = reinterpret_cast<inotify_event*>(at);
        opens += (e->mask & IN_OPEN) != 0 && (only.empty() || (e->len && e->name == only));
      }
    return opens;
  }

private:
  int fd;
  std::string only;
  int64_t opens = 0;
};

class ProgramChatSounds : public kc_app_test::HostileRoomProgram {
protected:
  ProgramChatSounds() : HostileRoomProgram("chatsounds") {}
  void SetUp() override {
    kc_app_test::WithProfilePrefs(run, [] {
      Pref::logtofile = true;
      Pref::LoadSavePrefs(false);
    });
    const auto sounds = run.profile / "data" / "KeldarChat" / "Media" / "Sounds";
    std::filesystem::create_directories(sounds);
    std::ofstream(sounds / "gong.wav", std::ios::binary) << Tone();
    HostileRoomProgram::SetUp();
  }
  std::string ChatLogFiles() const {
    std::string all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(run.profile))
      if (e.is_regular_file() && e.path().parent_path().filename() == "Chat Logs") all += ReadText(e.path());
    return all;
  }
  std::string Ring() const { return ReadText(run.SessionLog().parent_path() / "crashring.log"); }
};

TEST_F(ProgramChatSounds, AnotherUsersLinesStartNoMoreSoundsThanTheTabsBudgetAndAreAllShown) {
  ASSERT_TRUE(PingAnswered());
  FileOpens opens(run.profile / "data" / "KeldarChat" / "Media" / "Sounds" / "gong.wav");
  ASSERT_TRUE(opens.Ok());
  constexpr int kLines = 600;
  std::string lines;
  for (int i = 0; i < kLines; ++i)
    lines += Message(T("talk"), ")gong rung " + std::to_string(i) + '\0', kc_app_test::kVisitorId, false);
  const auto sent = std::chrono::steady_clock::now();
  server.Send(lines);
  // Each start builds a player for some milliseconds: with every line's sound played, the
  // ping behind them waited seconds.
  ASSERT_TRUE(PingAnswered()) << "a ping behind the lines waited too long";
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
  // A full budget, and what came back while the lines were read. Each start opens the file
  // a few times (its head read before the player starts, then the player's own reads, three
  // here): six a start leaves room for another media framework and is still far below a
  // start for every line.
  const double starts = TheRoomStateOutputs::kSoundStartsBurst + TheRoomStateOutputs::kSoundStartsPerSecond * seconds + 1;
  EXPECT_GT(opens.Count(), 0) << "no sound was played";
  EXPECT_LE(opens.Count(), int64_t(6 * starts)) << "in " << seconds << " s";
  // Every line is shown, and the bound met said once.
  EXPECT_TRUE(WaitFor([&] { return ChatLogFiles().find("rung " + std::to_string(kLines - 1)) != std::string::npos; },
                      30000));
  const std::string log = ChatLogFiles();
  for (int i = 0; i < kLines; ++i) ASSERT_NE(log.find("rung " + std::to_string(i) + "<"), std::string::npos) << i;
  const std::string refusal = "[ROOM] Refused in this room: a room may start 8 sounds a second.";
  ASSERT_TRUE(WaitFor([&] { return Ring().find(refusal) != std::string::npos; }, 30000)) << Ring();
  EXPECT_EQ(Ring().find(refusal + " (x2"), std::string::npos) << "said more than once a visit";
  CloseAndExpectCleanEnd();
}

// A room's sounds by address, played, looped by the MIDI player or streamed, ask nothing of a
// loopback host while the media address is elsewhere, and the refusal is said once; of the
// same host as the media host they are asked, and its sound plays.
TEST_F(ProgramChatSounds, SoundsOfALoopbackHostAreFetchedOnlyWhenItIsTheMediaHost) {
  const std::string tone = Tone();
  kc_test::HttpTestServer host([&](const kc_test::HttpRequest& r) {
    return kc_test::HttpReply::Full(200, r.path.find(".mid") != std::string::npos ? "MThd" : tone,
                                    {"Content-Type: audio/x-wav"});
  });
  const std::string other = host.BaseURL();
  const auto asked = [&](const std::string& path) {
    for (const auto& r : host.Requests())
      if (r.path == path) return true;
    return false;
  };
  struct Visit {
    std::string media;                  // the server's media address
    std::vector<std::string> named;     // the paths the room's script names at the loopback host
    std::vector<std::string> keywords;  // the keyword naming each
    bool fetched;
  } visits[] = {
      {"http://media.invalid/", {"/admin?do=reboot", "/snd.wav", "/tune.mid"}, {"SOUND", "SOUND", "MIDIPLAY"}, false},
      {other + "/", {"/ding.wav", "/tune2.mid"}, {"SOUND", "MIDIPLAY"}, true},
      // Streamed once the sound has played, which would end it.
      {other + "/", {"/radio/live"}, {"SOUND"}, true},
  };
  const auto sounds = run.profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Sounds";
  std::filesystem::create_directories(sounds);
  FileOpens dingPlays(sounds, "ding.wav");
  ASSERT_TRUE(dingPlays.Ok());
  int16_t room = 70;
  for (const auto& v : visits) {
    SCOPED_TRACE(v.named.front());
    server.Send(Message(T("HTTP"), v.media + '\0', 0, false));
    std::string script = "ON ENTER { ";
    for (size_t i = 0; i < v.named.size(); ++i) script += "\"" + other + v.named[i] + "\" " + v.keywords[i] + " ";
    const std::string ready = "ready " + std::to_string(room);
    EnterRoom(room++, "Hall", {script + "\"" + ready + "\" SAY }"});
    ASSERT_TRUE(SaidLine(ready)) << ReadText(run.SessionLog());
    ASSERT_TRUE(PingAnswered());
    if (!v.fetched) continue;
    for (const auto& path : v.named) EXPECT_TRUE(WaitFor([&] { return asked(path); }, 20000)) << path;
    if (v.named.front() == "/ding.wav") {
      EXPECT_TRUE(WaitFor([&] { return dingPlays.Count() > 0; }, 20000)) << "the media host's sound did not play";
    }
  }
  // The first visit's names were asked for nothing, while the later ones' came.
  for (const auto& path : visits[0].named) EXPECT_FALSE(asked(path)) << path;
  const std::string refusal = "[ROOM] Refused in this room: media from a host on this machine or a private network.";
  ASSERT_TRUE(WaitFor([&] { return Ring().find(refusal) != std::string::npos; }, 20000)) << Ring();
  EXPECT_EQ(Ring().find(refusal + " (x2"), std::string::npos) << "said more than once a visit";
  CloseAndExpectCleanEnd();
}

// With no media address, sounds a room names by a path are the chat server's: a sound file
// and a MIDI file are asked over the chat connection, a stream of a path opens nothing, and
// nothing is refused.
TEST_F(ProgramChatSounds, PathsNamedWithNoMediaAddressAreAskedOfTheChatServer) {
  const auto asked = [&](const std::string& file) {
    const std::string got = server.Received();
    for (size_t at = got.find("qFil", 140); at != std::string::npos; at = got.find("qFil", at + 4))
      if (got.compare(at + 12, file.size() + 1, char(file.size()) + file) == 0) return true;
    return false;
  };
  server.Send(Message(T("HTTP"), std::string(1, '\0'), 0, false));
  EnterRoom(71, "Hall", {"ON ENTER { \"/sounds/ding.wav\" SOUND \"/sounds/ding.mid\" MIDIPLAY \"/radio/live\" SOUND "
                         "\"ready\" SAY }"});
  ASSERT_TRUE(SaidLine("ready")) << ReadText(run.SessionLog());
  for (const char* file : {"ding.wav", "ding.mid"})
    EXPECT_TRUE(WaitFor([&] { return asked(file); }, 20000)) << file << " was not asked of the chat server";
  ASSERT_TRUE(PingAnswered());
  EXPECT_FALSE(asked("live"));
  EXPECT_EQ(Ring().find("Refused in this room"), std::string::npos) << Ring();
  EXPECT_EQ(Ring().find("[SEC]"), std::string::npos) << Ring();
  CloseAndExpectCleanEnd();
}

}  // namespace
