// Prop queries in a script loop against the same loop with plain stack work in their
// places: a script that polls the room's props each pass must cost about what the loop does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "props/PropBag.h"
#include "props/PropNameLoader.h"
#include "room/TheRoom.h"

namespace {

constexpr const char* kQueries =
    "0 I = { NBRLOOSEPROPS POP 2 LOOSEPROP POP 7 HASPROP POP I 1 + I = } { I 10000 < } WHILE";
constexpr const char* kPlain = "0 I = { 0 DUP POP POP 2 DUP POP POP 7 DUP POP POP I 1 + I = } { I 10000 < } WHILE";

std::unique_ptr<TheRoom> PropRoom() {
  InstallScriptHost();
  auto bag = std::make_shared<MemoryPropBag>();
  bag->entries = {{7, 1, ""}, {8, 2, ""}};
  PropM::SetPropBag(bag);
  auto room = std::make_unique<TheRoom>();
  auto me = std::make_shared<UserInfo>();
  me->userid = 5;
  me->parentroom = room.get();
  for (int64_t id : {3, 5, 7}) me->props.push_back(std::make_shared<PropInfo>(id));
  room->user.push_back(me);
  room->currentUser = me;
  for (int i = 0; i < 5; ++i) room->LOOSEpropADD(i, i, 100 + i, 0, true);
  return room;
}

void Loop(benchmark::State& state, const char* script) {
  auto room = PropRoom();
  KeldarController& kc = KeldarController::Of(*room);
  for (auto _ : state) kc.executeScript(script, false);
  room->currentUser->parentroom = nullptr;
  room.reset();
  PropM::SetPropBag(nullptr);
  UninstallScriptHost();
}

void BM_PropQueriesLoop10k(benchmark::State& state) { Loop(state, kQueries); }
void BM_DupPopLoop10k(benchmark::State& state) { Loop(state, kPlain); }
BENCHMARK(BM_PropQueriesLoop10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DupPopLoop10k)->Unit(benchmark::kMillisecond);

}  // namespace
