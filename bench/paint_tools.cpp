// The paint tools' hot paths: a whole palette paint at 330 x 450 with the stamp tool's
// options (target: under 1.5 ms); the ghost of a 60-heart trail at zoom 2 (target: under
// 2 ms), beside the same 60 polygons drawn as plain path outlines (the ratio is reported);
// a drag placing 60 stamps plus the chain's polygon (target: under 100 us). Runs under an
// X display (xvfb-run) for the window.
#include <benchmark/benchmark.h>

#include "core/Pref.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/loop/Loop.h"
#include "windows/paint/PaintPalette.h"
#include "windows/paint/paint.h"

namespace {

paintpal::StampTrail Hearts(const paintpal::Settings& s) {
  paintpal::StampTrail t;
  t.budget = 100000;
  t.xs = {20};
  t.ys = {200};
  t.angles = {0};
  t.DragTo(s, 20 + 56 * 60, 200);
  return t;
}

paintpal::Settings HeartSettings() {
  paintpal::Settings s;
  s.shape = 1;
  return s;
}

// The same hearts as plain outlines: the polygons made once, then drawn.
std::vector<fw::GraphicsPath> PlainPaths(const paintpal::Settings& s, const paintpal::StampTrail& t, double zoom) {
  std::vector<fw::GraphicsPath> out;
  for (size_t i = 0; i < t.xs.size(); ++i) {
    const auto pts = paintpal::StampPolygon(s.shape, t.xs[i] * zoom, t.ys[i] * zoom, s.stampSize * zoom, t.angles[i]);
    fw::GraphicsPath path;
    for (size_t k = 0; k + 1 < pts.size(); k += 2) {
      if (k == 0) path.MoveTo(double(pts[k]), double(pts[k + 1]));
      else path.LineTo(double(pts[k]), double(pts[k + 1]));
    }
    path.Close();
    out.push_back(path);
  }
  return out;
}

}  // namespace

static void BM_PalettePaintWithStamps(benchmark::State& state) {
  fw::Application::StartForTests();
  auto w = paint::Instance();
  fw::DoEvents(10);
  const auto r = paintpal::ElemRect(paintpal::kStamp, 330, 0);
  w->pnl_MouseDown(r->left + 4, r->top + 4);
  w->pnl_MouseUp();
  auto canvas = fw::Picture::New(330, 450, 32);
  auto g = canvas->Graphics();
  for (auto _ : state) {
    w->pnl_Paint(*g);
    benchmark::DoNotOptimize(canvas->NativeSurface());
  }
  w->Close();
  fw::DoEvents(1);
}
BENCHMARK(BM_PalettePaintWithStamps)->Unit(benchmark::kMicrosecond);

static void BM_SixtyHeartGhostAtZoom2(benchmark::State& state) {
  const auto s = HeartSettings();
  const auto trail = Hearts(s);
  auto canvas = fw::Picture::New(1280, 800, 32);
  auto g = canvas->Graphics();
  g->SetPenSize(2);
  g->SetTransparency(25);
  for (auto _ : state) {
    paintpal::DrawTrailOutlines(*g, s, trail, 2.0);
    benchmark::DoNotOptimize(canvas->NativeSurface());
  }
  state.counters["stamps"] = double(trail.xs.size());
}
BENCHMARK(BM_SixtyHeartGhostAtZoom2)->Unit(benchmark::kMicrosecond);

// Our ghost over plain outlines of the same polygons, timed over the same number of draws.
static void BM_GhostRatioToPlainOutlines(benchmark::State& state) {
  const auto s = HeartSettings();
  const auto trail = Hearts(s);
  const auto paths = PlainPaths(s, trail, 2.0);
  auto canvas = fw::Picture::New(1280, 800, 32);
  auto g = canvas->Graphics();
  g->SetPenSize(2);
  g->SetTransparency(25);
  double ours = 0, plain = 0;
  for (auto _ : state) {
    const double t0 = fw::Microseconds();
    for (int n = 0; n < 10; ++n) paintpal::DrawTrailOutlines(*g, s, trail, 2.0);
    benchmark::DoNotOptimize(canvas->NativeSurface());
    const double t1 = fw::Microseconds();
    for (int n = 0; n < 10; ++n)
      for (const auto& p : paths) g->DrawPath(p);
    benchmark::DoNotOptimize(canvas->NativeSurface());
    const double t2 = fw::Microseconds();
    ours += t1 - t0;
    plain += t2 - t1;
  }
  state.counters["ours_per_plain"] = plain > 0 ? ours / plain : 0;
}
BENCHMARK(BM_GhostRatioToPlainOutlines)->Unit(benchmark::kMillisecond);

static void BM_SixtyStampDragAndChain(benchmark::State& state) {
  const auto s = HeartSettings();
  for (auto _ : state) {
    const auto trail = Hearts(s);
    benchmark::DoNotOptimize(trail.ChainPoints(s));
  }
}
BENCHMARK(BM_SixtyStampDragAndChain)->Unit(benchmark::kMicrosecond);
