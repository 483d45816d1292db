// The running program given chat lines of 4 KiB without a place to break, one of each shape,
// from the other user in the room: each becomes a bubble above its speaker, and handling the
// line (the bubble measured and drawn, the log, the archive) costs the program's loop little
// processor time, where a bubble's layout once grew with the square of the line.
#include <gtest/gtest.h>

#include "tests/app/ProgramHostileRoom.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UnbrokenRuns.h"

namespace {

using namespace kc_app_test;

class ProgramLongRun : public HostileRoomProgram {
protected:
  ProgramLongRun() : HostileRoomProgram("longrun") {}
};

TEST_F(ProgramLongRun, ABubbleOfOneLongUnbrokenRunCostsTheLoopLittle) {
  WaitForStartUpToSettle();
  const auto before = x.Grab(*window);
  ASSERT_TRUE(before.has_value());
  for (int shape = 0; shape < kc_test::kUnbrokenShapes; ++shape) {
    const char* const name = kc_test::kUnbrokenShapeNames[shape];
    const double spent = ProcessorSeconds(run.pid, run.pid);  // the loop's thread: the first
    const size_t pongs = Pongs(server.Received());
    server.Send(Message(T("talk"), kc_test::UnbrokenRun(shape, 4000, uint32_t(shape + 1)) + '\0', kVisitorId, false) +
                Message(T("ping"), "", 0, false));
    ASSERT_TRUE(WaitFor([&] { return Pongs(server.Received()) > pongs; }, 60000)) << name;
    // The bubble's layout alone is bounded at 50 ms in its own test; here the whole handling
    // of the line, in ticks of 10 ms. Each took 70-640 ms when the layout measured the rest
    // of the run at every cut.
    EXPECT_LT(ProcessorSeconds(run.pid, run.pid) - spent, kc_test::ProcessorSecondsBound(0.1)) << name;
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
