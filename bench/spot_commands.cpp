// The spot commands where scripts lean on them: the hit test on a 100-corner outline, a
// linear gradient over a 400 x 300 spot beside cairo filling the same polygon with a
// linear gradient, the path gradient of a 4,096-corner outline beside the linear one, of a
// 4,096-corner zig-zag and of 4,096 corners strewn over the room, and 1,000 script spots added
// and removed in a room of 200 spots. Last, frames of 64 script spots of 4,096 corners each,
// filled and framed 3 wide, their corners strewn over the room or serrating a small square,
// such spots as passages outlined by Show Doors and in authoring mode, and the peak memory
// of 4,096 such spots added.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/ThreadClock.h"
#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/RoomViewState.h"
#include "script/commands/ZirnCommands.h"
#include "script/engine/ZirnCommand.h"
#include "script/engine/ZirnExecutionContext.h"
#include "script/engine/ZirnTokenStack.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Room {
  std::unique_ptr<TheRoom> room;
  Room(int spots, int64_t corners, int64_t width, int64_t height, int64_t at = 100) {
    InstallScriptHost();
    room = std::make_unique<TheRoom>();
    room->SetBackground(fw::Picture::New(640, 480, 32));
    for (int i = 1; i <= spots; ++i) {
      auto d = std::make_shared<DoorInfo>();
      d->id = i;
      d->parentroom = room.get();
      d->x = at;
      d->y = at;
      // The corners on an ellipse that fills width x height.
      for (int64_t k = 0; k < corners; ++k) {
        const double a = 2 * kPi * double(k) / double(corners);
        d->Points.push_back(int64_t(std::lround(double(width) / 2 * (1 + std::cos(a)))));
        d->Points.push_back(int64_t(std::lround(double(height) / 2 * (1 + std::sin(a)))));
      }
      d->doorPrep();
      room->door.push_back(d);
    }
    KeldarController::Of(*room).misRoomScript = true;
  }
  ~Room() {
    room.reset();
    UninstallScriptHost();
  }
  KeldarController& kc() { return KeldarController::Of(*room); }
};

// One command run as a room script would: its operands pushed, its answer taken.
struct Command {
  ZirnRef<ZirnToken> token;
  ZirnRef<ZirnExecutionContext> ctx;
  Command(KeldarController& kc, const char* keyword)
      : token(ZirnCommands::DefaultCommands(keyword)), ctx(kc.scriptManager->newExecutionContext(1)) {}
  void run(std::initializer_list<int64_t> operands) {
    for (int64_t v : operands) ctx->stack->Push(ZirnRef<ZirnToken>(new IntegerToken(v)));
    static_cast<ZirnCommand&>(*token).execute(*ctx);
  }
};

void BM_LocInSpot_100Corners(benchmark::State& state) {
  Room r(1, 100, 200, 160);
  Command loc(r.kc(), "LOCINSPOT");
  int64_t inside = 0;
  for (auto _ : state) {
    loc.run({190, 170, 1});
    inside += loc.ctx->stack->pop()->toInteger();
  }
  benchmark::DoNotOptimize(inside);
}
BENCHMARK(BM_LocInSpot_100Corners)->Unit(benchmark::kNanosecond);

// cairo's best of five: the same polygon filled with a linear gradient on a surface of
// the spot's size.
double CairoGradientSeconds(const DoorInfo& spot) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 300);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 400, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 1, 0, 0);
    for (size_t k = 1; k + 1 < spot.Points.size(); k += 2)
      (k == 1 ? cairo_move_to : cairo_line_to)(cr, double(spot.Points[k]), double(spot.Points[k + 1]));
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_surface_flush(s);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

void BM_SetSpotGradient_400x300(benchmark::State& state) {
  Room r(1, 64, 400, 300);
  Command gradient(r.kc(), "SETSPOTGRADIENT");
  const double cairoSeconds = CairoGradientSeconds(*r.room->door[0]);
  double total = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    gradient.run({0x0000FF, 0xFF0000, 0, 1});
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++runs;
  }
  if (!r.room->door[0]->mMacGradientCache) state.SkipWithError("no gradient was built");
  if (runs > 0 && cairoSeconds > 0) state.counters["x_cairo"] = total / double(runs) / cairoSeconds;
}
BENCHMARK(BM_SetSpotGradient_400x300)->Unit(benchmark::kMillisecond);

