// Spot authoring's per-paint and per-edit costs: the pin order test before every paint
// (200 spots, no allocation), regrouping 200 spots, and a 48-corner generated outline.
#include <benchmark/benchmark.h>

#include "room/TheRoom.h"
#include "room/authoring/DoorShapes.h"

namespace {

struct PinnedRoom {
  TheRoom room;
  explicit PinnedRoom(int every) {
    for (int i = 0; i < 200; ++i) {
      auto d = std::make_shared<DoorInfo>();
      d->id = i + 1;
      d->parentroom = &room;
      // A few pinned spots among them: bottom ones first, top ones last, so the list is in
      // order and the test walks all of it.
      if (every > 0 && i % every == 0) d->pinLayer = int8_t(i < 100 ? -1 : 1);
      room.door.push_back(d);
    }
  }
  ~PinnedRoom() { room.Destroy(); }
};

void DoorPinsOutOfOrder200(benchmark::State& state) {
  PinnedRoom r(0);
  // In pin order: bottom group, middle, top.
  r.room.door.front()->pinLayer = -1;
  r.room.door.back()->pinLayer = 1;
  for (auto _ : state) benchmark::DoNotOptimize(r.room.DoorPinsOutOfOrder());
}
BENCHMARK(DoorPinsOutOfOrder200)->Unit(benchmark::kNanosecond);

void ApplyDoorPins200(benchmark::State& state) {
  PinnedRoom r(10);
  for (auto _ : state) {
    r.room.ApplyDoorPins();
    benchmark::DoNotOptimize(r.room.door.data());
  }
}
BENCHMARK(ApplyDoorPins200)->Unit(benchmark::kMicrosecond);

void DoorShapesCircle48(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DoorShapes::Make("circle", 48, 300, 200, 30, 45));
}
BENCHMARK(DoorShapesCircle48)->Unit(benchmark::kNanosecond);

}  // namespace
