// One second of a busy room in the model alone: 100 occupants each changing props and
// position ten times a second, with the glide ticks that those moves start. Painting is
// left out (the repaint hook is empty); "core_percent" is the share of one core that a
// second of this traffic takes.
#include "props/PropCache.h"
#include "props/PropRooms.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "room/model/TheRoomModel.h"

namespace {

std::string record(int64_t id, int64_t x, int64_t y) {
  fw::MemoryBlock m(12 + 124);
  m.SetLittleEndian(false);
  m.SetInt32Value(8, int32_t(id));
  m.SetInt16Value(12 + 4, int16_t(y));
  m.SetInt16Value(12 + 6, int16_t(x));
  m.SetUInt8Value(12 + 92, 4);
  m.SetStringValue(12 + 93, "user");
  return m.ToString();
}

void BusyRoomSecond(benchmark::State& state) {
  double clock = 1e9;
  auto& hooks = RoomModelHooks::Current();
  hooks = RoomModelHooks();
  hooks.Microseconds = [&] { return clock; };
  std::map<int64_t, std::shared_ptr<PropInfo>> cache;
  for (int64_t id = 1; id <= 6; ++id)
    cache[id] = std::make_shared<PropInfo>(id, 0, -20, -20, id == 3 ? PropInfo::kHead : 0, fw::Picture::New(40, 40));
  PropM::prop.clear();
  for (auto& [id, p] : cache) PropM::prop.push_back(p);
  TheRoomModel room;
  // The cache sees this room, so prunes keep what it wears.
  struct OneRoom : PropRooms {
    PropRoom* room;
    explicit OneRoom(PropRoom* r) : room(r) {}
    std::vector<PropRoom*> Rooms() override { return { room }; }
    PropRoom* CurrentRoom() override { return room; }
  };
  PropM::SetPropRooms(std::make_shared<OneRoom>(&room));
  room.CurrentBGWidth = 1024;
  room.CurrentBGHeight = 768;
  for (int64_t id = 1; id <= 100; ++id)
    room.ReceiveNewUser(fw::MemoryBlock::FromString(record(id, 100 + id * 5, 100 + id * 3)));
  const std::vector<int64_t> outfits[2] = { { 1, 2, 3 }, { 4, 5, 6 } };
  double busy = 0;
  int64_t seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int tick = 0; tick < 30; ++tick) {  // 33 ms steps of one second
      clock += 33333;
      if (tick % 3 == 0) {
        for (auto& u : room.user) {
          room.dressprops(u, true, &outfits[(tick / 3 + u->userid) % 2], false, true);
          room.ReceiveNetMove(u, u->x + ((tick / 3) % 2 ? -3 : 3), u->y);
        }
      }
      room.GlideTick();
    }
    busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++seconds;
  }
  state.counters["core_percent"] = 100.0 * busy / double(seconds);
  for (auto& u : room.user) u->SetRunMode(fw::Timer::Mode::Off);
  hooks = RoomModelHooks();
  PropM::SetPropRooms(nullptr);
  PropM::ResetPropCache();
}
BENCHMARK(BusyRoomSecond)->Unit(benchmark::kMillisecond);

}  // namespace
