#pragma once
// Shared helpers of the name-resolution tests: stand-in dig and host programs whose output
// the test chooses (and which record how they were called), a catcher of the NET log lines,
// and a TCPDNSSocket that records what it raised.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "net/DNS.h"
#include "net/HTTP11Socket.h"
#include "net/NetLog.h"
#include "net/TCPDNSSocket.h"
#include "platform/net/TCPListener.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestEnv.h"

namespace net_test {

// Lets requests that earlier tests left running end and their sockets go, so a count of live
// HTTP sockets taken next moves only with the test's own.
inline void SettleHTTPSockets() {
  kc_test::RunLoopUntil([] { return HTTP11Socket::HeldCount() == 0; }, 10000);
  kc_test::RunPendingCalls();
}

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Each tool appends one line "[arg][arg]..." to <tool>.calls, sleeps <tool>.sleep seconds
// when that file exists, then prints <tool>.out.
class FakeTools {
public:
  FakeTools() : dir_(kc_test::FreshFolder("tools")) {
    for (const char* tool : { "dig", "host" }) {
      const auto script = dir_ / tool;
      const std::string t = tool;
      writeFile(script, "#!/bin/sh\nd=$(dirname \"$0\")\n"
                        "{ for a in \"$@\"; do printf '[%s]' \"$a\"; done; echo; } >> \"$d/" + t + ".calls\"\n"
                        "[ -f \"$d/" + t + ".sleep\" ] && exec sleep \"$(cat \"$d/" + t + ".sleep\")\"\n"
                        "[ -f \"$d/" + t + ".out\" ] && cat \"$d/" + t + ".out\"\nexit 0\n");
      std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    DNS::digProgram = (dir_ / "dig").string();
    DNS::hostProgram = (dir_ / "host").string();
  }
  ~FakeTools() {
    DNS::digProgram = "/usr/bin/dig";
    DNS::hostProgram = "/usr/bin/host";
  }
  void Output(const std::string& tool, const std::string& text) { writeFile(dir_ / (tool + ".out"), text); }
  void Sleep(const std::string& tool, int seconds) { writeFile(dir_ / (tool + ".sleep"), std::to_string(seconds)); }
  std::vector<std::string> Calls(const std::string& tool) const {
    std::vector<std::string> lines;
    std::istringstream in(readFile(dir_ / (tool + ".calls")));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Tools that cannot be started at all.
  void Missing() {
    DNS::digProgram = (dir_ / "no-dig").string();
    DNS::hostProgram = (dir_ / "no-host").string();
  }

private:
  std::filesystem::path dir_;
};

class LogCapture {
public:
  LogCapture() {
    NetLog::sink = [this](int64_t category, const std::string& text, fw::Color) {
      if (category == NetLog::kNetCategory) lines.push_back(text);
    };
  }
  ~LogCapture() { NetLog::sink = nullptr; }
  bool Has(const std::string& text) const {
    for (const auto& l : lines)
      if (l == text) return true;
    return false;
  }
  bool HasPart(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

class TestSocket : public TCPDNSSocket {
public:
  explicit TestSocket(bool chat = false) : chat_(chat) {}
  bool IsChatServerSocket() const override { return chat_; }

  struct Answer {
    int64_t purpose;
    std::string host, address;
  };
  std::vector<int64_t> errors;
  std::vector<Answer> answersFor;  // purposes other than 0
  int connected = 0;
  std::string received;

protected:
  void Event_SocketError(int64_t code) override { errors.push_back(code); }
  void NameResolvedFor(int64_t purpose, const std::string& host, const std::string& address) override {
    answersFor.push_back({ purpose, host, address });
  }
  void Event_Connected() override { ++connected; }
  void Event_DataAvailable() override { received += ReadAll(); }

private:
  bool chat_;
};

// A loopback listener that keeps what it accepts.
struct Loopback {
  Loopback() {
    listener.OnAccepted = [this](fw::TCPListener&, std::shared_ptr<fw::TCPSocket> s) { accepted.push_back(s); };
    listener.Listen();
  }
  int64_t Port() const { return listener.Port(); }
  fw::TCPListener listener;
  std::vector<std::shared_ptr<fw::TCPSocket>> accepted;
};

inline bool settled(const TestSocket& s) { return s.connected > 0 || !s.errors.empty(); }

}  // namespace net_test
