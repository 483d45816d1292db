/*
 * Pins how a typed chat address is split into host, port and room, and what opening a connection
 * then does with those parts. The parser is checked against tables of inputs. The connection entry
 * runs against recording doubles, so a connect is noted down instead of made. The fixture points
 * the global hooks at its own list of tabs, where the last one counts as visible; tests set keys,
 * names or the lock as needed, call newconnection, and read back what the tab recorded.
 */
#include <gtest/gtest.h>

#include "core/Globals.h"

namespace {

struct Parsed {
  const char* address;
  const char* host;
  int64_t port;
  const char* room;  // "keep" when the caller's value must stay
  // True in this table whenever a colon is left before the slash once the scheme is gone, even if
  // the port is then refused: "somehost:" gives true with port 9998.
  bool gavePort;
};

}  // namespace

TEST(GlobalsAddresses, ParseServerAddresses) {
  // Longer than the 100 characters a room may have, for the cut checked after the table.
  const std::string room150(150, 'r');
  const Parsed cases[] = {
      {"keldar://somehost:9999/86", "somehost", 9999, "86", true},
      {"somehost", "somehost", 9998, "keep", false},
      {"KELDAR://somehost", "somehost", 9998, "keep", false},
      {"xkeldar://somehost", "xsomehost", 9998, "keep", false},
      {" somehost : 9999 /86", "somehost", 9999, "86", true},
      {"somehost/ 86 ", "somehost", 9998, " 86 ", false},
      {"somehost/", "somehost", 9998, "", false},
      {"", "", 9998, "keep", false},
      {"chat.example.org:1", "chat.example.org", 1, "keep", true},
      {"chat.example.org:65535", "chat.example.org", 65535, "keep", true},
      {"192.0.2.7:9998/1", "192.0.2.7", 9998, "1", true},
      {"my_host-2", "my_host-2", 9998, "keep", false},
      // Refused: the host is left empty, so the connect fails in the socket layer.
      {"somehost:1:2", "", 9998, "keep", true},
      {"somehost:0", "", 9998, "keep", true},
      {"somehost:65536", "", 9998, "keep", true},
      {"somehost:99999999999999999999", "", 9998, "keep", true},
      {"somehost:", "", 9998, "keep", true},
      {"somehost:12ab", "", 9998, "keep", true},
      {"somehost:-5", "", 9998, "keep", true},
      {"[::1]:9998", "", 9998, "keep", true},
      {"::1", "", 9998, "keep", true},
      {"fe80::1/5", "", 9998, "5", true},
      {"-oProxyCommand=x", "", 9998, "keep", false},
      {"some host", "", 9998, "keep", false},
      {"bad;host:9998", "", 9998, "keep", true},
      {"host$(id)", "", 9998, "keep", false},
      {"h\xC3\xB6st", "", 9998, "keep", false},
      {"user@host:9998", "", 9998, "keep", true},
  };
  for (const Parsed& c : cases) {
    // Host and port start with values that no case expects, so an output left unwritten shows up.
    // Room starts as "keep" because an address without a slash must leave it alone; "somehost/"
    // does have a slash and sets it to empty.
    std::string host = "old", room = "keep";
    int64_t port = -7;
    EXPECT_EQ(Globals::parseKeldarUrl(c.address, host, port, room), c.gavePort) << c.address;
    EXPECT_EQ(host, c.host) << c.address;
    EXPECT_EQ(port, c.port) << c.address;
    EXPECT_EQ(room, c.room) << c.address;
  }
  std::string host, room;
  int64_t port = 0;
  Globals::parseKeldarUrl("somehost/" + room150, host, port, room);
  EXPECT_EQ(room, std::string(100, 'r'));
  // 99 letters and one two-byte character make 100 characters in 101 bytes, so the second two-byte
  // character is the one dropped.
  Globals::parseKeldarUrl("somehost/" + std::string(99, 'r') + "\xC3\xA9\xC3\xA9", host, port, room);
  EXPECT_EQ(room, std::string(99, 'r') + "\xC3\xA9") << "cut by characters, not bytes";
}

