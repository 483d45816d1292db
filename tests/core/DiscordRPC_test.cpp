// Discord presence against a listener on a temporary XDG_RUNTIME_DIR: the handshake and
// activity frames byte for byte, READY, nothing sent again for the same texts, escaping,
// the 10-second throttle on a fake tick clock, the nonce count, and sockets that are not
// this user's (another owner, a link) refused.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/DiscordRPC.h"
#include "core/Pref.h"
#include "platform/net/LocalSocket.h"
#include "tests/support/TestEnv.h"

namespace {

// A Unix socket that records what it receives and answers the handshake with READY.
struct Listener {
  std::string path;
  int fd = -1;
  std::thread worker;
  // Atomic because the destructor sets it while the worker thread reads it.
  std::atomic<bool> stop{false};
  // Guards received, which the worker appends to and the test thread drains.
  std::mutex lock;
  std::string received;
  // When false, the handshake is still recorded but gets no answer.
  bool answerReady = true;
  explicit Listener(std::string p, bool ready = true) : path(std::move(p)), answerReady(ready) {
    fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // The address was zeroed and one byte is left over, so the copied path stays terminated.
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd, 4);
    // Started last: the socket is already listening, so a client may connect as soon as the
    // constructor returns.
    worker = std::thread([this] { Run(); });
  }
  ~Listener() {
    // The worker must have ended before the descriptor it polls is closed. The unlink is needed
    // because closing a bound Unix socket leaves its file behind.
    stop = true;
    worker.join();
    close(fd);
    unlink(path.c_str());
  }
  void Run() {
    int peer = -1;
    while (!stop) {
      // One client is served at a time: the poll watches the peer while there is one and the
      // listening socket otherwise. Further clients wait in the backlog.
      pollfd p{peer >= 0 ? peer : fd, POLLIN, 0};
      // The 20 ms limit lets the loop notice stop even when nothing arrives.
      if (poll(&p, 1, 20) <= 0) continue;
      if (peer < 0) {
        peer = accept(fd, nullptr, nullptr);
        continue;
      }
      char buf[4096];
      ssize_t n = recv(peer, buf, sizeof buf, 0);
      // Zero means the client closed, a negative value an error; both return the loop to
      // accepting.
      if (n <= 0) {
        close(peer);
        peer = -1;
        continue;
      }
      std::string got(buf, size_t(n));
      {
        std::lock_guard<std::mutex> g(lock);
        received += got;
      }
      // A frame starts with its opcode, low byte first, so the first byte tells a handshake (0)
      // from an activity (1).
      if (answerReady && got.size() >= 4 && got[0] == 0) {
        const std::string ready = DiscordRPC::Frame(1, "{\"cmd\":\"DISPATCH\",\"evt\":\"READY\"}");
        // With MSG_NOSIGNAL a client that has already gone gives an error here, not a SIGPIPE that
        // ends the test program.
        send(peer, ready.data(), ready.size(), MSG_NOSIGNAL);
      } else if (got.size() >= 4 && got[0] == 1) {
        const std::string ack = DiscordRPC::Frame(1, "{\"evt\":null}");
        send(peer, ack.data(), ack.size(), MSG_NOSIGNAL);
      }
    }
    if (peer >= 0) close(peer);
  }
  std::string Take() {
    std::lock_guard<std::mutex> g(lock);
    // Handing over and emptying in one step means each call returns only what came since the last;
    // callers must add the pieces up.
    return std::exchange(received, {});
  }
};

