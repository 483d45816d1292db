// The script host's event dispatch in a room of 50 spots: when no spot handles the event,
// and when one runs a handler of ten tokens.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"

namespace {

std::unique_ptr<TheRoom> RoomOf50(bool oneHandles) {
  InstallScriptHost();
  auto room = std::make_unique<TheRoom>();
  for (int i = 1; i <= 50; ++i) {
    auto d = std::make_shared<DoorInfo>();
    d->id = i;
    d->parentroom = room.get();
    d->script = "ON SELECT { \"door\" CHATSTR = } ON ROLLOVER { 1 2 + POP }";
    if (oneHandles && i == 25) d->script += " ON USERMOVE { 1 2 + 3 * 4 - POP 5 POP }";
    room->door.push_back(d);
  }
  KeldarController::Of(*room).triggerEvents("USERMOVE");  // parses every spot once
  return room;
}

void BM_TriggerEvents_NoHandler(benchmark::State& state) {
  auto room = RoomOf50(false);
  KeldarController& kc = KeldarController::Of(*room);
  for (auto _ : state) benchmark::DoNotOptimize(kc.triggerEvents("USERMOVE"));
  room.reset();
  UninstallScriptHost();
}
BENCHMARK(BM_TriggerEvents_NoHandler);

void BM_TriggerEvents_OneTenTokenHandler(benchmark::State& state) {
  auto room = RoomOf50(true);
  KeldarController& kc = KeldarController::Of(*room);
  for (auto _ : state) benchmark::DoNotOptimize(kc.triggerEvents("USERMOVE"));
  room.reset();
  UninstallScriptHost();
}
BENCHMARK(BM_TriggerEvents_OneTenTokenHandler);

}  // namespace