TEST(GlobalsAddresses, RoomNumbers) {
  // A leading space is accepted and 65535 is the highest number kept. Anything above that,
  // negative, empty or with letters in it comes back as 0.
  struct Case {
    const char* text;
    int64_t number;
  } cases[] = {{"86", 86}, {"", 0}, {"0", 0}, {" 12", 12}, {"65535", 65535}, {"65536", 0}, {"abc", 0},
               {"86abc", 0}, {"-3", 0}};
  for (const Case& c : cases) EXPECT_EQ(Globals::RoomNumber(c.text), c.number) << c.text;
}

namespace {

// Records what the entry asks of a connection.
class RecordingConnection : public Globals::ConnectionTarget {
public:
  // Calls go into one list in the order they arrive, so tests can compare the sequence and not
  // just its members.
  void StopAutoReconnect() override { calls.push_back("stop"); }
  bool IsConnected() override { return connected; }
  bool FullyLoggedIn() override { return loggedIn; }
  void SendByeAndFlush() override { calls.push_back("bye"); }
  void ResetSession(const std::string& n) override {
    nick = n;
    calls.push_back("reset");
  }
  // Keeps the values without adding to calls, so the recorded sequences do not show when the
  // server was set.
  void SetServer(const std::string& h, int64_t p, int64_t r) override {
    host = h;
    port = p;
    room = r;
  }
  std::string SocketAddress() override { return host; }
  void LogMessage(const std::string& text) override { log.push_back(text); }
  void LogMessage(const std::string& text, fw::Color c) override {
    log.push_back(text);
    colour = c;
  }
  void ClearRetryRegistration() override { calls.push_back("start"); }
  PerfLog::RoomProbe* PerfProbe() override { return &probe; }
  // The flag becomes the word "chat" in the record: true with port 9999 gives "connect chat 9999".
  void ConnectDNS(bool allowRemembered, int64_t p) override {
    calls.push_back(std::string("connect ") + (allowRemembered ? "chat " : "") + std::to_string(p));
  }

  bool connected = false, loggedIn = false;
  // Host starts as "unset" because a refused address stores an empty host, which must look
  // different from SetServer not having run.
  std::string nick, host = "unset";
  int64_t port = 0, room = -1;
  std::vector<std::string> calls, log;
  fw::Color colour;
  PerfLog::RoomProbe probe;
};

class NewConnection : public testing::Test {
protected:
  void SetUp() override {
    Globals::blockList = std::make_shared<Globals::TextMap>(
        Globals::TextMap{{"127.0.0.1", ""}, {"localhost", ""}, {"198.51.100.4", ""}});
    tabs.push_back(std::make_shared<RecordingConnection>());
    // Looks up the last tab at call time, so a tab added through AppendConnectionTab is the
    // current one at once.
    Globals::CurrentConnection = [this] { return tabs.back(); };
    Globals::AppendConnectionTab = [this] { tabs.push_back(std::make_shared<RecordingConnection>()); };
    savedKeyDown = Globals::AsyncKeyDown;
    savedControl = Globals::AsyncControlKey;
    // Answers only to the code that the Keys entry below holds, so the key state must be asked for
    // with that code.
    Globals::AsyncKeyDown = [this](int64_t code) { return code == escapeCode && escapeHeld; };
    Globals::AsyncControlKey = [this] { return controlHeld; };
    Globals::Keys[Globals::kEsc] = static_cast<uint8_t>(escapeCode);
  }
  // The hooks capture this fixture, and the globals outlive it, so they are cleared or put back
  // here. App is replaced too, because a lock left on by one test would stop newconnection in the
  // next.
  void TearDown() override {
    Globals::CurrentConnection = nullptr;
    Globals::AppendConnectionTab = nullptr;
    Globals::AsyncKeyDown = savedKeyDown;
    Globals::AsyncControlKey = savedControl;
    Globals::PrefNameText = nullptr;
    Globals::App = Globals::ApplicationData();
    Globals::blockList.reset();
  }
  std::vector<std::shared_ptr<RecordingConnection>> tabs;
  std::function<bool(int64_t)> savedKeyDown;
  std::function<bool()> savedControl;
  int64_t escapeCode = 53;
  bool escapeHeld = false, controlHeld = false;
};

}  // namespace

