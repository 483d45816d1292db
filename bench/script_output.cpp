// What a room's re-arming script gets to the chat server: a real room with the script host,
// logged on to the scripted server on 127.0.0.1, runs a spot's ALARM handler that re-arms
// itself with no delay and then loops, for three seconds of the loop on the real clock.
// Reported: the messages and bytes a second the server receives of the script's kind
// (range 0: SAY, 1: SETLOC and SETSPOTSTATE, 2: SIGNALMSG of 256 KiB, 3: SETDECO in a room of
// 400 users), and for a burst of 10,000 'qAst' for one worn prop of 3 MiB, the uploads.
// Goal: the scripts' budget (100 messages, 256 KiB a second after a burst of 300 messages or
// 1 MiB), the newest states at the end, one upload. Run under Xvfb.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/ScriptRoom.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/dispatch/RoomDescription.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomModelHooks.h"
#include "tests/support/ScriptedServer.h"
#include "tests/wire/WireMessages.h"
#include "wire/KeldarSocketHooks.h"

namespace {

using kc_test::Message;
using kc_test::T;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

using Session = kc_bench::ScriptRoom;

void BM_RearmingScriptRate(benchmark::State& state) {
  fw::Application::StartForTests();
  ChatHooks::Install(nullptr);
  HostHooks::Install(std::make_shared<HostHooks>());
  InstallScriptHost();
  struct Kind {
    std::string before, loop;
    int passes, others;
    std::vector<std::string> types;
  };
  const Kind kinds[] = {
      {"", "\"hello\" SAY", 40000, 1, {"talk"}},
      {"", "I I 2 SETLOC I 2 SETSPOTSTATE", 3000, 1, {"coLs", "sSta"}},
      {"\"x\" T = 0 J = { T T & T = J ++ } { J 18 < } WHILE", "T 9 SIGNALMSG", 6, 1, {"zrns"}},
      {"", "[5] SETDECO [6] SETDECO", 3000, 400, {"blow"}},
  };
  const Kind& k = kinds[state.range(0)];
  for (auto _ : state) {
    Session s;
    if (!s.enter("ON ALARM { 0 1 SETALARM " + k.before + " 0 I = { " + k.loop + " I ++ } { I " +
                     std::to_string(k.passes) + " < } WHILE }",
                 k.others)) {
      state.SkipWithError("the room did not log on");
      break;
    }
    const size_t before = s.received().size();
    KeldarController& kc = KeldarController::Of(s.room);
    const double start = Now();
    kc.triggerHotspotEvent(1, "ALARM");
    fw::RunLoopUntil([&] { return Now() - start >= 3; }, 10000);
    kc.scriptManager->clearAlarms();
    // What waits for the budget goes out before the count.
    fw::RunLoopUntil([&] { return s.room.mHeldStates.empty(); }, 10000);
    const double seconds = Now() - start;
    const auto all = s.received();
    double messages = 0, bytes = 0;
    for (size_t i = before; i < all.size(); ++i)
      for (const auto& type : k.types)
        if (all[i].type == type) messages += 1, bytes += double(12 + all[i].body.size());
    state.counters["messages_per_s"] = messages / seconds;
    state.counters["KiB_per_s"] = bytes / seconds / 1024;
  }
  UninstallScriptHost();
  HostHooks::Install(nullptr);
}
BENCHMARK(BM_RearmingScriptRate)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PropRequestBurst(benchmark::State& state) {
  fw::Application::StartForTests();
  ChatHooks::Install(nullptr);
  // A prop of the largest kind the bag serves: what one answer uploads.
  KeldarSocketHooks::ServeBagProp = [](int32_t id, uint32_t crc) -> std::optional<KeldarSocketHooks::ServedProp> {
    KeldarSocketHooks::ServedProp p;
    p.propId = id;
    p.checksum = crc;
    p.recordHead = std::string(44, '\0');
    p.payload = std::string(3 << 20, 'p');
    return p;
  };
  for (auto _ : state) {
    Session s;
    if (!s.enter("", 1)) {
      state.SkipWithError("the room did not log on");
      break;
    }
    s.room.sendPropDress({77});
    std::string burst;
    fw::MemoryBlock body(12);
    body.SetLittleEndian(false);
    body.SetInt32Value(4, 77);
    body.SetInt32Value(8, 5);
    for (int i = 0; i < 10000; ++i) burst += Message(T("qAst"), body.ToString(), 0, false);
    const double start = Now();
    // The pong to the ping after the burst comes once the client has handled all of it.
    s.server.Send(burst + Message(T("ping"), "", 0, false));
    fw::RunLoopUntil([&] {
      for (const auto& m : kc_test::SplitMessages(s.server.Received(), false))
        if (m.type == "pong") return true;
      return false;
    }, 60000);
    const double seconds = Now() - start;
    const auto all = kc_test::SplitMessages(s.server.Received(), false);
    double uploads = 0, bytes = 0;
    for (const auto& m : all)
      if (m.type == "rAst") uploads += 1, bytes += double(12 + m.body.size());
    state.counters["uploads"] = uploads;
    state.counters["MiB_uploaded"] = bytes / double(1 << 20);
    state.counters["seconds"] = seconds;
  }
  KeldarSocketHooks::ServeBagProp = nullptr;
}
BENCHMARK(BM_PropRequestBurst)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
