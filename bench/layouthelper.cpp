// The layout helper's pin outline: 64 pins around a circle made into an outline, with the
// crossing test over every pair of edges (target: under 50 us).
#include <benchmark/benchmark.h>

#include <cmath>

#include "windows/layouthelper/LayoutPins.h"

static void BM_PinsOutline64(benchmark::State& state) {
  std::vector<int64_t> xs, ys;
  for (int i = 0; i < 64; ++i) {
    const double a = 6.283185307179586 * i / 64;
    xs.push_back(int64_t(1000 + 900 * std::cos(a)));
    ys.push_back(int64_t(1000 + 900 * std::sin(a)));
  }
  for (auto _ : state) benchmark::DoNotOptimize(LayoutPins::PinsOutline(xs, ys));
}
BENCHMARK(BM_PinsOutline64)->Unit(benchmark::kMicrosecond);
