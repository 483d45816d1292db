// A room whose 240 spots all name one list of 32,767 corners (an 8 MiB 'room' message),
// entered through the real client on the scripted chat server on 127.0.0.1 with the script
// host in place: the entry script gives all 240 spots a fill and a frame, then the occupant
// walks ten times, a ping behind each step. Reported: the slowest and the median answer
// (goal: within 0.5 s), the first ping's (behind the entry and its styling), the corners the
// room holds, and the time of a whole frame of the styled room. Run under Xvfb.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/BusyRoom.h"
#include "core/GlobalsHelpers.h"
#include "host/HostHooks.h"
#include "host/ScriptHostInstall.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"
#include "tests/room/SharedCornersRoom.h"
#include "bench/ScriptedSession.h"
#include "tests/support/ScriptedServer.h"

namespace {

using kc_bench::Big16;
using kc_bench::Big32;
using kc_bench::Message;
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
size_t Count(const std::string& received, const std::string& what) {
  size_t n = 0;
  for (size_t at = received.find(what); at != std::string::npos; at = received.find(what, at + 1)) ++n;
  return n;
}

void BM_SpotsSharingHugeListsPingAnswers(benchmark::State& state) {
  fw::Application::StartForTests();
  ChatHooks::Install(nullptr);
  RoomModelHooks::Current() = RoomModelHooks();
  RoomModelHooks::Current().IsShownRoom = [](const TheRoomModel&) { return true; };
  HostHooks::Install(std::make_shared<HostHooks>());
  InstallScriptHost();
  const std::string entry =
      "ON ENTER { 1 K = { " + std::to_string(0xFF2060C0u) +
      " 0 2 K SETSPOTSTYLE K ++ } { K 240 <= } WHILE \"styled\" SAY }";
  const std::string hostile = kc_test::SharedCornersRoom("room", 4, 240, 32767, { entry });
  for (auto _ : state) {
    kc_test::ScriptedServer server;
    TheRoom room;
    if (!kc_bench::LogOn(server, room)) {
      state.SkipWithError("the room did not log on");
      break;
    }
    std::vector<double> waits;
    auto ping = [&](const std::string& before) {
      const size_t pongs = Count(server.Received(), "pong");
      server.Send(before + Message("ping", ""));
      fw::RunLoopUntil([&] { return server.ScriptDone(); }, 60000);
      const double sent = Now();
      if (!fw::RunLoopUntil([&] { return Count(server.Received(), "pong") > pongs; }, 120000)) return false;
      waits.push_back(Now() - sent);
      return true;
    };
    bool answered = ping(hostile + Message("nprs", std::string(124, '\0'), 5) + Message("endr", ""));
    if (!fw::RunLoopUntil([&] { return server.Received().find("styled") != std::string::npos; }, 120000))
      state.SkipWithError("the entry script did not style the spots");
    // The room's picture is not on this machine: the walk is drawn over one of ours.
    room.roomloading = false;
    room.SetBackground(kc_bench::Solid(640, 480, fw::Color::RGB(90, 120, 150)));
    for (int i = 0; answered && i < 10; ++i)
      answered = ping(Message("uLoc", Big16(220 + 10 * i) + Big16(300), 5));
    if (!answered) state.SkipWithError("a ping was not answered");
    // A whole frame of the styled room, as each step above drew one.
    Globals::mPaintBenchActive = true;
    const int64_t framesBefore = Globals::mPaintBenchPaintRoomCount;
    std::vector<double> frames;
    for (int i = 0; i < 5; ++i) {
      const double t0 = Now();
      room.PAINTrects.assign(1, 0);
      room.PAINTROOM();
      frames.push_back(Now() - t0);
    }
    Globals::mPaintBenchActive = false;
    std::sort(frames.begin(), frames.end());
    state.counters["frame_ms"] = frames[frames.size() / 2] * 1000;
    state.counters["frames_drawn"] = double(Globals::mPaintBenchPaintRoomCount - framesBefore);
    int64_t corners = 0;
    for (const auto& d : room.door) corners += int64_t(d->Points.size() / 2);
    state.counters["first_ping_ms"] = waits.empty() ? 0 : waits.front() * 1000;
    std::sort(waits.begin(), waits.end());
    state.counters["slowest_ping_ms"] = waits.empty() ? 0 : waits.back() * 1000;
    state.counters["median_ping_ms"] = waits.empty() ? 0 : waits[waits.size() / 2] * 1000;
    state.counters["corners_held"] = double(corners);
    room.Close();
    room.Destroy();
  }
  UninstallScriptHost();
  HostHooks::Install(nullptr);
}
BENCHMARK(BM_SpotsSharingHugeListsPingAnswers)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
