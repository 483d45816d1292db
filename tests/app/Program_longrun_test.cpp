// The running program given chat lines of 4 KiB without a place to break, one of each shape,
// from the other user in the room: each becomes a bubble above its speaker, and handling the
// line (the bubble measured and drawn, the log, the archive) costs the program's loop little
// processor time, where a bubble's layout once grew with the square of the line.
#include <gtest/gtest.h>

#include "tests/app/ProgramHostileRoom.h"
#include "tests/support/TestEnv.h"

namespace {

using namespace kc_app_test;

// About 4 KiB of one unbroken run of a shape, from a seeded sequence of letters.
std::string UnbrokenRun(int shape, uint32_t seed) {
  static const char* const kEmoji[] = { "\xF0\x9F\x91\xA9", "\xF0\x9F\x91\xA8", "\xF0\x9F\x91\xA7", "\xF0\x9F\x91\xA6",
                                        "\xF0\x9F\x8C\xB3", "\xF0\x9F\x8D\x8E", "\xF0\x9F\x9A\x80", "\xF0\x9F\x8E\xB8" };
  uint32_t r = seed * 2654435761u + 1;
  auto next = [&r](uint32_t n) {
    r = r * 1103515245u + 12345u;
    return (r >> 16) % n;
  };
  std::string t;
  while (t.size() < 4000) {
    if (shape == 0) t += char('a' + next(26));
    else if (shape == 1) t += kEmoji[next(8)];
    else if (shape == 2) t += "\xD7", t += char(0x90 + next(27)), t += char('a' + next(26));
    else t += char('a' + next(26)), t += "\xCC", t += char(0x80 + next(32));
  }
  return t;
}

class ProgramLongRun : public HostileRoomProgram {
protected:
  ProgramLongRun() : HostileRoomProgram("longrun") {}
};

TEST_F(ProgramLongRun, ABubbleOfOneLongUnbrokenRunCostsTheLoopLittle) {
  WaitForStartUpToSettle();
  const auto before = x.Grab(*window);
  ASSERT_TRUE(before.has_value());
  const char* const shapes[] = { "one word", "emoji side by side", "Hebrew and Latin in turn", "combining marks" };
  for (int shape = 0; shape < 4; ++shape) {
    const double spent = ProcessorSeconds(run.pid, run.pid);  // the loop's thread: the first
    const size_t pongs = Pongs(server.Received());
    server.Send(Message(T("talk"), UnbrokenRun(shape, uint32_t(shape + 1)) + '\0', kVisitorId, false) +
                Message(T("ping"), "", 0, false));
    ASSERT_TRUE(WaitFor([&] { return Pongs(server.Received()) > pongs; }, 60000)) << shapes[shape];
    // The bubble's layout alone is bounded at 50 ms in its own test; here the whole handling
    // of the line, in ticks of 10 ms. Each took 70-640 ms when the layout measured the rest
    // of the run at every cut.
    EXPECT_LT(ProcessorSeconds(run.pid, run.pid) - spent, 0.1 * kc_test::kProcessorTimeFactor) << shapes[shape];
    if (shape == 0) {
      // The bubble above the speaker: thousands of pixels change there.
      const int bandLeft = kVisitorX - 120, bandTop = 30, bandWidth = 240, bandHeight = 30 + 62 + kVisitorY;
      EXPECT_TRUE(WaitFor([&] {
        const auto after = x.Grab(*window);
        return after && after->Differences(*before, bandLeft, bandTop, bandWidth, bandHeight) > 2000;
      }, 20000)) << "no bubble above the speaker";
    }
  }
  CloseAndExpectCleanEnd();
}

}  // namespace
