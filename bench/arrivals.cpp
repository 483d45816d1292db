// Arrivals by the thousand through the real client: a room connected to the scripted chat
// server on 127.0.0.1 is sent 4,096, 8,000 or 20,000 'nprs' (the room holds 4,096) and a ping,
// all in one write. Reported: how long the ping waited for its answer, the frames painted in
// the meantime and the occupants held. Goal: 4,096 and 8,000 within 0.5 s, 20,000 within 1 s.
// Run under Xvfb.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/BusyRoom.h"
#include "core/GlobalsHelpers.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "bench/ScriptedSession.h"
#include "tests/support/ScriptedServer.h"

namespace {

using kc_bench::Big16;
using kc_bench::Big32;
using kc_bench::Message;
// An arrival of the user at a place of its own, named after it.
std::string Arrival(uint32_t id) {
  std::string record(124, '\0');
  record.replace(0, 4, Big32(id));
  record.replace(4, 4, Big16(20 + id * 53 % 440) + Big16(20 + id * 37 % 600));
  const std::string name = "U" + std::to_string(id);
  record[92] = char(name.size());
  record.replace(93, name.size(), name);
  return Message("nprs", record, id);
}

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

void BM_ArrivalsAnsweredByAPing(benchmark::State& state) {
  fw::Application::StartForTests();
  ChatHooks::Install(nullptr);
  const int64_t arrivals = state.range(0);
  std::string burst;
  for (int64_t i = 0; i < arrivals; ++i) burst += Arrival(uint32_t(100 + i));
  burst += Message("ping", "");
  for (auto _ : state) {
    kc_test::ScriptedServer server;
    TheRoom room;
    if (!kc_bench::LogOn(server, room)) {
      state.SkipWithError("the room did not log on");
      break;
    }
    const size_t answered = server.Received().find("pong") == std::string::npos ? 0 : 1;
    Globals::mPaintBenchActive = true;
    Globals::mPaintBenchPaintRoomCount = 0;
    const double sent = Now();
    server.Send(burst);
    const bool pong = fw::RunLoopUntil([&] {
      const std::string received = server.Received();
      size_t n = 0;
      for (size_t at = received.find("pong"); at != std::string::npos; at = received.find("pong", at + 4)) ++n;
      return n > answered;
    }, 600000);
    const double waited = Now() - sent;
    if (!pong) state.SkipWithError("the ping was not answered");
    state.counters["ping_ms"] = waited * 1000;
    state.counters["frames"] = double(Globals::mPaintBenchPaintRoomCount);
    state.counters["occupants"] = double(room.user.size());
    Globals::mPaintBenchActive = false;
    room.Close();
    room.Destroy();
  }
}
BENCHMARK(BM_ArrivalsAnsweredByAPing)->Arg(4096)->Arg(8000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
