// The real program in a room whose alarm writes long _TRACE lines without end into the
// Script Errors window: the window shows them, its log is trimmed as it fills, and a ping
// behind the lines is answered within half a second of the program's processor time.
#include <gtest/gtest.h>

#include "tests/app/ProgramHostileRoom.h"

namespace {

using namespace kc_app_test;

class ProgramTraceLines : public HostileRoomProgram {
protected:
  ProgramTraceLines() : HostileRoomProgram("tracelines") {}
};

TEST_F(ProgramTraceLines, LongTraceLinesInALoopLeavePingsAnswered) {
  struct Case {
    const char* name;
    int doublings;  // the line is 2^doublings letters
    int perFiring;  // lines an alarm writes
    int said;       // the alarm speaks at every this many lines
  } cases[] = {
      {"16 KiB lines", 14, 5, 100},
      {"1 MiB lines", 20, 1, 4},
  };
  int16_t room = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string d = std::to_string(c.doublings), k = std::to_string(c.perFiring), s = std::to_string(c.said);
    EnterRoom(room, "Trace" + std::to_string(room),
              {"ON ENTER { N GLOBAL P GLOBAL \"r\" P = 0 I = { P P & P = I ++ } { I " + d +
               " < } WHILE 0 N = 0 2 SETALARM }\n"
               "ON ALARM { N GLOBAL P GLOBAL 0 2 SETALARM 0 I = { N ITOA \" \" & P & _TRACE N ++ I ++ { \"traced \" "
               "N ITOA & SAY } N " + s + " % 0 == IF } { I " + k + " < } WHILE }"});
    ++room;
    std::optional<kc_test::XObserver::WindowId> errors;
    ASSERT_TRUE(WaitFor([&] { return (errors = x.MappedWindowTitled(run.pid, "Error")).has_value(); }, 60000))
        << "the Script Errors window did not show\n" << ReadText(run.SessionLog());
    // Past a few megabytes of lines the log trims at every few lines, or at each.
    ASSERT_TRUE(SaidLine("traced " + std::to_string(c.said * 8), 120000)) << "the alarm stalled";
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(PingAnswered(kHalfSecondPing)) << "ping " << i + 1;
  }
}

}  // namespace
