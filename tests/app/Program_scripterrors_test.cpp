// The real program in a room whose spot script fails on entry: the Error window opens by
// itself and shows the report in its colours, and each report names the script's scope.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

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
namespace fs = std::filesystem;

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

// The error report names where the failing script lives: a room script with its spot, the
// user's own script (Cyborg.txt) with none. The reports reach the crash ring on disk, their
// line breaks written escaped.
TEST(ProgramScriptErrors, ARoomScriptsErrorNamesItsSpotAndTheUsersScriptsNamesNone) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::ScriptedServer server;
  ProgramRun run {"scripterrorscopes"};
  kc_app_test::WriteText(run.profile / "data" / "KeldarChat" / "Cyborg.txt", "ON ENTER { POP }\n");
  const std::string port = kc_app_test::ReadyGarden(server, run.ConfigFolder());
  // Server flag 2: the user's own script runs here.
  server.Send(Message(T("uSta"), std::string(2, '\0'), kOwnId, false) +
              Message(T("sinf"), kc_app_test::Big32(2) + static_cast<char>(7) + "Testbed", 0, false) +
              kc_app_test::GardenWithSpot("Gate", "ON ENTER { POP }") +
              Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(run.Start({"keldar://garden.invalid:" + port + "/4"}));
  const fs::path ring = run.SessionLog().parent_path() / "crashring.log";
  const auto scopes = [&] {
    std::vector<std::string> out;
    const std::string text = ReadText(ring), mark = "--- ZIRN ERROR ---\\nscope: ";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
      const size_t from = at + mark.size() - 7;
      out.push_back(text.substr(from, text.find("\\n", from) - from));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  };
  std::vector<std::string> got;
  EXPECT_TRUE(WaitFor([&] { return (got = scopes()).size() >= 2; }, 20000))
      << "the two errors did not reach the crash ring\n" << ReadText(ring);
  EXPECT_EQ(got, (std::vector<std::string> {"scope: room script (spot id=2)", "scope: user script"}));
  run.Kill();
}

// A fault inside a block of a spot's handler is shown with the caret under the command that
// failed, in the report the program keeps.
TEST(ProgramScriptErrors, AFaultInABlockOfAHandlerHasItsCaretUnderTheCommand) {
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::ScriptedServer server;
  ProgramRun run {"scripterrorcaret"};
  ASSERT_TRUE(kc_app_test::StartInGarden(server, run, kOwnId,
              kc_app_test::GardenWithSpot("Gate", "ON ENTER {\n  { 1 2 + POP POP } 1 IF\n}") +
              Message(T("nprs"), Occupant(kOwnId, 200, 220, "Me"), kOwnId, false)));
  const fs::path ring = run.SessionLog().parent_path() / "crashring.log";
  // The excerpt is the block's text with the caret under the second POP, seven spaces in.
  const std::string excerpt = "ctx:    1 2 + POP POP \\n       " + std::string(11, ' ') + "^\\n";
  EXPECT_TRUE(WaitFor([&] { return ReadText(ring).find(excerpt) != std::string::npos; }, 20000))
      << ReadText(ring);
  run.Kill();
}

}  // namespace