// The path gradient on a 4,096-corner outline filling a 640 x 480 room, beside the linear
// gradient of the same outline (x_linear: how many times the linear one's time it takes).
// The program paints path gradients beside the loop; here on this thread, so that the
// painting itself is what is timed.
struct PaintedInPlace {
  PaintedInPlace() { DoorInfo::GradientsOffLoop = false; }
  ~PaintedInPlace() { DoorInfo::GradientsOffLoop = true; }
};

void BM_SetSpotPathGradient_4096Corners_640x480(benchmark::State& state) {
  PaintedInPlace inPlace;
  Room r(1, 4096, 640, 480, 0);
  Command linear(r.kc(), "SETSPOTGRADIENT"), path(r.kc(), "SETSPOTPATHGRADIENT");
  // Each pass times one of each on this thread's processor clock, and the ratio is of the
  // medians: other programs' turns on a busy machine count in neither.
  std::vector<double> linearNs, pathNs;
  for (auto _ : state) {
    state.PauseTiming();
    double t0 = bench_clock::threadNs();
    linear.run({0x0000FF, 0xFF0000, 0, 1});
    linearNs.push_back(bench_clock::threadNs() - t0);
    state.ResumeTiming();
    t0 = bench_clock::threadNs();
    path.run({0xFFFF0000, 0xFF0000FF, 0, 1});
    pathNs.push_back(bench_clock::threadNs() - t0);
  }
  if (!r.room->door[0]->mMacGradientCache) state.SkipWithError("no gradient was built");
  if (const double l = bench_clock::median(linearNs); l > 0) state.counters["x_linear"] = bench_clock::median(pathNs) / l;
}
BENCHMARK(BM_SetSpotPathGradient_4096Corners_640x480)->Unit(benchmark::kMillisecond);

// Outlines of 4,096 corners a script's loop can give a spot, each hard on the path gradient in
// its own way; corner k of each as a function of k.
struct HostileOutline {
  const char* name;
  std::function<std::pair<int64_t, int64_t>(int64_t)> corner;
  int64_t spotX = 0;   // the spot's own place, the centre with a non-zero centre mode
  int64_t mode = 0;
};
const HostileOutline kHostileOutlines[] = {
  // A zig-zag over the whole room: every edge crosses every row.
  { "ZigZag", [](int64_t k) { return std::pair { k * 640 / 4096, k % 2 ? 479 : 0 }; } },
  // Strewn over the room (7k mod 640, 13k mod 480): long edges every way, crossing everywhere.
  { "Strewn", [](int64_t k) { return std::pair { k * 7 % 640, k * 13 % 480 }; } },
  // Edges half the room long lying across it, stacked over the rows, drawn again lap after lap.
  { "LyingAcross", [](int64_t k) { return std::pair { k * 320 % 640, k % 480 }; } },
  // The same, each lap shifted a pixel along: no edge is drawn twice, so every lap weighs.
  { "LyingAcrossShifted", [](int64_t k) { return std::pair { k * 320 % 640 + k / 480, k % 480 }; } },
  // A zig-zag seen from a centre 5,000 pixels to its left: every edge in the same few directions.
  { "ZigZagFarCentre",
    [](int64_t k) { return std::pair { 5000 + k * 640 / 4096 + k / 7 % 2, k % 2 ? 479 - k % 5 : k % 3 }; }, -5000, 1 },
  // Zig-zagging across the room and slowly down it: long flat edges stacked twenty deep around
  // the centre, each seen from it over nearly half a turn.
  { "FlatStack", [](int64_t k) { return std::pair { k % 2 ? 639 - k % 3 : k % 5, 200 + k / 200 }; } },
  // Between the top and the bottom at random places along them: every edge crosses every row,
  // long edges of every slant, a row's crossings in no order.
  { "RandomZigZag",
    [](int64_t k) {
      uint32_t seed = 12345;
      for (int64_t i = 0; i <= k; ++i) seed = seed * 1103515245u + 12345u;
      return std::pair { int64_t(seed >> 16) % 640, k % 2 ? 479 : 0 };
    } },
};

