// The real program gives back what a room's pictures held once it has left the room: the
// memory of eight large spot pictures freed on the way to a bare room is returned to the
// system while the program rests there, not kept by the allocator for good.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/ProgramLogon.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XObserver.h"
#include "tests/wire/WireMessages.h"

namespace {

using kc_app_test::Big32;
using kc_app_test::ProgramRun;
using kc_app_test::ReadText;
using kc_app_test::RoomWithSpotPictures;
using kc_app_test::WaitFor;
using kc_test::Message;
using kc_test::T;
namespace fs = std::filesystem;

// The program's resident memory in MiB, as the kernel counts it.
int64_t ResidentMiB(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) / 1024;
  return 0;
}

// Logged on into a bare room, the program goes to a room of eight spot pictures of
// 2000 x 2000 (16 MiB each once decoded, on threads of their own) and back to a bare room.
// Resting there it holds about what it held before; kept by the allocator, the pictures'
// memory stayed resident: some 350 MiB more, for as long as the program ran.
TEST(ProgramMemoryAtRest, WhatALeftRoomsPicturesHeldIsReturned) {
  if (!kc_test::kResidentSizeMeaningful) GTEST_SKIP() << "resident sizes mean nothing under the sanitizer";
  if (ProgramRun::ProgramPath().empty()) GTEST_SKIP() << "the program is not built beside the tests";
  kc_test::XObserver x;
  ASSERT_TRUE(x.Ok()) << "no X display";
  kc_test::ScriptedServer server;
  ProgramRun run { "memoryatrest" };
  const std::string port = std::to_string(server.Port());
  kc_app_test::WriteTestbedNames(run.ConfigFolder(), port);
  const fs::path pictures = run.profile / "data" / "KeldarChat" / "Media" / "Testbed" / "Pictures";
  const std::string big = kc_app_test::ZeroPng(2000, 2000);
  std::vector<std::string> spots;
  for (int i = 0; i < 8; ++i) {
    spots.push_back("big" + std::to_string(i) + ".png");
    kc_app_test::WriteText(pictures / spots.back(), big);
  }
  const auto pings = [&] {
    const size_t from = server.ReceivedSize();
    server.Send(Message(T("ping"), "", 0, false));
    return server.WaitForText("pong", from, 20000);
  };
  server.Send(kc_test::Opening(false));
  server.WaitForReceived(140);
  server.Send(Message(T("uSta"), std::string(2, '\0'), 12, false) +
              Message(T("sinf"), Big32(0) + char(7) + "Testbed", 0, false) + RoomWithSpotPictures(1, "Garden", "", {}) +
              Message(T("nprs"), kc_app_test::Occupant(12, 400, 300, "Me"), 12, false) +
              Message(T("endr"), "", 0, false));
  ASSERT_TRUE(run.Start({"keldar://testbed.invalid:" + port + "/1"}));
  std::optional<kc_test::XObserver::WindowId> window;
  ASSERT_TRUE(WaitFor([&] { return (window = x.MappedWindowTitleStarting(run.pid, "Testbed - Garden")).has_value(); },
                      20000))
      << ReadText(run.SessionLog());
  ASSERT_TRUE(pings());
  const int64_t before = ResidentMiB(run.pid);

  server.Send(RoomWithSpotPictures(2, "Gallery", "", spots) + Message(T("endr"), "", 0, false));
  EXPECT_TRUE(WaitFor([&] { return ResidentMiB(run.pid) > before + 100; }, 60000))
      << "the gallery's pictures were never decoded: " << ResidentMiB(run.pid) << " MiB";
  const int64_t inGallery = ResidentMiB(run.pid);
  server.Send(RoomWithSpotPictures(3, "Garden", "", {}) + Message(T("endr"), "", 0, false));
  ASSERT_TRUE(WaitFor([&] { return x.MappedWindowTitleStarting(run.pid, "Testbed - Garden").has_value(); }, 20000));
  ASSERT_TRUE(pings());
  EXPECT_TRUE(WaitFor([&] { return ResidentMiB(run.pid) < before + 64; }, 60000))
      << "before the gallery " << before << " MiB, in it " << inGallery << ", resting after it "
      << ResidentMiB(run.pid);
  EXPECT_TRUE(pings());
  ASSERT_TRUE(x.SendDelete(*window));
  EXPECT_TRUE(run.WaitForExit(15000));
  EXPECT_EQ(run.ExitCode(), 0);
}

}  // namespace
