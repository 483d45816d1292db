// One composed room frame with a busy room: users with a face and worn props, name tags,
// loose props, filled, clipped and gradient spots, strokes and bubbles; beside it plain
// cairo-backed drawing of the same people-and-props pictures at the same places. The frame
// reports p50 and p95 of the whole frame and of each phase (in µs) as counters. Last, the
// layout helper's overlay over a frame, and its pass beside cairo and Pango drawing the same.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>

#include "bench/BusyRoom.h"
#include "core/PerfLog.h"
#include "core/PerfLog_state.h"
#include "core/Pref.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/loop/Loop.h"
#include "props/PropCache.h"
#include "room/TheRoom.h"
#include "room/model/PictureInfo.h"
#include "room/paint/Bubbles.h"
#include "core/GlobalsHelpers.h"

#include <cairo.h>
#include <pango/pangocairo.h>

namespace {

using kc_bench::Solid;

// Points opens with one filler value, then gives the corners as x, y offsets from the spot's own
// place, going round the outline. With half 20 the corners run from (-20, -20) to (20, 20), a 40 x
// 40 square. The spot keeps a plain pointer to the room, so the room must outlive its use, and
// doorPrep runs last, once place and outline are set.
std::shared_ptr<DoorInfo> Square(TheRoom& room, int64_t x, int64_t y, int64_t half) {
  auto d = std::make_shared<DoorInfo>();
  d->parentroom = &room;
  d->x = x;
  d->y = y;
  d->Points = { 0, -half, -half, half, -half, half, half, -half, half };
  d->doorPrep();
  return d;
}

// The random places come from a fixed seed, so a run with the same size and user count builds the
// same scene again. The constructor and destructor also touch state shared by the whole process
// (preferences, prop cache, hooks), so two of these should not be alive at once.
struct BusyRoom {
  TheRoom room;
  std::vector<std::shared_ptr<PropInfo>> loose;
  BusyRoom(int64_t w, int64_t h, int64_t users) {
    Pref::ResetToInitialValues();
    room.SetBackground(Solid(w, h, fw::Color::RGB(90, 120, 150)));
    uint32_t seed = 42;
    // The product wraps at 32 bits by design, and the shift drops the low bits, which repeat
    // quickly in a generator of this kind. The result lies in 0 to m - 1, so m must not be 0. From
    // seed 42 the first step gives 3397979675, shifted 13273358, and with m = 512 that is 270.
    auto next = [&](uint32_t m) { return int64_t(((seed = seed * 1103515245u + 12345u) >> 8) % m); };
    auto shown = [](std::shared_ptr<PropInfo> p) {
      p->fadein = 10;
      return p;
    };
    // The generator holds its seed by reference, so the numbers taken here move on the places of
    // everything added below.
    kc_bench::AddBusyUsers(room, users, uint32_t(w), uint32_t(h), next);
    for (int i = 0; i < 50; ++i) {
      loose.push_back(shown(std::make_shared<PropInfo>(100 + i, 0u, 0, 0, 0, Solid(44, 44, fw::Color::RGB(0, 150, 0)))));
      // The three loose prop lists run in parallel: one entry in each makes one prop. Ids 100 to
      // 149 match the records in loose, in the same order.
      room.loosepropsid.push_back(100 + i);
      room.loosepropsx.push_back(next(uint32_t(w)));
      room.loosepropsy.push_back(next(uint32_t(h)));
    }
    // The cache outlives any one room and each BusyRoom uses the same ids, so it is reset before
    // this room's props go in. Inserting at the front leaves them in reverse order, 149 ahead of
    // 100.
    PropM::ResetPropCache();
    for (const auto& p : loose) PropM::prop.insert(PropM::prop.begin(), p);
    auto pic = std::make_shared<PictureInfo>();
    // The clipped spots below find this picture by its id, through picId.
    pic->id = 7;
    pic->image = Solid(48, 48, fw::Color::RGB(200, 60, 200));
    room.PICTURES.push_back(pic);
    for (int i = 0; i < 20; ++i) {
      auto d = Square(room, next(uint32_t(w)), next(uint32_t(h)), 20);
      // The 20 spots spread evenly, five to each of the layers 0 to 3.
      d->drawlayer = uint8_t(i % 4);
      // Spots 0 to 4 show a clipped picture, 5 and 6 a gradient, and the other 13 a flat fill.
      if (i < 5) {
        // Its state picture clipped to its own outline.
        d->Clip = 1;
        d->stateInfos.push_back(std::make_shared<DoorStateInfo>());
        d->stateInfos.back()->picId = 7;
      } else if (i < 7) {
        d->BuildMacGradient(0xFF0000, 0x0000FF, 30);
      } else {
        // An alpha of 0x80 is about half opaque, so these fills have to be blended with what lies
        // under them.
        d->mMacBackgroundARGB = 0x80FF0000;
      }
      room.door.push_back(d);
    }
    for (int i = 0; i < 200; ++i) {
      auto s = std::make_shared<DrawInfo>();
      s->pensize = 2;
      // A braced list is evaluated left to right, so the four draws always land as x, y of one end
      // and then x, y of the other.
      s->pointsMac = { next(uint32_t(w)), next(uint32_t(h)), next(uint32_t(w)), next(uint32_t(h)) };
      room.draw.push_back(s);
    }
    // These bubbles have no user to hang on, so they carry their own coordinates.
    for (int i = 0; i < 20; ++i)
      room.BUBBLEcreate(false, "hello there " + std::to_string(i), nullptr, next(uint32_t(w)), next(uint32_t(h)),
                        Bubbles::kPlaced, 2);
  }
  // The hooks are process-wide. Putting the defaults back first means Destroy runs with them, and
  // the next benchmark does not inherit this room's.
  ~BusyRoom() {
    RoomModelHooks::Current() = RoomModelHooks();
    room.Destroy();
  }
};

// Sorts its own copy, so the caller's samples keep their order, and picks the element at floor(q *
// n) without interpolating. With 10 samples 0.5 picks index 5, the sixth smallest, and 0.95 picks
// index 9, the largest. The min keeps a q of 1 inside the list, and an empty list gives 0.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

void Frame(benchmark::State& state) {
  BusyRoom busy(state.range(0), state.range(1), state.range(2));
  auto& minute = PerfLog::detail::S().minute;
  std::vector<double> whole;
  std::array<std::vector<double>, 11> phases;
  for (auto _ : state) {
    // The phase times are running totals, so a frame's own share is the reading after it less this
    // one: 900 before and 1150 after make 250 µs.
    const auto before = minute.phaseUs;
    const double t0 = fw::Microseconds();
    busy.room.PAINTROOM();
    // The clock is read before the sample is stored, so the counters cover the paint alone, while
    // the benchmark's own time also includes this bookkeeping.
    whole.push_back(fw::Microseconds() - t0);
    for (size_t k = 0; k < phases.size(); ++k) phases[k].push_back(minute.phaseUs[k] - before[k]);
  }
  state.counters["p50"] = Percentile(whole, 0.5);
  state.counters["p95"] = Percentile(whole, 0.95);
  // Eleven phases are sampled, but just the first eight are reported, each as its name followed by
  // 50 or 95.
  for (int64_t k = 0; k <= 7; ++k) {
    const auto& v = phases[size_t(k)];
    state.counters[PerfLog::PhaseName(k) + "50"] = Percentile(v, 0.5);
    state.counters[PerfLog::PhaseName(k) + "95"] = Percentile(v, 0.95);
  }
}
BENCHMARK(Frame)->Args({ 512, 384, 50 })->Args({ 1920, 1080, 100 })->Unit(benchmark::kMillisecond);

// The same frame while every avatar changes at every frame (a worn prop swapped for
// another, as an animation steps): what keeping avatars costs when none stays the same.
void FrameEveryAvatarChanging(benchmark::State& state) {
  BusyRoom busy(state.range(0), state.range(1), state.range(2));
  std::vector<std::shared_ptr<PropInfo>> other;
  for (size_t i = 0; i < busy.room.userLayered.size(); ++i) {
    auto p = std::make_shared<PropInfo>(30, 0u, int16_t(-20), int16_t(-20), 0, Solid(44, 44, fw::Color::RGB(200, 0, 0)));
    p->fadein = 10;
    other.push_back(p);
  }
  std::vector<double> whole, users;
  auto& minute = PerfLog::detail::S().minute;
  for (auto _ : state) {
    // The swap hands the old prop back to other, so each avatar alternates between two props and
    // differs from the frame before. It needs at least one worn prop per user, and it is done
    // before the clock starts.
    for (size_t i = 0; i < busy.room.userLayered.size(); ++i) std::swap(busy.room.userLayered[i]->props[0], other[i]);
    const auto before = minute.phaseUs;
    const double t0 = fw::Microseconds();
    busy.room.PAINTROOM();
    whole.push_back(fw::Microseconds() - t0);
    // Index 4 is the phase reported below as the users' part of the frame.
    users.push_back(minute.phaseUs[4] - before[4]);
  }
  state.counters["p50"] = Percentile(whole, 0.5);
  state.counters["p95"] = Percentile(whole, 0.95);
  state.counters["users50"] = Percentile(users, 0.5);
  state.counters["users95"] = Percentile(users, 0.95);
}
BENCHMARK(FrameEveryAvatarChanging)->Args({ 512, 384, 50 })->Args({ 1920, 1080, 100 })->Unit(benchmark::kMillisecond);

// The same frame while a back stroke is added at every frame, so the background with the
// back strokes is never the same two frames running: what keeping it costs when it never
// can be kept.
void FrameStrokeAddedEachFrame(benchmark::State& state) {
  BusyRoom busy(state.range(0), state.range(1), state.range(2));
  std::vector<double> whole;
  int64_t k = 0;
  for (auto _ : state) {
    auto s = std::make_shared<DrawInfo>();
    s->pensize = 2;
    // The stroke runs from the top edge to the bottom one and shifts with k. At 512 x 384, k = 0
    // gives (0, 0) to (512, 383) and k = 100 gives (100, 0) to (412, 383).
    s->pointsMac = { k % state.range(0), 0, state.range(0) - k % state.range(0), state.range(1) - 1 };
    ++k;
    // Nothing in this loop takes strokes out again: the list starts at 200 and gains one per
    // frame, so a longer run also measures longer lists.
    busy.room.draw.push_back(s);
    const double t0 = fw::Microseconds();
    busy.room.PAINTROOM();
    whole.push_back(fw::Microseconds() - t0);
  }
  state.counters["p50"] = Percentile(whole, 0.5);
  state.counters["p95"] = Percentile(whole, 0.95);
}
BENCHMARK(FrameStrokeAddedEachFrame)->Args({ 512, 384, 50 })->Args({ 1920, 1080, 100 })->Unit(benchmark::kMillisecond);

// The same faces, worn props and loose props drawn straight onto a picture.
void PlainPeopleAndProps(benchmark::State& state) {
  BusyRoom busy(state.range(0), state.range(1), state.range(2));
  auto target = fw::Picture::New(state.range(0), state.range(1), 32);
  auto g = target->Graphics();
  for (auto _ : state) {
    // Entry i of the room's lists is paired with loose[i - 1], so the loop counts on the lists
    // holding one entry ahead of those BusyRoom pushed.
    for (size_t i = 1; i < busy.room.loosepropsid.size(); ++i)
      g->DrawPicture(*busy.loose[i - 1]->PROP, double(busy.room.loosepropsx[i]), double(busy.room.loosepropsy[i]));
    for (auto& u : busy.room.userLayered) {
      // Going 22 back on both axes centres a 44 x 44 face on the user's place: at x = 100 it
      // covers 78 to 122. Worn props use their own offsets instead.
      g->DrawPicture(*u->Smiley->PROP, double(u->x - 22), double(u->y - 22));
      for (auto& p : u->props) g->DrawPicture(*p->PROP, double(u->x + p->OffX), double(u->y + p->OffY));
    }
    benchmark::DoNotOptimize(target.get());
  }
}
BENCHMARK(PlainPeopleAndProps)->Args({ 512, 384, 50 })->Args({ 1920, 1080, 100 })->Unit(benchmark::kMillisecond);

// The room's own people-and-props passes on the frame's surface, to set beside the above.
void PeopleAndPropsPasses(benchmark::State& state) {
  BusyRoom busy(state.range(0), state.range(1), state.range(2));
  auto target = fw::Picture::New(state.range(0), state.range(1), 32);
  auto g = target->Graphics();
  for (auto _ : state) {
    // Loose props go first and users over them, the same order as in the plain version.
    busy.room.PaintLoosePropsMac(*g);
    busy.room.PaintUsersMac(*g);
    benchmark::DoNotOptimize(target.get());
  }
}
BENCHMARK(PeopleAndPropsPasses)->Args({ 512, 384, 50 })->Args({ 1920, 1080, 100 })->Unit(benchmark::kMillisecond);

void LinearGradient400x300(benchmark::State& state) {
  TheRoom room;
  room.SetBackground(Solid(512, 384, fw::Color::RGB(0, 0, 0)));
  auto d = std::make_shared<DoorInfo>();
  d->parentroom = &room;
  d->x = 256;
  d->y = 192;
  // The third corner sits at 180 rather than 200, so the outline is no rectangle although its
  // bounds are still 400 x 300.
  d->Points = { 0, -200, -150, 200, -150, 180, 150, -200, 150 };
  for (auto _ : state) {
    d->BuildMacGradient(0xFF8000, 0x0080FF, 45);
    benchmark::DoNotOptimize(d->mMacGradientCache.get());
  }
  room.Destroy();
}
BENCHMARK(LinearGradient400x300)->Unit(benchmark::kMillisecond);

// A room-sized spot picture cut by three clip spots, the spans kept from the first frame.
void SpotPictureThreeClipSpots(benchmark::State& state) {
  TheRoom room;
  room.SetBackground(Solid(512, 384, fw::Color::RGB(0, 0, 0)));
  auto pic = Solid(512, 384, fw::Color::RGB(10, 200, 30));
  auto spot = Square(room, 256, 192, 190);
  std::vector<std::shared_ptr<DoorInfo>> clips;
  for (int i = 0; i < 3; ++i) {
    // The centres are (100, 100), (250, 180) and (400, 260), so the three 100 x 100 squares do not
    // overlap. The spot spans x 66 to 446, so the first and last also stick out past its sides.
    clips.push_back(Square(room, 100 + 150 * i, 100 + 80 * i, 50));
    clips.back()->Clip = 2;
  }
  auto target = fw::Picture::New(512, 384, 32);
  auto g = target->Graphics();
  for (auto _ : state) {
    spot->MacDrawClipped(*g, pic, 0, 0, 512, 384, clips);
    benchmark::DoNotOptimize(target.get());
  }
  room.Destroy();
}
BENCHMARK(SpotPictureThreeClipSpots)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The layout helper's overlay over a 512 x 384 frame: grid 10, 100 spot tags, 20 pins.
struct OverlayRoom : BusyRoom {
  // The empty deleter lets the pins refer to a room that is a plain member; freeing it through
  // this pointer would destroy it twice.
  std::shared_ptr<TheRoom> alias { &room, [](TheRoom*) {} };  // the pins' room, not owned
  OverlayRoom() : BusyRoom(512, 384, 50) {
    room.ROOMINFOid = 5;
    // Tops up BusyRoom's 20 spots to 100. The remainders keep each added 30 x 30 square inside the
    // frame, at most 504 across and 374 down; i = 20 lands at (290, 60).
    for (int i = int(room.door.size()); i < 100; ++i)
      room.door.push_back(Square(room, 20 + (i * 37) % 470, 20 + (i * 53) % 340, 15));
    for (size_t i = 0; i < room.door.size(); ++i) {
      room.door[i]->id = int64_t(i + 1);
      room.door[i]->name = "Spot " + std::to_string(i + 1);
    }
    Globals::LayoutGridStep = 10;
    Globals::LayoutShowNumbers = Globals::LayoutShowNames = true;
    Globals::LayoutPinsX.clear();
    Globals::LayoutPinsY.clear();
    for (int i = 0; i < 20; ++i) {
      Globals::LayoutPinsX.push_back(30 + i * 22);
      // Steps of 71 wrapped at 300 scatter the pins vertically: 40, 111, 182, 253, 324, then 95.
      Globals::LayoutPinsY.push_back(40 + (i * 71) % 300);
    }
    Globals::LayoutPinsRoom = alias;
    // The same id as ROOMINFOid above, so the pins belong to this room by pointer and by id.
    Globals::LayoutPinsRoomId = 5;
  }
  // Runs before BusyRoom's destructor, so the global pins let go of the room while it still
  // exists.
  ~OverlayRoom() {
    Globals::LayoutPinsX.clear();
    Globals::LayoutPinsY.clear();
    Globals::LayoutPinsRoom.reset();
    Globals::LayoutGridStep = 0;
  }
};

// The frame alone and the frame with the overlay pass on it, p95 of each and their gap.
void FrameWithLayoutOverlay(benchmark::State& state) {
  OverlayRoom o;
  std::vector<double> plain, with;
  for (auto _ : state) {
    double t0 = fw::Microseconds();
    o.room.PAINTROOM();
    plain.push_back(fw::Microseconds() - t0);
    t0 = fw::Microseconds();
    // The frame is painted a second time within the same round, so both series are taken under
    // like conditions.
    o.room.PAINTROOM();
    if (auto g = o.room.bufferDbl ? o.room.bufferDbl->Graphics() : nullptr) o.room.PaintLayoutOverlayMac(*g);
    with.push_back(fw::Microseconds() - t0);
  }
  state.counters["p95"] = Percentile(plain, 0.95);
  state.counters["p95overlay"] = Percentile(with, 0.95);
  // This is the gap between two percentiles, not the percentile of the per-round gaps.
  state.counters["p95gapUs"] = Percentile(with, 0.95) - Percentile(plain, 0.95);
}
BENCHMARK(FrameWithLayoutOverlay)->Unit(benchmark::kMillisecond);

// The overlay pass alone, and the same lines, boxes, rings and labels drawn with cairo and
// Pango directly; "ratio" is ours over theirs.
double gPlainOverlayUs = 0;

void PlainCairoOverlay(benchmark::State& state) {
  OverlayRoom o;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 512, 384);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Arial Bold 14px");
  pango_layout_set_font_description(layout, font);
  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    const double t0 = fw::Microseconds();
    cairo_set_line_width(cr, 1);
    // The first pass draws light lines, the second dark ones a pixel further right and down. The
    // half pixel centres a one-wide line on a pixel, so x = 10 fills column 10 and then 11 instead
    // of half covering two. Each pass strokes all its lines as one path, so crossings are not
    // blended twice.
    for (int pass = 0; pass < 2; ++pass) {
      cairo_set_source_rgba(cr, pass ? 0 : 1, pass ? 0 : 1, pass ? 0 : 1, pass ? 50 / 255.0 : 70 / 255.0);
      for (int x = 10; x <= 511; x += 10) cairo_move_to(cr, x + pass + 0.5, 0), cairo_line_to(cr, x + pass + 0.5, 384);
      for (int y = 10; y <= 383; y += 10) cairo_move_to(cr, 0, y + pass + 0.5), cairo_line_to(cr, 512, y + pass + 0.5);
      cairo_stroke(cr);
    }
    for (const auto& d : o.room.door) {
      // Text and centre come from the room's own helpers, so the tags match the overlay's, and the
      // time of those calls counts here too.
      const std::string label = o.room.LayoutDoorLabel(d.get());
      int64_t cx = 0, cy = 0;
      if (!o.room.LayoutDoorCenter(d.get(), cx, cy)) continue;
      pango_layout_set_text(layout, label.c_str(), -1);
      int tw = 0, th = 0;
      pango_layout_get_pixel_size(layout, &tw, &th);
      // The box leaves 6 pixels beside the text and 3 above and below. A 40 x 16 text centred at
      // (100, 100) gets a 52 x 22 box at (74, 89), with the text at (80, 92).
      const double bw = tw + 12, bh = th + 6, bx = double(cx) - bw / 2, by = double(cy) - bh / 2;
      cairo_set_source_rgba(cr, 20 / 255.0, 20 / 255.0, 20 / 255.0, 224 / 255.0);
      cairo_rectangle(cr, bx, by, bw, bh);
      cairo_fill(cr);
      cairo_set_line_width(cr, 2);
      cairo_set_source_rgb(cr, 1, 200 / 255.0, 0);
      // The rectangle is added again because cairo_fill clears the path.
      cairo_rectangle(cr, bx, by, bw, bh);
      cairo_stroke(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_move_to(cr, bx + 6, by + 3);
      pango_cairo_show_layout(cr, layout);
    }
    for (size_t k = 0; k < Globals::LayoutPinsX.size(); ++k) {
      const double x = double(Globals::LayoutPinsX[k]), y = double(Globals::LayoutPinsY[k]);
      cairo_set_line_width(cr, 4);
      cairo_set_source_rgba(cr, 1, 1, 1, 200 / 255.0);
      cairo_arc(cr, x, y, 7, 0, 6.283185307179586);
      cairo_stroke(cr);
      cairo_set_line_width(cr, 2);
      cairo_set_source_rgb(cr, 225 / 255.0, 25 / 255.0, 50 / 255.0);
      cairo_arc(cr, x, y, 7, 0, 6.283185307179586);
      cairo_stroke(cr);
      cairo_move_to(cr, x - 11, y), cairo_line_to(cr, x + 11, y);
      cairo_move_to(cr, x, y - 11), cairo_line_to(cr, x, y + 11);
      cairo_stroke(cr);
      // Pins are numbered from 1, so the first reads "1:  30, 40".
      const std::string label = std::to_string(k + 1) + ":  " + std::to_string(Globals::LayoutPinsX[k]) + ", " +
                                std::to_string(Globals::LayoutPinsY[k]);
      pango_layout_set_text(layout, label.c_str(), -1);
      int tw = 0, th = 0;
      pango_layout_get_pixel_size(layout, &tw, &th);
      cairo_set_source_rgba(cr, 32 / 255.0, 32 / 255.0, 32 / 255.0, 225 / 255.0);
      cairo_rectangle(cr, x + 10, y + 9, tw + 8, th + 4);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_move_to(cr, x + 14, y + 11);
      pango_cairo_show_layout(cr, layout);
    }
    // Finishes any pending drawing, so that it falls inside the measured time.
    cairo_surface_flush(surface);
    total += fw::Microseconds() - t0;
    ++n;
  }
  // Kept for LayoutOverlayPass, which is registered later and so runs after this. The library may
  // call this function several times while it settles on an iteration count; the last call's mean
  // stands.
  gPlainOverlayUs = n ? total / double(n) : 0;
  // The layout made its own copy of the description, so this one is still ours to free.
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(PlainCairoOverlay)->Unit(benchmark::kMicrosecond);

void LayoutOverlayPass(benchmark::State& state) {
  OverlayRoom o;
  // One full paint comes first, because the overlay is drawn onto bufferDbl, which has to exist by
  // the next line.
  o.room.PAINTROOM();
  auto g = o.room.bufferDbl->Graphics();
  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    const double t0 = fw::Microseconds();
    o.room.PaintLayoutOverlayMac(*g);
    total += fw::Microseconds() - t0;
    ++n;
  }
  // Below 1 the room's pass is the faster: 150 µs against 300 gives 0.5. If the plain benchmark
  // was filtered out of the run its mean is still 0, and the counter is left off rather than
  // dividing by it.
  if (gPlainOverlayUs > 0 && n) state.counters["ratio"] = (total / double(n)) / gPlainOverlayUs;
}
BENCHMARK(LayoutOverlayPass)->Unit(benchmark::kMicrosecond);

}  // namespace
