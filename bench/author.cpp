// The authoring window's hot paths: the window made and a 30-state spot filled, to its first
// paint on the display (target: under 60 ms); 30 picture-list rows of 512 x 384 pictures
// painted (target: under 4 ms), beside plain cairo scaling the same pictures into 20 x 20
// squares (the ratio is reported). Runs under an X display (xvfb-run).
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/PictureInfo.h"
#include "ui/themedlist/ThemedList.h"
#include "windows/author/author.h"

namespace {

constexpr int kStates = 30;

// A room with one spot of 30 states, each showing a 512 x 384 picture of its own.
std::shared_ptr<TheRoom> Room() {
  auto room = std::make_shared<TheRoom>();
  room->ROOMINFOid = 5;
  auto spot = std::make_shared<DoorInfo>();
  spot->id = 1;
  spot->name = "Door";
  spot->parentroom = room.get();
  spot->Points = {0, 0, 0, 100, 0, 100, 100, 0, 100};
  for (int i = 0; i < kStates; ++i) {
    auto pic = std::make_shared<PictureInfo>();
    pic->id = i + 1;
    pic->fullname = pic->name = "state" + std::to_string(i) + ".png";
    pic->image = fw::Picture::New(512, 384, 32);
    uint32_t* px = pic->image->PixelsForOverwrite();
    for (int k = 0; k < 512 * 384; ++k) px[k] = 0xFF000000u | uint32_t(i * 2654435761u + k * 40503u);
    room->PICTURES.push_back(pic);
    spot->AddStatePic(pic->id, 0, 0, false);
  }
  room->door.push_back(spot);
  return room;
}

}  // namespace

static void BM_AuthorWindowToFirstPaint(benchmark::State& state) {
  fw::Application::StartForTests();
  auto room = Room();
  const SpotInfoPage page = room->SpotInfoFor(0, false, false);
  for (auto _ : state) {
    bool painted = false;
    auto w = author::Instance();
    w->OnPaint = [&painted](fw::Window&, fw::Graphics&) { painted = true; };
    w->ShowSpotInfo(*room, page);
    const double until = fw::Microseconds() + 5e6;
    while (!painted && fw::Microseconds() < until) fw::DoEvents(0);
    state.PauseTiming();
    w->Close();
    w.reset();
    fw::DoEvents(5);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AuthorWindowToFirstPaint)->Unit(benchmark::kMillisecond);

namespace {
// The picture list's cells of every row, each into a 30-pixel-high cell.
void PaintRows(author& w, fw::Graphics& name, fw::Graphics& transparency) {
  auto list = w.picList();
  for (int64_t i = 0; i < list->RowCount(); ++i) {
    auto row = list->RowAt(i);
    w.picList_PaintCell(name, 0, *row, false);
    w.picList_PaintCell(transparency, 1, *row, false);
  }
}
// The same pictures scaled into 20 x 20 squares with cairo alone.
void PaintPlain(cairo_surface_t* target, const std::vector<cairo_surface_t*>& plain) {
  cairo_t* cr = cairo_create(target);
  for (auto* s : plain) {
    cairo_save(cr);
    cairo_translate(cr, 8, 7.5);
    cairo_scale(cr, 20.0 / 512.0, 20.0 / 512.0);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
}
}  // namespace

static void BM_PictureRowsPaint(benchmark::State& state) {
  fw::Application::StartForTests();
  auto room = Room();
  auto w = author::Instance();
  w->ShowSpotInfo(*room, room->SpotInfoFor(0, false, true));
  auto nameCell = fw::Picture::New(300, 30, 32), transCell = fw::Picture::New(104, 30, 32);
  auto g0 = nameCell->Graphics(), g1 = transCell->Graphics();
  std::vector<cairo_surface_t*> plain;
  for (const auto& p : room->PICTURES) plain.push_back(static_cast<cairo_surface_t*>(p->image->NativeSurface()));
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 36, 30);
  for (auto _ : state) {
    PaintRows(*w, *g0, *g1);
    benchmark::DoNotOptimize(nameCell->NativeSurface());
  }
  // Beside it, the same number of passes each way, for the ratio.
  double ours = 0, cairoOnly = 0;
  for (int n = 0; n < 20; ++n) {
    const double t0 = fw::Microseconds();
    PaintRows(*w, *g0, *g1);
    const double t1 = fw::Microseconds();
    PaintPlain(target, plain);
    cairo_surface_flush(target);
    ours += t1 - t0;
    cairoOnly += fw::Microseconds() - t1;
  }
  cairo_surface_destroy(target);
  state.counters["ours_per_cairo"] = cairoOnly > 0 ? ours / cairoOnly : 0;
  w->Close();
  fw::DoEvents(5);
}
BENCHMARK(BM_PictureRowsPaint)->Unit(benchmark::kMillisecond);
