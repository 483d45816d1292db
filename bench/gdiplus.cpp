// The inert GDI+ binding on the drawing path: the members the drawing surface and the
// room's painting call per picture each run the call routine up to the support test,
// which asks the installed binder. Budget: a million such calls well under 20 ms on one
// core; filling a picture's colour matrix (25 writes) under 100 ns.
#include <benchmark/benchmark.h>

#include "graphics/GdiPlus.h"

namespace {

void BM_InertDrawingCalls(benchmark::State& state) {
  GdiPlusGraphics g(int64_t(0));
  GdiPlusPen pen(GdiPlusColor(0xFF000000u), 1.0f);
  GdiPlusSolidBrush brush(GdiPlusColor(0xFF000000u));
  GdiPlusGraphicsPath path;
  const GdiPlusColor red(255, 255, 0, 0);
  for (auto _ : state) {
    // Ten members, one call each: a million calls is 100,000 iterations.
    benchmark::DoNotOptimize(g.DrawEllipseI(&pen, 1, 2, 30, 40));
    benchmark::DoNotOptimize(g.FillEllipseI(&brush, 1, 2, 30, 40));
    benchmark::DoNotOptimize(g.DrawLiine(&pen, 0, 0, 10, 10));
    benchmark::DoNotOptimize(g.FillPath(&brush, &path));
    benchmark::DoNotOptimize(g.SetClip(&path, 1));
    benchmark::DoNotOptimize(g.SetSmoothingMode(4));
    benchmark::DoNotOptimize(g.GetSmoothingMode());
    benchmark::DoNotOptimize(g.ResetTransform());
    benchmark::DoNotOptimize(pen.SetColor(red));
    benchmark::DoNotOptimize(brush.SetColor(red));
  }
  // items_per_second is calls a second: a million calls take 1e6 / that seconds.
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_InertDrawingCalls);

void BM_FillPictureColorMatrix(benchmark::State& state) {
  GdiPlusColorMatrix m;
  float v = 0.5f;
  for (auto _ : state) {
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 5; ++i) m.m(i, j) = v;
    benchmark::ClobberMemory();
    v += 1.0f;
  }
}
BENCHMARK(BM_FillPictureColorMatrix);

}  // namespace
