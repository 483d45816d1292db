// One composed room frame with a busy room: users with a face and worn props, name tags,
// loose props, filled spots, strokes and bubbles; beside it plain cairo-backed drawing of
// the same people-and-props pictures at the same places.
#include <benchmark/benchmark.h>

#include "props/PropCache.h"

#include "core/Pref.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/paint/Bubbles.h"

namespace {

std::shared_ptr<fw::Picture> Solid(int64_t w, int64_t h, fw::Color c) {
  auto p = fw::Picture::New(w, h, 32);
  auto g = p->Graphics();
  g->SetForeColor(c);
  g->FillRect(0, 0, double(w), double(h));
  return p;
}

struct BusyRoom {
  TheRoom room;
  std::vector<std::shared_ptr<PropInfo>> loose;
  BusyRoom(int64_t w, int64_t h, int64_t users) {
    Pref::ResetToInitialValues();
    room.SetBackground(Solid(w, h, fw::Color::RGB(90, 120, 150)));
    uint32_t seed = 42;
    auto next = [&](uint32_t m) { return int64_t(((seed = seed * 1103515245u + 12345u) >> 8) % m); };
    for (int64_t i = 0; i < users; ++i) {
      auto u = std::make_shared<UserInfo>();
      u->userid = i + 1;
      u->name = "user" + std::to_string(i);
      u->x = next(uint32_t(w));
      u->y = next(uint32_t(h));
      u->parentroom = &room;
      u->Smiley = std::make_shared<PropInfo>(1, 0u, -22, -22, 0, Solid(44, 44, fw::Color::RGB(250, 200, 0)));
      for (int k = 0; k < 9; ++k)
        u->props.push_back(std::make_shared<PropInfo>(10 + k, 0u, int16_t(-22 + k), int16_t(-22), 0,
                                                      Solid(44, 44, fw::Color::RGB(0, 0, 200))));
      u->tag = Solid(60, 14, fw::Color::RGB(255, 255, 255));
      room.user.push_back(u);
      room.userLayered.push_back(u);
    }
    for (int i = 0; i < 50; ++i) {
      loose.push_back(std::make_shared<PropInfo>(100 + i, 0u, 0, 0, 0, Solid(44, 44, fw::Color::RGB(0, 150, 0))));
      room.loosepropsid.push_back(100 + i);
      room.loosepropsx.push_back(next(uint32_t(w)));
      room.loosepropsy.push_back(next(uint32_t(h)));
    }
    PropM::ResetPropCache();
    for (const auto& p : loose) PropM::prop.insert(PropM::prop.begin(), p);
    for (int i = 0; i < 20; ++i) {
      auto d = std::make_shared<DoorInfo>();
      d->parentroom = &room;
      d->x = next(uint32_t(w));
      d->y = next(uint32_t(h));
      d->Points = { 0, -20, -20, 20, -20, 20, 20, -20, 20 };
      d->mMacBackgroundARGB = 0x80FF0000;
      d->drawlayer = uint8_t(i % 4);
      room.door.push_back(d);
    }
    for (int i = 0; i < 200; ++i) {
      auto s = std::make_shared<DrawInfo>();
      s->pensize = 2;
      s->pointsMac = { next(uint32_t(w)), next(uint32_t(h)), next(uint32_t(w)), next(uint32_t(h)) };
      room.draw.push_back(s);
    }
    for (int i = 0; i < 20; ++i)
      room.BUBBLEcreate(false, "hello there " + std::to_string(i), nullptr, next(uint32_t(w)), next(uint32_t(h)),
                        Bubbles::kPlaced, 2);
  }
  ~BusyRoom() {
    RoomModelHooks::Current() = RoomModelHooks();
    room.Destroy();
  }
};

void Frame(benchmark::State& state) {
  BusyRoom busy(state.range(0), state.range(1), state.range(2));
  for (auto _ : state) busy.room.PAINTROOM();
}
BENCHMARK(Frame)->Args({ 512, 384, 50 })->Args({ 1920, 1080, 100 })->Unit(benchmark::kMillisecond);

// The same faces, worn props and loose props drawn straight onto a picture.
void PlainPeopleAndProps(benchmark::State& state) {
  BusyRoom busy(state.range(0), state.range(1), state.range(2));
  auto target = fw::Picture::New(state.range(0), state.range(1), 32);
  auto g = target->Graphics();
  for (auto _ : state) {
    for (size_t i = 1; i < busy.room.loosepropsid.size(); ++i)
      g->DrawPicture(*busy.loose[i - 1]->PROP, double(busy.room.loosepropsx[i]), double(busy.room.loosepropsy[i]));
    for (auto& u : busy.room.userLayered) {
      g->DrawPicture(*u->Smiley->PROP, double(u->x - 22), double(u->y - 22));
      for (auto& p : u->props) g->DrawPicture(*p->PROP, double(u->x + p->OffX), double(u->y + p->OffY));
    }
    benchmark::DoNotOptimize(target->Pixels());
  }
}
BENCHMARK(PlainPeopleAndProps)->Args({ 512, 384, 50 })->Args({ 1920, 1080, 100 })->Unit(benchmark::kMillisecond);

}  // namespace
