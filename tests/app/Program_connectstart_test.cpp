// The real program's connect start, as its own diagnostics tell it: a connect made from the
// New Connection window whose log-on then waits while the loop is held up is reported with
// the marks that led there, the connect start among them once, and the room that then
// comes up is timed from that start.
#include <signal.h>

#include <chrono>
#include <regex>
#include <thread>

#include "tests/app/ProgramLogon.h"

namespace kc_app_test {
namespace {

size_t Occurrences(const std::string& line, const std::string& text) {
  size_t n = 0;
  for (size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + text.size())) ++n;
  return n;
}

class ProgramConnectStart : public LoggedOnBesideASecondServer {
protected:
  ProgramConnectStart() : LoggedOnBesideASecondServer("connectstart") {}
};

TEST_F(ProgramConnectStart, AHeldUpLogOnShowsOneConnectStartAndTheRoomIsTimedFromIt) {
  ASSERT_TRUE(FocusMainWindow());
  const fs::path ringFile = run.SessionLog().parent_path() / "crashring.log";
  ASSERT_TRUE(x.PressKey("o", true));
  std::optional<kc_test::XObserver::WindowId> dialog;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x.MappedWindowTitled(run.pid, "New Connection")).has_value(); }, 20000))
      << "Ctrl+O opened no connect window";
  ASSERT_TRUE(x.FocusSteadily(*dialog));
  ASSERT_TRUE(x.TypeText("second.invalid:" + std::to_string(second.Port())));
  ASSERT_TRUE(x.PressKey("Return"));
  second.Send(kc_test::Opening(false));
  ASSERT_TRUE(second.WaitForBytes(140, 30000)) << "the second server was not dialled";
  const size_t perfBefore = ReadText(run.PerfLog()).size();
  // Stalls told before (the start-up's, on a loaded machine) are not the one looked for.
  const size_t ringBefore = ReadText(ringFile).size();

  // While the log-on waits for its answer the program is held up, as a slow machine would
  // hold it; its stall watch tells the gap, with the last marks, once it runs again.
  ASSERT_EQ(kill(run.pid, SIGSTOP), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_EQ(kill(run.pid, SIGCONT), 0);
  std::string stall;
  ASSERT_TRUE(WaitFor([&] {
    const std::string ring = ReadText(ringFile);
    const size_t at = ring.size() > ringBefore ? ring.find("[STALL]", ringBefore) : std::string::npos;
    if (at == std::string::npos) return false;
    stall = ring.substr(at, ring.find('\n', at) - at);
    return true;
  }, 20000)) << "the held-up loop was not told";
  const size_t marks = stall.find("last marks:");
  ASSERT_NE(marks, std::string::npos) << stall;
  EXPECT_EQ(Occurrences(stall.substr(marks), "\"perf: keldar connect start second.invalid\""), 1u) << stall;

  // Let in, the room is timed from the connect start: its log-on took the time held up.
  second.Send(Message(T("uSta"), Big16(0), kOwnId, false) +
              Message(T("sinf"), Big32(0) + static_cast<char>(6) + "Second", 0, false) + LobbyMessage() +
              Message(T("nprs"), Occupant(kOwnId, 650, 420, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
  const std::regex ready("room ready \\(\\w+\\): \\d+ users, \\d+ spots \\| connect \\d+ ms = log-on (\\d+) \\+");
  std::smatch m;
  std::string perf;
  ASSERT_TRUE(WaitFor([&] {
    perf = ReadText(run.PerfLog()).substr(perfBefore);
    return std::regex_search(perf, m, ready);
  }, 20000)) << "no room-ready line for the second server\n" << perf;
  EXPECT_GE(std::stoi(m[1]), 600) << m[0];
  run.Kill();
}

// The address is looked for in the whole command line, so a launcher that hands it inside
// an argument of its own still opens it.
TEST(ProgramCommandLine, AnAddressInsideAnArgumentIsDialledIntoItsRoom) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::ScriptedServer server;
  ProgramRun run("commandline");
  const std::string port = std::to_string(server.Port());
  WriteTestbedNames(run.ConfigFolder(), port);
  server.Send(kc_test::Opening(false));
  ASSERT_TRUE(run.Start({"--open=KELDAR://testbed.invalid:" + port + "/3"}));
  ASSERT_TRUE(WaitFor([&] { return server.ReceivedSize() >= 140; }, 20000))
      << "no log-on reached the server\n" << ReadText(run.SessionLog());
  const std::string logon = server.Received();
  EXPECT_EQ(logon.substr(0, 4), "regi");
  EXPECT_EQ(logon.substr(108, 2), Big16(3)) << "the log-on asks for the address's room";
  run.Kill();
}

}  // namespace
}  // namespace kc_app_test
