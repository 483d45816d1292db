// The picture model's per-draw and per-edit costs on prop-sized pictures.
#include <benchmark/benchmark.h>

#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "graphics/MyPictureFunctions.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"

namespace {
std::shared_ptr<MyPicture> prop(int64_t side = 220) {
  auto p = MyPicture::New(side, side);
  uint32_t* w = p->mNativePic->PixelsForWriting();
  // The multiplier scatters colours over the picture, and the cast keeps the low 32 bits. Two
  // pixels in three get alpha 0xFF. The third only has bit 0x40000000 forced on, so its alpha
  // varies but is never below 64: i = 0 gives 0x40000000. Opaque and translucent pixels thus both
  // occur. The single index runs over side * side words, so rows must lie end to end.
  for (int64_t i = 0; i < side * side; ++i) w[i] = uint32_t(i * 2654435761u) | (i % 3 ? 0xFF000000u : 0x40000000u);
  return p;
}
}  // namespace

static void BM_MakeCopyHalf(benchmark::State& state) {
  auto p = prop();
  for (auto _ : state) benchmark::DoNotOptimize(p->MakeCopy(0.5f));
}
BENCHMARK(BM_MakeCopyHalf)->Unit(benchmark::kMicrosecond);

static void BM_MakeBrightPic(benchmark::State& state) {
  auto p = prop();
  for (auto _ : state) benchmark::DoNotOptimize(p->MakeBrightPic(0.25f));
}
BENCHMARK(BM_MakeBrightPic)->Unit(benchmark::kMicrosecond);

// Drawing at opacity 0.5 through the picture model, against the framework's own
// faded draw (cairo's paint with alpha) of the same pixels.
static void BM_DrawPictureHalf(benchmark::State& state) {
  auto p = prop();
  // Set once before the loop, so the timed part is the draw alone.
  p->SetOpacity(0.5f);
  auto target = MyPicture::New(512, 384);
  auto g = target->Graphics();
  for (auto _ : state) g->DrawPicture(true, p, 100, 80, 0, 0, 0, 0, 0, 0);
}
BENCHMARK(BM_DrawPictureHalf)->Unit(benchmark::kMicrosecond);

static void BM_CairoPaintWithAlpha(benchmark::State& state) {
  auto p = prop();
  auto target = fw::Picture::New(512, 384);
  auto g = target->Graphics();
  // The counterpart of opacity 0.5 in BM_DrawPictureHalf; target size and position match it too,
  // or the two times could not be compared.
  g->SetTransparency(50);
  for (auto _ : state) g->DrawPicture(*p->mNativePic, 100, 80);
}
BENCHMARK(BM_CairoPaintWithAlpha)->Unit(benchmark::kMicrosecond);

static void BM_Resize(benchmark::State& state) {
  auto p = prop();
  // From 220 to 44 a side is one fifth, so 25 source pixels stand behind each result pixel.
  for (auto _ : state) benchmark::DoNotOptimize(p->Resize(44, 44));
}
BENCHMARK(BM_Resize)->Unit(benchmark::kMicrosecond);

static void BM_Bake(benchmark::State& state) {
  auto p = prop();
  for (auto _ : state) benchmark::DoNotOptimize(MyPictureFunctions::BakeColorAdjustMac(p, 0.1f, 1.2f, 0.8f, 30));
}
BENCHMARK(BM_Bake)->Unit(benchmark::kMicrosecond);

static void BM_FloodFillUniform(benchmark::State& state) {
  auto p = MyPicture::New(1000, 1000);
  uint32_t fills[2] = {0xFFFF0000u, 0xFF0000FFu};
  int k = 0;
  for (auto _ : state) {
    // The index goes 0, 1, 0, 1, so each round's colour differs from the one the last round left,
    // and all 1,000,000 pixels need changing again.
    MyColor c(fills[k++ & 1]);
    p->FloodFill(500, 500, &c, 0);
  }
}
BENCHMARK(BM_FloodFillUniform)->Unit(benchmark::kMillisecond);
