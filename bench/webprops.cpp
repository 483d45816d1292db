// The web prop service: reading a lookup reply, and a batch of missing ids to request bytes.
#include <benchmark/benchmark.h>

#include "props/GETprops.h"
#include "props/WebPropService.h"
#include "room/TheRoom.h"

namespace {
// Entries get ids 1 to props, and the comma goes before each entry but the first, so reply(0) is
// still valid JSON with an empty array.
std::string reply(int props) {
  std::string r = "{\"img_url\":\"http://127.0.0.1:9/img/\",\"props\":[";
  for (int i = 1; i <= props; ++i) {
    r += std::string(i > 1 ? "," : "") + "{\"id\":" + std::to_string(i) +
         ",\"success\":true,\"crc\":5,\"format\":\"png\",\"size\":{\"w\":44,\"h\":44},\"flags\":\"0004\","
         "\"offsets\":{\"x\":1,\"y\":2},\"speed\":100,\"name\":\"prop\"}";
  }
  return r + "]}";
}
}  // namespace

static void BM_LookupReplyOf100PropsReadAndQueued(benchmark::State& state) {
  TheRoom room;
  const std::string text = reply(100);
  for (auto _ : state) {
    auto soc = std::make_shared<propSocGet>(room.mWebLink);
    soc->processPOSTGETresponce(text);
    // Emptied outside the timing, so each pass reads the same 100 ids into an empty props
    // collection instead of meeting those of the pass before.
    state.PauseTiming();
    room.GP->Shutdown();
    room.GP->props.clear();
    state.ResumeTiming();
  }
  room.Destroy();
}
BENCHMARK(BM_LookupReplyOf100PropsReadAndQueued)->Unit(benchmark::kMillisecond);

static void BM_200MissingIdsToTheRequestBody(benchmark::State& state) {
  TheRoom room;
  room.serverhttp = "http://127.0.0.1:9/";
  std::vector<int64_t> ids;
  // The ids run from 100001 to 100200.
  for (int i = 1; i <= 200; ++i) ids.push_back(100000 + i);
  for (auto _ : state) {
    room.RequestProp(&ids);
    // Called directly, so building the request is timed without waiting for an event to fire.
    room.PWSrt->Event_Action();
    state.PauseTiming();
    // The same 200 ids are asked for in every pass, so what the last pass recorded about them is
    // cleared first, untimed.
    room.Rpropids.clear();
    room.alreadyDL.clear();
    room.quepids.clear();
    state.ResumeTiming();
  }
  room.Destroy();
}
BENCHMARK(BM_200MissingIdsToTheRequestBody)->Unit(benchmark::kMillisecond);
