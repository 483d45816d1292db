// Picture commands of a real room: SETPICOPACITY/GETPICOPACITY pairs in a room of 50 spots
// beside the same loop with plain stack work in their places (the bar: 1.3 times), and
// SHOWPAINT of 8,192 strokes (the bar: 20 ms). The ratio is the median of alternate runs,
// in this thread's processor time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/ThreadClock.h"
#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/DrawInfo.h"

namespace {

using bench_clock::median;
using bench_clock::threadNs;

std::unique_ptr<TheRoom> RoomOf50() {
  InstallScriptHost();
  auto room = std::make_unique<TheRoom>();
  for (int i = 1; i <= 50; ++i) {
    auto d = std::make_shared<DoorInfo>();
    d->id = i;
    d->parentroom = room.get();
    d->stateInfos.push_back(std::make_shared<DoorStateInfo>(i, 0, 0, false));
    room->door.push_back(d);
  }
  return room;
}

void BM_OpacityPairsBesideStackWork(benchmark::State& state) {
  auto room = RoomOf50();
  KeldarController& kc = KeldarController::Of(*room);
  const auto loop = [](const std::string& body) { return "0 I = { " + body + " I 1 + I = } { I 10000 < } WHILE"; };
  // The last spot, so every lookup walks the list; the value alternates, so every set stores.
  const std::string pairs = loop("I 2 % 50 + -1 50 SETPICOPACITY -1 50 GETPICOPACITY POP");
  const std::string plain = loop("I 2 % 50 + -1 50 DUP POP POP POP -1 50 DUP POP POP");
  std::vector<double> ours, stack;
  for (auto _ : state) {
    double t0 = threadNs();
    kc.executeScript(pairs, false);
    ours.push_back(threadNs() - t0);
    t0 = threadNs();
    kc.executeScript(plain, false);
    stack.push_back(threadNs() - t0);
  }
  if (median(stack) > 0) state.counters["pairs_over_stack"] = median(ours) / median(stack);
  room.reset();
  UninstallScriptHost();
}
BENCHMARK(BM_OpacityPairsBesideStackWork)->Unit(benchmark::kMillisecond);

void BM_ShowPaint8192(benchmark::State& state) {
  auto room = RoomOf50();
  for (int i = 0; i < 8192; ++i) {
    auto d = std::make_shared<DrawInfo>();
    d->type = int16_t(i % 3 == 0 ? DrawInfo::kClosed : 0);
    d->pensize = 1 + i % 4;
    d->rgbcolor = fw::Color::RGB(i % 256, 0, 0);
    d->pointsMac = {i % 500, i % 300, (i * 7) % 500, (i * 3) % 300, 20, 40};
    room->draw.push_back(d);
  }
  KeldarController& kc = KeldarController::Of(*room);
  for (auto _ : state) kc.executeScript("SHOWPAINT", false);
  room.reset();
  UninstallScriptHost();
}
BENCHMARK(BM_ShowPaint8192)->Unit(benchmark::kMillisecond);

}  // namespace
