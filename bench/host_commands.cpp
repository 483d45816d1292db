// Host queries in a script loop against the same loop with plain stack work in their places:
// WHOME, SPOTIDX and NBRSPOTS should cost little more than DUP POP.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"

namespace {

std::unique_ptr<TheRoom> RoomOf20() {
  InstallScriptHost();
  auto room = std::make_unique<TheRoom>();
  room->currentUserId = 5;
  for (int i = 1; i <= 20; ++i) {
    auto d = std::make_shared<DoorInfo>();
    d->id = i;
    d->parentroom = room.get();
    room->door.push_back(d);
  }
  return room;
}

void loop(benchmark::State& state, const std::string& body) {
  auto room = RoomOf20();
  KeldarController& kc = KeldarController::Of(*room);
  const std::string script = "0 I = { " + body + " I 1 + I = } { I 10000 < } WHILE";
  for (auto _ : state) kc.executeScript(script, false);
  room.reset();
  UninstallScriptHost();
}

void BM_Loop_HostQueries(benchmark::State& state) { loop(state, "WHOME POP 3 SPOTIDX POP NBRSPOTS POP"); }
BENCHMARK(BM_Loop_HostQueries)->Unit(benchmark::kMillisecond);

void BM_Loop_StackWork(benchmark::State& state) { loop(state, "1 DUP POP POP 3 DUP POP POP 1 DUP POP POP"); }
BENCHMARK(BM_Loop_StackWork)->Unit(benchmark::kMillisecond);

}  // namespace