void BM_SetSpotPathGradient_4096CornerHostile_640x480(benchmark::State& state) {
  const HostileOutline& outline = kHostileOutlines[state.range(0)];
  state.SetLabel(outline.name);
  PaintedInPlace inPlace;
  Room r(1, 4, 640, 480, 0);
  auto& spot = *r.room->door[0];
  spot.x = outline.spotX;
  spot.Points = { 0 };
  for (int64_t k = 0; k < 4096; ++k) {
    const auto [cx, cy] = outline.corner(k);
    spot.Points.insert(spot.Points.end(), { cx, cy });
  }
  Command path(r.kc(), "SETSPOTPATHGRADIENT");
  for (auto _ : state) path.run({0xFFFF0000, 0xFF0000FF, outline.mode, 1});
  if (!spot.mMacGradientCache) state.SkipWithError("no gradient was built");
}
BENCHMARK(BM_SetSpotPathGradient_4096CornerHostile_640x480)
    ->DenseRange(0, int64_t(std::size(kHostileOutlines)) - 1)
    ->Unit(benchmark::kMillisecond);

void BM_AddRemoveSpot_1000PairsIn200(benchmark::State& state) {
  Room r(200, 4, 20, 20);
  Command add(r.kc(), "ADDSPOT"), remove(r.kc(), "REMOVESPOT");
  auto outline = zirnMake<ZirnArray>();
  for (int64_t v : {0, 0, 10, 0, 10, 10}) outline->elements.push_back(ZirnRef<ZirnToken>(new IntegerToken(v)));
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      add.ctx->stack->Push(ZirnRef<ZirnToken>(new ArrayToken(outline)));
      add.run({5, 5});
      const int64_t id = add.ctx->stack->pop()->toInteger();
      remove.run({id});
    }
  }
  if (r.room->door.size() != 200) state.SkipWithError("the script spots did not all go");
}
BENCHMARK(BM_AddRemoveSpot_1000PairsIn200)->Unit(benchmark::kMillisecond);

// An outline of 4,096 corners as ADDSPOT takes it: strewn over a 640 x 480 room (0), or
// serrating the edges of a 24-pixel square 3 pixels deep (1).
ZirnRef<ZirnArray> Outline4096(int kind) {
  auto outline = zirnMake<ZirnArray>();
  uint32_t seed = 7;
  auto next = [&](uint32_t m) { return int64_t(((seed = seed * 1103515245u + 12345u) >> 8) % m); };
  for (int t = 0; t < 4096; ++t) {
    int64_t x = next(640), y = next(480);
    if (kind == 1) {
      const int64_t p = (t % 1024) * 24 / 1024, o = (t % 2) * 3;
      const int64_t corner[4][2] = { { p, -o }, { 24 + o, p }, { 24 - p, 24 + o }, { -o, 24 - p } };
      x = corner[t / 1024][0], y = corner[t / 1024][1];
    }
    outline->elements.push_back(ZirnRef<ZirnToken>(new IntegerToken(x)));
    outline->elements.push_back(ZirnRef<ZirnToken>(new IntegerToken(y)));
  }
  return outline;
}

// Adds count script spots of the outline, in a grid for the square, each given its look by
// the command with the operands before its id; the spots made.
int64_t AddSpots(Room& r, const ZirnRef<ZirnArray>& outline, int kind, int count, const char* keyword,
                 std::initializer_list<int64_t> operands) {
  Command add(r.kc(), "ADDSPOT"), look(r.kc(), keyword);
  int64_t made = 0;
  for (int k = 0; k < count; ++k) {
    add.ctx->stack->Push(ZirnRef<ZirnToken>(new ArrayToken(outline)));
    add.run({ kind == 1 ? 200 + 50 * (k % 8) : 0, kind == 1 ? 10 + 36 * (k / 8) : 0 });
    const int64_t id = add.ctx->stack->pop()->toInteger();
    if (id < 0) continue;
    ++made;
    for (int64_t v : operands) look.ctx->stack->Push(ZirnRef<ZirnToken>(new IntegerToken(v)));
    look.run({ id });
  }
  return made;
}

// Such spots filled and framed 3 wide.
int64_t AddStyledSpots(Room& r, const ZirnRef<ZirnArray>& outline, int kind, int count) {
  return AddSpots(r, outline, kind, count, "SETSPOTSTYLE", { 0xC0FF0000, 0xFF00FF00, 3 });
}

