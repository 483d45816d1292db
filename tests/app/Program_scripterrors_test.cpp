// The real program in a room whose spot script fails on entry: the Error window opens by
// itself and shows the report, its heading in red.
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
  const std::string port = std::to_string(server.Port());
  kc_app_test::WriteText(run.ConfigFolder() / "kdns",
                         "{\"mtime\":1,\"entries\":{\"garden.invalid:" + port + "\":\"127.0.0.1:" + port + "\"}}");
  server.Send(kc_test::Opening(false));
  server.WaitForReceived(140);
  server.Send(Message(T("uSta"), std::string(2, '\0'), kOwnId, false) +
              Message(T("sinf"), kc_app_test::Big32(0) + static_cast<char>(7) + "Testbed", 0, false) +
              kc_app_test::GardenWithSpot("Gate", "ON ENTER { POP }") +
              Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(run.Start({"keldar://garden.invalid:" + port + "/4"}));
  std::optional<kc_test::XObserver::WindowId> window;
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitled(run.pid, "Error")).has_value(); }, 20000))
      << "no Error window\n" << ReadText(run.SessionLog());
  // The report's heading is written in red: some of its pixels show that colour.
  int64_t red = 0;
  WaitFor([&] {
    auto image = x.Grab(*window);
    red = 0;
    if (image)
      for (uint32_t p : image->pixels)
        if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80) ++red;
    return red > 20;
  }, 20000);
  EXPECT_GT(red, 20) << "the red heading of the report is not on screen";
  if (red <= 20)
    if (auto image = x.Grab(*window)) image->WritePPM((run.profile / "error-window.ppm").string());
  run.Kill();
}

}  // namespace
