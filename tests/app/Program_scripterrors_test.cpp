// The real program in a room whose spot script fails on entry: the Error window opens by
// itself and shows the report in its colours.
#include <gtest/gtest.h>

#include "tests/app/ProgramRoomKit.h"
#include "tests/app/ProgramRun.h"
#include "tests/app/TestFiles.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::Occupant;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;

constexpr int32_t kOwnId = 12;

TEST(ProgramScriptErrors, AFailingSpotScriptOpensTheErrorWindowWithTheReport) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok());
  kc_test::ScriptedServer server;
  ProgramRun run {"scripterrors"};
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId,
              kc_app_test::GardenWithSpot("Gate", "ON ENTER { POP }") +
              Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  std::optional<kc_test::XObserver::WindowId> window;
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitled(run.pid, "Error")).has_value(); }, 20000))
      << "no Error window\n" << ReadText(run.SessionLog());
  // The report is written in its colours: the red heading, the purple command and the orange
  // hint. The view follows its newest line, so a long report may have scrolled the heading
  // out: any of the three will do.
  int64_t coloured = 0;
  WaitFor([&] {
    // On top, as a window manager would keep the newest window: with none, a window the
    // program maps later (the chat log at start-up) covers it where they overlap.
    x.Raise(*window);
    auto image = x.Grab(*window);
    coloured = 0;
    if (image)
      for (uint32_t p : image->pixels) {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const bool red = r > 200 && g < 80 && b < 80, purple = r > 110 && g < 60 && b > 150,
                   orange = r > 200 && g > 100 && g < 190 && b < 70;
        coloured += red || purple || orange;
      }
    return coloured > 20;
  }, 20000);
  EXPECT_GT(coloured, 20) << "the report's coloured lines are not on screen";
  if (coloured <= 20)
    if (auto image = x.Grab(*window)) image->WritePPM((run.profile / "error-window.ppm").string());
  run.Kill();
}

}  // namespace
