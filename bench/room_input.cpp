// The room's pointer handling: one move over a busy room (50 users, 20 spots, 50 loose
// props: the roll-over tests and the cursor choice, nothing painted), and a 200-point pen
// drag with its release into the 'draw' message; the spot tip of 16 KiB laid out and drawn
// as each paint of the room does (a frame's part: 2 ms or less).
#include <benchmark/benchmark.h>

#include "core/Pref.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "props/PropCache.h"
#include "props/PropInfo.h"
#include "room/TheRoom.h"
#include "room/input/RoomInputHooks.h"
#include "room/model/RoomViewState.h"

namespace {

struct DrawingHooks : RoomInputHooks {
  void DrawNthLine(TheRoom& room, bool filled, bool behind, fw::Color colour, int64_t size,
                   const std::vector<int64_t>& points) override {
    room.sendDraw(filled, behind, colour, size, points, 255, 255, colour);
  }
};

std::shared_ptr<TheRoom> busyRoom() {
  auto room = std::make_shared<TheRoom>();
  room->error = false;
  for (int i = 0; i < 50; ++i) {
    auto u = std::make_shared<UserInfo>();
    u->userid = 100 + i;
    u->parentroom = room.get();
    u->x = 20 + (i % 10) * 50;
    u->y = 40 + (i / 10) * 60;
    room->user.push_back(u);
  }
  for (int i = 0; i < 20; ++i) {
    auto d = std::make_shared<DoorInfo>();
    d->id = i + 1;
    d->x = 30 + (i % 5) * 100;
    d->y = 30 + (i / 5) * 90;
    d->Points = {0, -20, -20, 20, -20, 20, 20, -20, 20};
    d->parentroom = room.get();
    d->doorPrep();
    room->door.push_back(d);
  }
  auto p = std::make_shared<PropInfo>();
  p->ID = 900;
  p->PROP = fw::Picture::New(44, 44, 32);
  PropM::prop.insert(PropM::prop.begin(), p);
  for (int i = 0; i < 50; ++i) {
    room->loosepropsid.push_back(900);
    room->loosepropscrc.push_back(0);
    room->loosepropsx.push_back((i * 37) % 480);
    room->loosepropsy.push_back((i * 53) % 340);
  }
  return room;
}

void BM_PointerMoveOverABusyRoom(benchmark::State& state) {
  auto hooks = std::make_shared<DrawingHooks>();
  RoomInputHooks::Install(hooks);
  auto room = busyRoom();
  int64_t step = 0;
  for (auto _ : state) {
    ++step;
    room->BGmousemove(step % 500, (step * 7) % 380);
  }
  room->Destroy();
  PropM::ResetPropCache();
  RoomInputHooks::Install(nullptr);
}
BENCHMARK(BM_PointerMoveOverABusyRoom)->Unit(benchmark::kMicrosecond);

void BM_PenStrokeOf200Points(benchmark::State& state) {
  auto hooks = std::make_shared<DrawingHooks>();
  RoomViewState::Shared().drawing = true;
  RoomInputHooks::Install(hooks);
  auto room = std::make_shared<TheRoom>();
  room->error = false;
  room->serverflags = 4;
  // Every point is taken: the clock moves past the pen's 50 us gate between events.
  double now = 0;
  RoomModelHooks::Current().Microseconds = [&now] { return now += 100; };
  for (auto _ : state) {
    room->bgmousedown(10, 10);
    for (int i = 1; i <= 200; ++i) {
      Globals::lastDragLocalTime = 0;
      room->bgmousedrag(10 + i, 10 + (i % 7));
    }
    room->bgmouseup(220, 20);
  }
  RoomModelHooks::Current().Microseconds = nullptr;
  room->Destroy();
  RoomInputHooks::Install(nullptr);
  RoomViewState::Shared().drawing = false;
}
BENCHMARK(BM_PenStrokeOf200Points)->Unit(benchmark::kMicrosecond);

// The spot tip of the longest text a script may show, laid out and drawn as every paint of
// the room does: one unbroken word, and short words wrapped at the canvas's width.
void BM_CanvasTipOfTheLongestShownText(benchmark::State& state) {
  auto room = std::make_shared<TheRoom>();
  room->error = false;
  std::string text;
  while (text.size() < (16 << 10)) text += state.range(0) ? "a " : "x";
  text.resize(16 << 10);
  room->ShowCanvasTip(text);
  auto canvas = fw::Picture::New(800, 600, 32);
  auto g = canvas->Graphics();
  for (auto _ : state) room->PaintCanvasTip(*g, 800, 600);
  room->Destroy();
}
BENCHMARK(BM_CanvasTipOfTheLongestShownText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
