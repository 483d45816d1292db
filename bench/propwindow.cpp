// The classic bag window's hot paths: opening on 10,000 props to the first grid paint, a
// 200-cell grid painted from the window's memory cache and from the disk thumbnail cache
// (beside plain cairo drawing the same 200 pictures), and a drop of 100 props into a
// category of 10,000 with the category's rewrite. Run under an X display.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <filesystem>
#include <random>

#include "bench/BenchBag.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/DragDrop.h"
#include "platform/loop/Loop.h"
#include "props/BagThumbCache.h"
#include "props/PropBagStore.h"
#include "props/PropCatagory.h"
#include "room/model/PropDragRecord.h"
#include "tests/support/BagFiles.h"
#include "windows/propwindow/PropWindow.h"

namespace {
namespace fs = std::filesystem;
namespace bf = kc_test::bagfiles;

// A fresh data folder holding a bag whose main category lists n props of one colour each.
void openBag(const char* name, int64_t n) {
  std::mt19937 random(11);
  std::vector<bf::Prop> props;
  for (int64_t i = 0; i < n; ++i)
    props.push_back({"prop " + std::to_string(i), int32_t(1000 + i), uint32_t(random()), uint8_t(i * 3), uint8_t(i * 5),
                     uint8_t(i * 7)});
  kc_bench::OpenBenchBag(name, props);
  PropM::CurrentCatagoryIndex = 1;
  Pref::catListboxHeight = 86;
  Pref::PropwinXY = Pref::Place(4, 0);
  Pref::bigPropsEnabled = false;
}

// A shown window whose grid holds 10 columns and 20 rows of cells.
std::shared_ptr<PropWindow> windowOf200Cells() {
  auto w = std::make_shared<PropWindow>();
  w->Show();
  fw::RunLoopUntil([&] { return w->OnScreen(); }, 10000);
  w->Resize(563, 978);
  fw::RunLoopUntil([&] { return w->Width() == 563 && w->Height() == 978; }, 10000);
  w->SetControls(true);
  return w;
}

void BM_OpenOnTenThousandPropsToTheFirstPaint(benchmark::State& state) {
  fw::Application::StartForTests();
  openBag("kc-bench-propwindow-open", 10000);
  for (auto _ : state) {
    auto w = std::make_shared<PropWindow>();
    w->Show();
    // Spun rather than waited on, so that the loop's own wake-ups add nothing.
    const double until = fw::Microseconds() + 10e6;
    while ((!w->OnScreen() || w->mPerfPaintSinceUs != 0) && fw::Microseconds() < until) fw::DoEvents(0);
    state.PauseTiming();
    w->Close();
    fw::DoEvents(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenOnTenThousandPropsToTheFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Paint200CellsFromTheMemoryCache(benchmark::State& state) {
  fw::Application::StartForTests();
  openBag("kc-bench-propwindow-memory", 400);
  auto w = windowOf200Cells();
  auto c = w->Canvas1();
  auto pic = fw::Picture::New(c->Width(), c->Height(), 32);
  w->DrawBag(pic->Graphics().get());
  state.counters["cells"] = double((c->Width() / 44) * (c->Height() / 44));
  for (auto _ : state) w->DrawBag(pic->Graphics().get());
  w->Close();
}
BENCHMARK(BM_Paint200CellsFromTheMemoryCache)->Unit(benchmark::kMillisecond);

void BM_Paint200CellsFromTheDiskThumbnailCache(benchmark::State& state) {
  fw::Application::StartForTests();
  openBag("kc-bench-propwindow-disk", 400);
  auto w = windowOf200Cells();
  auto c = w->Canvas1();
  auto pic = fw::Picture::New(c->Width(), c->Height(), 32);
  w->DrawBag(pic->Graphics().get());  // decodes once and writes the disk cache
  for (auto _ : state) {
    w->mThumbCache.clear();
    w->mHaveThumbCache = false;
    w->DrawBag(pic->Graphics().get());
  }
  w->Close();
}
BENCHMARK(BM_Paint200CellsFromTheDiskThumbnailCache)->Unit(benchmark::kMillisecond);

// The floor: cairo alone drawing 200 pictures of 44 × 44, each at its cell.
void BM_PlainCairo200Pictures(benchmark::State& state) {
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 440, 880);
  const std::vector<cairo_surface_t*> pictures = kc_bench::RampPictures(200);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_paint(cr);
    for (int i = 0; i < 200; ++i) {
      cairo_set_source_surface(cr, pictures[size_t(i)], (i % 10) * 44, (i / 10) * 44);
      cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
  }
  for (auto* s : pictures) cairo_surface_destroy(s);
  cairo_surface_destroy(target);
}
BENCHMARK(BM_PlainCairo200Pictures)->Unit(benchmark::kMillisecond);

void BM_Drop100PropsIntoTenThousand(benchmark::State& state) {
  fw::Application::StartForTests();
  openBag("kc-bench-propwindow-drop", 10000);
  auto w = windowOf200Cells();
  auto* cat = PropM::PropCatagories[1].get();
  int64_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The 100 props from position 5000 (or back from the top) dragged out of this window.
    const int64_t from = round++ % 2 ? 9900 : 5000;
    PropDragRecord record;
    record.sourceWindow = w.get();
    record.category = 1;
    w->SelectedProps.clear();
    for (int64_t k = from + 99; k >= from; --k) {
      record.props.push_back({cat->catID[size_t(k)], cat->catCRC[size_t(k)]});
      record.positions.push_back(k);
      w->SelectedProps.push_back(k);
    }
    w->mPointer = [] { return std::pair<int64_t, int64_t> {30, 10}; };  // the top-left cell's right half
    PropDragScope scope(record);
    state.ResumeTiming();
    w->Canvas1_DropObject(fw::DragItem::ActionMove);
  }
  w->Close();
}
BENCHMARK(BM_Drop100PropsIntoTenThousand)->Unit(benchmark::kMillisecond);

}  // namespace
