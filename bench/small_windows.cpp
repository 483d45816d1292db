// The small windows' hot paths: the emoji picker's grid of 68 built-in and 20 seasonal
// cells painted into its canvas from the picker's 32 x 32 cache (target: under 2 ms), beside
// plain cairo drawing the same pictures at the same places (the ratio is reported); a sounds folder of 5,000 files
// listed (target: under 20 ms); 10,000 progress steps on the shown progress window
// (target: under 300 ms). Runs under an X display (xvfb-run) for the window.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "windows/small/EmojiPicker.h"
#include "windows/small/progresswindow.h"
#include "windows/small/sounds.h"

namespace {

const EmojiPicker::Grid kGrid {88, 68, 20};

std::vector<std::shared_ptr<fw::Picture>> Pictures() {
  std::vector<std::shared_ptr<fw::Picture>> out;
  for (int i = 0; i < kGrid.count; ++i) {
    auto p = fw::Picture::New(72, 72, 32);
    uint32_t* px = p->PixelsForOverwrite();
    for (int k = 0; k < 72 * 72; ++k) px[k] = 0xFF000000u | uint32_t(i * 2654435761u + k * 40503u);
    // As the picker's cache holds them.
    out.push_back(EmojiPicker::CellPicture(p));
  }
  return out;
}

// The background and the cell pictures at their cells, with cairo alone.
void PaintPlain(cairo_surface_t* target, const std::vector<cairo_surface_t*>& plain) {
  cairo_t* cr = cairo_create(target);
  cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
  cairo_paint(cr);
  for (int64_t i = 0; i < kGrid.count; ++i) {
    int64_t x = 0, y = 0;
    kGrid.CellRectForIndex(i, x, y);
    cairo_set_source_surface(cr, plain[size_t(i)], double(x + 2), double(y + 2));
    cairo_paint(cr);
  }
  cairo_destroy(cr);
}

}  // namespace

static void BM_EmojiGridPaint(benchmark::State& state) {
  const auto pictures = Pictures();
  auto canvas = fw::Picture::New(kGrid.Width(), kGrid.Height(), 32);
  auto g = canvas->Graphics();
  for (auto _ : state) {
    EmojiPicker::PaintGrid(*g, kGrid, pictures, 5, double(kGrid.Width()), double(kGrid.Height()), "Winter");
    benchmark::DoNotOptimize(canvas->NativeSurface());
  }
}
BENCHMARK(BM_EmojiGridPaint)->Unit(benchmark::kMicrosecond);

// The same cell pictures at the same cells, with cairo alone.
static void BM_EmojiGridPlainCairo(benchmark::State& state) {
  const auto pictures = Pictures();
  std::vector<cairo_surface_t*> plain;
  for (auto& p : pictures) plain.push_back(static_cast<cairo_surface_t*>(p->NativeSurface()));
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kGrid.Width()), int(kGrid.Height()));
  for (auto _ : state) {
    PaintPlain(target, plain);
    cairo_surface_flush(target);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
  }
  cairo_surface_destroy(target);
}
BENCHMARK(BM_EmojiGridPlainCairo)->Unit(benchmark::kMicrosecond);

// The ratio of the two, each timed over the same number of paints in one run.
static void BM_EmojiGridRatioToCairo(benchmark::State& state) {
  const auto pictures = Pictures();
  auto canvas = fw::Picture::New(kGrid.Width(), kGrid.Height(), 32);
  auto g = canvas->Graphics();
  std::vector<cairo_surface_t*> plain;
  for (auto& p : pictures) plain.push_back(static_cast<cairo_surface_t*>(p->NativeSurface()));
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kGrid.Width()), int(kGrid.Height()));
  double ours = 0, cairoOnly = 0;
  for (auto _ : state) {
    double t0 = fw::Microseconds();
    for (int n = 0; n < 20; ++n) EmojiPicker::PaintGrid(*g, kGrid, pictures, 5, double(kGrid.Width()), double(kGrid.Height()), "Winter");
    benchmark::DoNotOptimize(canvas->NativeSurface());
    double t1 = fw::Microseconds();
    for (int n = 0; n < 20; ++n) {
      PaintPlain(target, plain);
    }
    double t2 = fw::Microseconds();
    ours += t1 - t0;
    cairoOnly += t2 - t1;
  }
  cairo_surface_destroy(target);
  state.counters["ours_per_cairo"] = cairoOnly > 0 ? ours / cairoOnly : 0;
}
BENCHMARK(BM_EmojiGridRatioToCairo)->Unit(benchmark::kMillisecond);

static void BM_SoundsFolderOf5000(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("kc-bench-sounds-" + std::to_string(::getpid()));
  fs::create_directories(dir / "Media" / "Sounds");
  for (int i = 0; i < 5000; ++i) std::ofstream(dir / "Media" / "Sounds" / ("sound" + std::to_string(i) + ".wav")) << "x";
  const auto folders = sounds::SoundFolders(fw::FolderItem(dir.string()), "");
  for (auto _ : state) benchmark::DoNotOptimize(sounds::ListSoundFiles(folders));
  fs::remove_all(dir);
}
BENCHMARK(BM_SoundsFolderOf5000)->Unit(benchmark::kMillisecond);

static void BM_TenThousandProgressSteps(benchmark::State& state) {
  fw::Application::StartForTests();
  auto w = progresswindow::Instance();
  fw::DoEvents(10);
  for (auto _ : state) {
    w->SetProgress(0);
    w->SetMaximum(10000);
    for (int64_t v = 1; v <= 10000; ++v) w->SetProgress(v);
  }
  w->Close();
  fw::DoEvents(1);
}
BENCHMARK(BM_TenThousandProgressSteps)->Unit(benchmark::kMillisecond);
