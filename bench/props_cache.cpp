// The prop cache's hot paths: caching a server prop, a lookup miss, a player tick and a prune.
#include <benchmark/benchmark.h>

#include "graphics/MyPicture.h"
#include "platform/base/MemoryBlock.h"
#include "platform/data/Compression.h"
#include "platform/loop/Loop.h"
#include "props/PropBag.h"
#include "props/PropCache.h"
#include "props/PropM.h"
#include "props/PropRooms.h"
#include "props/PropWebPAnim.h"

namespace {
// Every user stands at the same spot and shares the one head flag, since UserHeadprop returns the
// same reference for any index. UserCount follows worn, while FaceProp indexes faces with the same
// number, so the two vectors must stay equally long.
struct BenchRoom : PropRoom {
  std::vector<int64_t> own, loose { 0 };
  std::vector<std::vector<std::shared_ptr<PropInfo>>> worn;
  std::vector<std::shared_ptr<PropInfo>> faces;
  std::vector<bool> heads;
  bool head = false;
  const std::vector<int64_t>& PropOwnIDs() const override { return own; }
  int64_t UserCount() const override { return int64_t(worn.size()); }
  std::vector<std::shared_ptr<PropInfo>>& WornProps(int64_t i) override { return worn[size_t(i)]; }
  const PropInfo* FaceProp(int64_t i) const override { return faces[size_t(i)].get(); }
  int64_t UserX(int64_t) const override { return 100; }
  int64_t UserY(int64_t) const override { return 100; }
  bool& UserHeadprop(int64_t) override { return head; }
  void UserInitAnimate(int64_t) override {}
  const std::vector<int64_t>& LoosePropIDs() const override { return loose; }
  int64_t LoosePropX(int64_t) const override { return 0; }
  int64_t LoosePropY(int64_t) const override { return 0; }
  void PropPaintRect(int64_t, int64_t, int64_t, int64_t) override {}
  void PropFlushSoon() override {}
};
struct OneRoom : PropRooms {
  // Not owned: the benchmark's own shared_ptr keeps the room alive, and SetPropRooms(nullptr) runs
  // before that pointer goes out of scope.
  BenchRoom* room;
  explicit OneRoom(BenchRoom* r) : room(r) {}
  std::vector<PropRoom*> Rooms() override { return { room }; }
  PropRoom* CurrentRoom() override { return room; }
};

// 100 users wearing three props each plus a face.
std::shared_ptr<BenchRoom> busyRoom(int64_t firstId) {
  // With firstId 1, user 0 wears props 1 to 3 and user 99 wears 298 to 300. Faces take -1 to -100,
  // so they never share an id with a worn prop.
  auto room = std::make_shared<BenchRoom>();
  for (int64_t u = 0; u < 100; ++u) {
    room->worn.push_back({});
    for (int64_t k = 0; k < 3; ++k) room->worn.back().push_back(std::make_shared<PropInfo>(firstId + u * 3 + k));
    room->faces.push_back(std::make_shared<PropInfo>(-1 - u));
  }
  return room;
}

// Builds the server's record big-endian: an 88-byte header, then the packed picture. The 16-bit
// field at 86 ends exactly where the data begins, and the length at 40 counts 12 bytes more than
// the data.
fw::MemoryBlock sAst(int64_t id, const std::string& data) {
  fw::MemoryBlock m(88 + int64_t(data.size()));
  m.SetLittleEndian(false);
  m.SetInt32Value(16, int32_t(id));
  m.SetUInt32Value(20, 1);
  m.SetInt32Value(40, int32_t(data.size() + 12));
  m.SetInt16Value(86, 0x0040);
  m.SetStringValue(88, data);
  return m;
}

void CacheServerProp(benchmark::State& state) {
  auto pic = MyPicture::New(44, 44);
  uint32_t* w = pic->mNativePic->PixelsForWriting();
  // The product wraps at 32 bits and the shift leaves 24, so alpha stays FF. Pixel 1, for example,
  // becomes 0xFF9E3779.
  for (int i = 0; i < 1936; ++i) w[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  auto m = sAst(5, fw::Compression::Compress(PropM::propencode20BIT(*pic)));
  auto bag = std::make_shared<MemoryPropBag>();
  bag->full = true;  // the stand-in takes no part
  PropM::SetPropBag(bag);
  for (auto _ : state) {
    // Emptied inside the timed loop, so no pass meets the entry for prop 5 left by the one before;
    // the cost of the clearing is part of the result.
    PropM::prop.clear();
    benchmark::DoNotOptimize(PropM::CacheProp(true, -1, &m, false));
  }
  state.SetItemsProcessed(state.iterations());
  // The prop list and the bag are globals shared by the benchmarks in this process. PropFindMiss,
  // for one, appends without clearing first.
  PropM::ResetPropCache();
  PropM::SetPropBag(nullptr);
}
BENCHMARK(CacheServerProp);

void PropFindMiss(benchmark::State& state) {
  // Ids run from 0 to 499, so 9999 matches none of them.
  for (int64_t id = 0; id < 500; ++id) PropM::prop.push_back(std::make_shared<PropInfo>(id));
  for (auto _ : state) benchmark::DoNotOptimize(PropM::PROPfind(9999, 0));
  PropM::ResetPropCache();
}
BENCHMARK(PropFindMiss);

void PlayerTick(benchmark::State& state) {
  auto room = busyRoom(1);
  PropM::SetPropRooms(std::make_shared<OneRoom>(room.get()));
  // Cached ids 1 to 100 fall within the worn range 1 to 300: users 0 to 32 wear three cached props
  // each, and user 33 wears prop 100 beside two uncached ones.
  for (int64_t id = 1; id <= 100; ++id) {
    auto p = std::make_shared<PropInfo>(id, 1, 0, 0, 0, fw::Picture::New(44, 44));
    for (int f = 0; f < 8; ++f) p->webpFrames.push_back(MyPicture::New(44, 44));
    // One delay for each of the eight frames.
    p->webpDelays.assign(8, 20);
    PropM::prop.push_back(p);
  }
  PropWebPAnim player;
  double now = 1e9;
  // The clock reads now by reference, so each pass moves time by a fixed 15000 before firing,
  // however fast the machine runs. The tick is called directly, with no event loop in the
  // measurement.
  player.Clock = [&] { return now; };
  fw::Timer timer;
  for (auto _ : state) {
    now += 15000;
    player.TimerFired(timer);
  }
  PropM::ResetPropCache();
  PropM::SetPropRooms(nullptr);
}
BENCHMARK(PlayerTick)->Unit(benchmark::kMicrosecond);

void Prune(benchmark::State& state) {
  auto room = busyRoom(1);
  PropM::SetPropRooms(std::make_shared<OneRoom>(room.get()));
  // Keeps a second reference to each entry, so a prune drops list entries without destroying the
  // props. Ids 1 to 300 are worn in the room; 301 to 2000 are not.
  std::vector<std::shared_ptr<PropInfo>> full;
  for (int64_t id = 1; id <= 2000; ++id) full.push_back(std::make_shared<PropInfo>(id));
  for (auto _ : state) {
    state.PauseTiming();
    // The prune changes the list, so all 2000 entries are put back with the timer paused.
    PropM::prop = full;
    state.ResumeTiming();
    PropM::CacheRemoveProp(false, true);
  }
  PropM::ResetPropCache();
  PropM::SetPropRooms(nullptr);
}
BENCHMARK(Prune)->Unit(benchmark::kMicrosecond);
}  // namespace
