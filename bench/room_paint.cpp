// Room painting's hot paths: marking rectangles with containment, making a chat bubble,
// and drawing a shout bubble's picture.
#include <benchmark/benchmark.h>

#include "app/EmoticonsInstall.h"
#include "core/Globals.h"
#include "core/Pref.h"
#include "platform/data/Random.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/SpecialFolder.h"
#include "room/TheRoom.h"
#include "room/EmoticonTextHooks.h"
#include "room/paint/Bubbles.h"
#include "ui/emoticons/Emoticons.h"

namespace {

std::shared_ptr<fw::Picture> Solid(int64_t w, int64_t h) {
  auto p = fw::Picture::New(w, h, 32);
  p->Graphics()->FillRect(0, 0, double(w), double(h));
  return p;
}

// 1000 marks as a burst of moves makes them: 50 avatars and their name tags, each marked
// again and again at its place, with the smaller marks of its props inside.
void ThousandMarks(benchmark::State& state) {
  TheRoom room;
  room.SetBackground(Solid(512, 384));
  std::vector<std::array<int64_t, 4>> marks;
  uint32_t seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  std::vector<std::array<int64_t, 2>> places;
  for (int i = 0; i < 50; ++i) places.push_back({ int64_t(next() % 460), int64_t(next() % 330) });
  for (int i = 0; i < 1000; ++i) {
    const auto& p = places[next() % places.size()];
    const int64_t inset = int64_t(next() % 3) * 5;
    marks.push_back({ p[0] + inset, p[1] + inset, 44 - 2 * inset, 44 - 2 * inset });
  }
  for (auto _ : state) {
    room.ClearPaintRects();
    for (auto& m : marks) room.paintrect(m[0], m[1], m[2], m[3], false);
    benchmark::DoNotOptimize(room.PAINTrects.size());
  }
  room.Destroy();
}
BENCHMARK(ThousandMarks)->Unit(benchmark::kMicrosecond);

// A bubble of 200 characters made again and again for one user of a room.
void CreateBubblesOf200Ws(benchmark::State& state) {
  TheRoom room;
  room.SetBackground(Solid(512, 384));
  auto u = std::make_shared<UserInfo>();
  u->x = 200;
  u->y = 200;
  const std::string line(200, 'w');
  for (auto _ : state) {
    room.BUBBLEcreate(false, line, u, 0, 0, 0, 0);
    state.PauseTiming();
    room.DetachBubbles();
    state.ResumeTiming();
  }
  room.Destroy();
}

void BubbleCreate200Chars(benchmark::State& state) {
  Pref::ResetToInitialValues();
  CreateBubblesOf200Ws(state);
}
BENCHMARK(BubbleCreate200Chars)->Unit(benchmark::kMicrosecond);

// The same with a line of words never seen before each time, as chat mostly is: nothing of
// its measuring or shaping can come from earlier bubbles.
void BubbleCreate200CharsNewText(benchmark::State& state) {
  Pref::ResetToInitialValues();
  TheRoom room;
  room.SetBackground(Solid(512, 384));
  auto u = std::make_shared<UserInfo>();
  u->x = 200;
  u->y = 200;
  uint64_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string line;
    while (line.size() < 200) line += "word" + std::to_string(n++) + " ";
    line.resize(200);
    state.ResumeTiming();
    room.BUBBLEcreate(false, line, u, 0, 0, 0, 0);
    state.PauseTiming();
    room.DetachBubbles();
    state.ResumeTiming();
  }
  room.Destroy();
}
BENCHMARK(BubbleCreate200CharsNewText)->Unit(benchmark::kMicrosecond);

// The 200 characters as the program measures and draws them: through the emoticon layout,
// which the program installs for bubbles.
void BubbleCreate200CharsWithEmoticonLayout(benchmark::State& state) {
  Pref::ResetToInitialValues();
  if (!Emoticons::emoticonReady) {
    Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
    Emoticons::InitEmoticons();
  }
  const EmoticonTextHooks saved = EmoticonTextHooks::Current();
  InstallEmoticons();
  CreateBubblesOf200Ws(state);
  EmoticonTextHooks::Current() = saved;
}
BENCHMARK(BubbleCreate200CharsWithEmoticonLayout)->Unit(benchmark::kMicrosecond);

void ShoutBubblePicture(benchmark::State& state) {
  Bubbles b;
  b.type = Bubbles::kShout;
  b.chatstr = "Everybody listen to this!";
  b.GDIwidth = 120;
  b.GDIheight = 30;
  b.bcolor = fw::Color::RGB(255, 255, 200);
  for (auto _ : state) {
    b.width = 171;
    b.height = 75;
    b.Create();
    benchmark::DoNotOptimize(b.image.get());
  }
}
BENCHMARK(ShoutBubblePicture)->Unit(benchmark::kMicrosecond);

}  // namespace