struct DiscordTest : testing::Test {
  std::filesystem::path dir = kc_test::FreshFolder("discord");
  // Read while the fixture is constructed, before SetUp overwrites the variable. An unset variable
  // is kept as an empty string and unset again in TearDown.
  std::string savedRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
  std::string savedId = Pref::discordApplicationId;
  int64_t ticks = 1000;
  void SetUp() override {
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    DiscordRPC::ResetForTests();
    // The clock reads the fixture's field, so a test moves time by adding to ticks. TearDown must
    // replace this function, as it points into the fixture.
    DiscordRPC::Ticks() = [this] { return ticks; };
    Pref::discordApplicationId = "1234567890123456789";
  }
  void TearDown() override {
    DiscordRPC::ResetForTests();
    DiscordRPC::Ticks() = [] { return fw::Ticks(); };
    Pref::discordApplicationId = savedId;
    if (savedRuntime.empty()) unsetenv("XDG_RUNTIME_DIR");
    else setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
  }
  std::string Wait(Listener& l, size_t bytes) {
    std::string got;
    // Runs the event loop while waiting and returns whatever came, even after a timeout, so
    // callers check the size themselves.
    kc_test::RunLoopUntil([&] { return (got += l.Take()).size() >= bytes; }, 10000);
    return got;
  }
};

std::string Pid() { return std::to_string(getpid()); }

TEST_F(DiscordTest, HandshakeActivityAndNoRepeat) {
  Listener l((dir / "discord-ipc-0").string());
  DiscordRPC::SetActivity("In \"Lob\\by\"\n", "3 in the room\t/ 9");
  ASSERT_TRUE(DiscordRPC::IsConnected());
  const std::string hello = DiscordRPC::Frame(0, "{\"v\":1,\"client_id\":\"1234567890123456789\"}");
  // The extra 8 bytes are the header of the activity frame: four for the opcode, four for the
  // length.
  const std::string got = Wait(l, hello.size() + 8);
  ASSERT_GE(got.size(), hello.size());
  EXPECT_EQ(got.substr(0, hello.size()), hello);
  const std::string start = std::to_string(time(nullptr));
  // The expected text stops right before the start time, which depends on the clock.
  const std::string activity =
      "{\"cmd\":\"SET_ACTIVITY\",\"nonce\":\"1\",\"args\":{\"pid\":" + Pid() +
      ",\"activity\":{\"details\":\"In \\\"Lob\\\\by\\\" \",\"state\":\"3 in the room / 9\",\"timestamps\":{\"start\":";
  const std::string rest = got.substr(hello.size());
  ASSERT_GT(rest.size(), 8u);
  EXPECT_EQ(rest.substr(0, 1), std::string(1, '\1'));
  EXPECT_EQ(rest.substr(8, activity.size()), activity);
  EXPECT_NE(rest.find("},\"assets\":{\"large_image\":\"keldarchat_logo\",\"large_text\":\"KeldarChat\"}}}}"),
            std::string::npos);
  // The same texts (letter case aside) are not sent again; new ones are, with the next nonce.
  DiscordRPC::SetActivity("in \"lob\\by\"\n", "3 IN THE ROOM\t/ 9");
  // Empty texts leave out details and state altogether, so timestamps comes first in the activity.
  // Its nonce is 2, which shows that the repeated call before it used none.
  DiscordRPC::SetActivity("", "");
  const std::string next = Wait(l, 20);
  EXPECT_NE(next.find("\"nonce\":\"2\""), std::string::npos);
  EXPECT_NE(next.find("\"activity\":{\"timestamps\""), std::string::npos);
  EXPECT_EQ(next.find("\"nonce\":\"3\""), std::string::npos);
  EXPECT_NE(DiscordRPC::TestActivity("a", "b").find("[op1] {\"evt\":null}"), std::string::npos);
  DiscordRPC::Disconnect();
  EXPECT_FALSE(DiscordRPC::IsConnected());
  std::string all;
  // The presence is cleared with a null activity before the socket closes; the listener still
  // receives it after the client reports itself disconnected.
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return (all += l.Take()).find("\"activity\":null}}") != std::string::npos; },
                                    10000));
}