TEST_F(NewConnection, ConnectsTheVisibleTab) {
  // The empty last argument of the call makes newconnection take its name from this preference.
  Globals::PrefNameText = [] { return std::string("Ann"); };
  Globals::newconnection(false, true, "keldar://chat.example.org:9999/86", "");
  auto& c = *tabs.back();
  EXPECT_EQ(tabs.size(), 1u);
  EXPECT_EQ(c.host, "chat.example.org");
  EXPECT_EQ(c.port, 9999);
  EXPECT_EQ(c.room, 86);
  EXPECT_EQ(c.nick, "Ann");
  ASSERT_EQ(c.log.size(), 1u);
  EXPECT_EQ(c.log[0], "Connecting to: chat.example.org");
  EXPECT_EQ(c.colour, fw::Color::RGB(77, 166, 255));
  EXPECT_EQ(c.calls, (std::vector<std::string>{"stop", "reset", "start", "connect chat 9999"}));
  EXPECT_GT(c.probe.perfConnectUs, 0) << "the connect start is stamped";
}

TEST_F(NewConnection, LocalAndRefusedAddressesConnectToNothing) {
  const char* addresses[] = {"localhost", "LOCALHOST:9998", "127.0.0.1", "127.0.0.2:22", "0.0.0.0",
                             "198.51.100.4", "keldar://host:0", "-x"};
  for (const char* a : addresses) {
    Globals::newconnection(false, false, a, "Bob");
    EXPECT_EQ(tabs.back()->host, "") << a;
    EXPECT_TRUE(tabs.back()->log.empty()) << "no line without announce: " << a;
  }
  // The fixture's list does not name this machine's interfaces; newconnection adds them. A machine
  // that reports none skips the check.
  std::vector<std::string> interfaces = Globals::NetworkInterfaceAddresses();
  if (!interfaces.empty()) {
    EXPECT_TRUE(Globals::blockList->count(interfaces.front()));
  }
}

TEST_F(NewConnection, EscapeCancelsAndControlOpensATab) {
  // A held Escape ends the attempt before the tab is stopped or reset, so only the log line is
  // left.
  escapeHeld = true;
  Globals::newconnection(false, true, "somehost", "");
  EXPECT_EQ(tabs.back()->log, (std::vector<std::string>{"You've canceled the attempt to connect to somehost"}));
  EXPECT_TRUE(tabs.back()->calls.empty());

  escapeHeld = false;
  controlHeld = true;
  Globals::newconnection(false, true, "somehost", "");
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_TRUE(tabs[0]->calls.empty()) << "the old tab stays as it was";
  EXPECT_EQ(tabs[1]->host, "somehost");

  // The first argument opens a new tab by itself, without Control.
  controlHeld = false;
  Globals::newconnection(true, true, "other", "");
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[2]->host, "other");
  EXPECT_EQ(tabs[2]->nick, "KeldarChat User") << "a fresh store's user name";
}

TEST_F(NewConnection, GoodbyeOnlyWhenLoggedOnAndGivenConnectionsAsTheyAre) {
  auto given = std::make_shared<RecordingConnection>();
  // Connected but not logged in, so no "bye" is sent. A given connection also gets no "stop",
  // unlike the visible tab.
  given->connected = true;
  escapeHeld = true;  // not asked for a given connection
  Globals::newconnection(false, true, "host:9998/2", "Cy", given);
  EXPECT_EQ(given->calls, (std::vector<std::string>{"reset", "start", "connect chat 9998"}));
  EXPECT_EQ(given->nick, "Cy");

  given->calls.clear();
  given->loggedIn = true;
  Globals::newconnection(false, true, "host", "Cy", given);
  EXPECT_EQ(given->calls.front(), "bye");
}

TEST_F(NewConnection, NothingWhileTheStartUpLockHolds) {
  // The lock is tested before a tab is opened: the first argument is true, yet the count stays at
  // 1.
  Globals::App.AppLocked = true;
  Globals::newconnection(true, true, "somehost", "");
  EXPECT_EQ(tabs.size(), 1u);
  EXPECT_TRUE(tabs.back()->calls.empty());
}
