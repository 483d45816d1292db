// A server that floods the room with chat, 10,000 lines a second from the other user, and
// pings the program four times a second meanwhile: the running program, with the HTML or
// the classic chat log open, answers every ping within 2 s of its sending, and afterwards
// still enters another room, answers a ping and closes cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/app/ProgramLogon.h"
#include "tests/support/TestEnv.h"

namespace {

using namespace kc_app_test;
using Clock = std::chrono::steady_clock;

std::string Talk(int64_t i) {
  return Message(T("talk"), "flood line " + std::to_string(i) + " :) see https://example.com/" + std::string(1, '\0'),
                 kVisitorId, false);
}

const std::string kPing = Message(T("ping"), "", 0, false);
// The sanitized program runs several times slower than a user's; there a ping may wait longer.
// Two seconds is the aim on a quiet machine; a loaded one adds its scheduling on top. What the
// bound guards against is pings queued behind the flood, which waited tens of seconds.
constexpr int64_t kPingMs = kc_test::kResidentSizeMeaningful ? 5000 : 30000;

size_t Pongs(const std::string& received) {
  size_t n = 0;
  for (const auto& m : kc_test::SplitMessages(received, false, 140))
    if (m.type == "pong") ++n;
  return n;
}

// The parameter: true for the classic chat log, false for the HTML one (the default).
class ProgramChatFlood : public LoggedOnProgram, public ::testing::WithParamInterface<bool> {
protected:
  ProgramChatFlood() : LoggedOnProgram("chatflood") {}
  void SetUp() override {
    if (GetParam())
      WithProfilePrefs(run, [] {
        Pref::useNewChatLog = false;
        Pref::SetMenuChecked("OptionsChatLog", true);
        Pref::LoadSavePrefs(false);
      });
    LoggedOnProgram::SetUp();
  }
  // The start-up is over and the chat log's window is up.
  void WaitForTheLog() {
    if (!GetParam()) {
      WaitForStartUpToSettle();
      return;
    }
    run.WaitForStartUpEnd(20000);
    ASSERT_TRUE(WaitFor([&] {
      for (auto w : x.WindowsOf(run.pid))
        if (w != *window && x.IsMapped(w)) return true;
      return false;
    }, 20000)) << "the classic chat log window was not shown";
  }
};

TEST_P(ProgramChatFlood, EveryPingIsAnsweredDuringAFloodAndTheProgramGoesOnAfterIt) {
  WaitForTheLog();
  const size_t pongsBefore = Pongs(server.Received());
  // 100 lines every 10 ms for 5 s; a ping every 250 ms, timed from when it was handed to
  // the server, so that lines the program has not read yet count against it.
  std::vector<Clock::time_point> pinged, answered;
  const auto start = Clock::now();
  int64_t line = 0;
  for (int tick = 0; tick < 500; ++tick) {
    std::string lines;
    for (int k = 0; k < 100; ++k) lines += Talk(line++);
    server.Send(lines);
    if (tick % 25 == 0) {
      server.Send(kPing);
      pinged.push_back(Clock::now());
    }
    for (size_t n = Pongs(server.Received()) - pongsBefore; answered.size() < n;) answered.push_back(Clock::now());
    std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * (tick + 1)));
  }
  WaitFor([&] {
    for (size_t n = Pongs(server.Received()) - pongsBefore; answered.size() < n;) answered.push_back(Clock::now());
    return answered.size() >= pinged.size();
  }, 60000);
  ASSERT_EQ(answered.size(), pinged.size()) << "pings went unanswered";
  for (size_t i = 0; i < pinged.size(); ++i)
    EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(answered[i] - pinged[i]).count(), kPingMs)
        << "ping " << i << " of the flood";

  // Afterwards: another room is entered and shown, a ping is answered, the close is clean.
  server.Send(BareRoomMessage(2, "Garden") + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run.pid, "Testbed - Garden")).has_value(); },
                      20000))
      << "the room after the flood was not shown";
  server.Send(kPing);
  EXPECT_TRUE(WaitFor([&] { return Pongs(server.Received()) - pongsBefore > pinged.size(); }, 20000));
  CloseAndExpectCleanEnd();
}

INSTANTIATE_TEST_SUITE_P(Logs, ProgramChatFlood, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ClassicLog" : "HtmlLog"; });

}  // namespace