TEST_F(DiscordTest, ThrottleNoIdAndStrangeSockets) {
  // No application id: no presence, not even an attempt.
  Pref::discordApplicationId.clear();
  // A working listener is present, so the missing id alone explains why nothing connects.
  Listener l((dir / "discord-ipc-0").string());
  DiscordRPC::Connect();
  EXPECT_FALSE(DiscordRPC::IsConnected());
  EXPECT_TRUE(l.Take().empty());
  Pref::discordApplicationId = "1";
  // A socket of another owner, and a link to a good one, are passed over.
  Listener foreign((dir / "snap.discord.sock").string());
  std::filesystem::create_directories(dir / "app" / "com.discordapp.Discord");
  ASSERT_EQ(chown(foreign.path.c_str(), 65534, 65534), getuid() == 0 ? 0 : -1);
  EXPECT_EQ(fw::LocalSocket::ConnectOwned(foreign.path), nullptr);
  std::filesystem::create_symlink(l.path, dir / "link");
  EXPECT_EQ(fw::LocalSocket::ConnectOwned((dir / "link").string()), nullptr);
  // The direct path works, so the refusal above is due to the link itself.
  EXPECT_NE(fw::LocalSocket::ConnectOwned(l.path), nullptr);
  DiscordRPC::ResetForTests();
  DiscordRPC::Ticks() = [this] { return ticks; };
  // A listener that never says READY: closed; the next attempt waits 600 ticks.
  l.answerReady = false;
  DiscordRPC::Connect();
  EXPECT_FALSE(DiscordRPC::IsConnected());
  // From here the listener would answer, so the refusal at tick 1599 comes from the throttle
  // alone.
  l.answerReady = true;
  ticks += 599;
  DiscordRPC::Connect();
  EXPECT_FALSE(DiscordRPC::IsConnected());
  // Tick 1600 is 600 after the failed attempt at 1000. The refused call at 1599 must not restart
  // the wait, or this one would fail too.
  ticks += 1;
  DiscordRPC::Connect();
  EXPECT_TRUE(DiscordRPC::IsConnected());
}

TEST(DiscordPieces, CandidatesEscapingAndFrames) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  // Copied because setenv may invalidate the pointer from getenv; afterwards saved only tells
  // whether the variable was set.
  const std::string keep = saved ? saved : "";
  setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
  auto paths = DiscordRPC::CandidatePaths();
  // Four folders with ten socket numbers each, so a new folder starts at every tenth index.
  // Without the runtime folder only the ten paths of one folder remain.
  ASSERT_EQ(paths.size(), 40u);
  EXPECT_EQ(paths[0], "/run/user/7/discord-ipc-0");
  EXPECT_EQ(paths[10], "/run/user/7/app/com.discordapp.Discord/discord-ipc-0");
  EXPECT_EQ(paths[20], "/run/user/7/snap.discord/discord-ipc-0");
  EXPECT_EQ(paths[39], "/tmp/discord-ipc-9");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(DiscordRPC::CandidatePaths().size(), 10u);
  if (saved) setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
  // Each control character becomes one space, so "\r\n" gives two. Characters outside ASCII pass
  // unchanged.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"", ""}, {"a\\b", "a\\\\b"}, {"say \"hi\"", "say \\\"hi\\\""}, {"a\r\nb\tc", "a  b c"}, {"Café", "Café"}};
  for (const auto& c : cases) EXPECT_EQ(DiscordRPC::JSONEsc(c.in), c.out);
  // The length 10 is given because the header's zero bytes would end a plain C string early.
  // Opcode 1 and length 2 are both stored low byte first.
  EXPECT_EQ(DiscordRPC::Frame(1, "ab"), std::string("\1\0\0\0\2\0\0\0ab", 10));
  // Whole frames only; a cut-off one is dropped.
  const std::string two = DiscordRPC::Frame(1, "x") + DiscordRPC::Frame(3, "yz") + std::string("\1\0\0\0\x09\0\0\0ab", 10);
  // The last frame announces 9 bytes but carries 2, so it is dropped. Each decoded frame ends in
  // two spaces.
  EXPECT_EQ(DiscordRPC::DecodeFrames(two), "[op1] x  [op3] yz  ");
}

}  // namespace