// The frame of 64 such spots drawn whole (the kept picture of the layer dropped first), and
// one drawn from the kept picture; drawn: the spots filled and framed.
void BM_Frame_64FilledFramedSpotsOf4096Corners(benchmark::State& state) {
  const int kind = int(state.range(0));
  Room r(0, 0, 0, 0);
  AddStyledSpots(r, Outline4096(kind), kind, 64);
  r.room->PAINTROOM();
  std::vector<double> whole, kept;
  for (auto _ : state) {
    r.room->DropBackPicture();
    double t0 = bench_clock::threadNs();
    r.room->PAINTROOM();
    whole.push_back((bench_clock::threadNs() - t0) / 1e9);
    r.room->PAINTROOM();  // the second frame alike keeps the picture
    t0 = bench_clock::threadNs();
    r.room->PAINTROOM();
    kept.push_back((bench_clock::threadNs() - t0) / 1e9);
  }
  int64_t drawn = 0;
  for (const auto& d : r.room->door) drawn += !d->mMacOutlinePastBudget;
  state.counters["frame_s"] = bench_clock::median(whole);
  state.counters["kept_frame_s"] = bench_clock::median(kept);
  state.counters["drawn"] = double(drawn);
  state.counters["record_KiB"] = double(r.room->mBackRecord.size()) / 1024;
}
BENCHMARK(BM_Frame_64FilledFramedSpotsOf4096Corners)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The frame of 64 passages of 4,096 corners strewn over the room (first argument 0) or
// serrating small squares (1), with their outlines shown: by Show Doors (second argument 0),
// or in authoring mode with its shade and the first spot's handles (1); outlined: the spots
// drawn with their outlines.
void BM_Frame_64OutlinedSpotsOf4096Corners(benchmark::State& state) {
  const int kind = int(state.range(0));
  const bool authoring = state.range(1) == 1;
  state.SetLabel(std::string(kind == 1 ? "serrated, " : "strewn, ") + (authoring ? "authoring" : "Show Doors"));
  Room r(0, 0, 0, 0);
  AddSpots(r, Outline4096(kind), kind, 64, "SETSPOTOPTIONS", { 0, 0, DoorInfo::kPassage });  // passages
  RoomViewState& view = RoomViewState::Shared();
  const RoomViewState was = view;
  view.showDoors = !authoring;
  view.operatorOn = view.authoring = authoring;
  view.authoringSpot = authoring ? 0 : -1;
  r.room->PAINTROOM();
  std::vector<double> frames;
  for (auto _ : state) {
    const double t0 = bench_clock::threadNs();
    r.room->PAINTROOM();
    frames.push_back((bench_clock::threadNs() - t0) / 1e9);
  }
  view = was;
  int64_t drawn = 0;
  for (const auto& d : r.room->door) drawn += !d->mMacDoorOutlinePastBudget;
  state.counters["frame_s"] = bench_clock::median(frames);
  state.counters["outlined"] = double(drawn);
}
BENCHMARK(BM_Frame_64OutlinedSpotsOf4096Corners)->ArgsProduct({ { 0, 1 }, { 0, 1 } })->Unit(benchmark::kMillisecond);

// The process's resident memory in KiB: its peak since the last reset, or now.
int64_t ResidentKiB(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  int64_t kib = -1;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') kib = std::atoll(line + n + 1);
  std::fclose(f);
  return kib;
}

// 4,096 ADDSPOTs of 4,096 strewn corners, each spot styled, and a frame of them: what the
// process's resident memory rose to at its peak, and the spots made.
void BM_AddSpot_4096Of4096Corners_PeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    Room r(0, 0, 0, 0);
    const auto outline = Outline4096(0);
    r.room->PAINTROOM();
    malloc_trim(0);  // what earlier benchmarks freed is not counted as held now
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {  // the peak starts again from now
      std::fputs("5", f);
      std::fclose(f);
    }
    const int64_t before = ResidentKiB("VmRSS");
    const int64_t made = AddStyledSpots(r, outline, 0, 4096);
    r.room->PAINTROOM();
    state.counters["peak_MiB"] = double(ResidentKiB("VmHWM") - before) / 1024;
    state.counters["spots"] = double(made);
  }
}
BENCHMARK(BM_AddSpot_4096Of4096Corners_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
