// Picture commands of a real room: SETPICOPACITY/GETPICOPACITY pairs in a room of 50 spots
// beside the same loop with plain stack work in their places (the bar: 1.3 times),
// IMAGERESIZE of a 512 × 512 PNG to 128 × 128 beside gdk-pixbuf loading, scaling and saving
// it as PNG (the bar: 1.5 times), and SHOWPAINT of 8,192 strokes (the bar: 20 ms). The
// ratios are medians of alternate runs, in this thread's processor time.
#include <benchmark/benchmark.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/ThreadClock.h"
#include "host/KeldarController.h"
#include "host/ScriptHostInstall.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/DrawInfo.h"
#include "platform/draw/Picture.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnToken.h"
#include "script/engine/ZirnVariable.h"
#include "host/KeldarZirnManager.h"

namespace {

using bench_clock::median;
using bench_clock::threadNs;

std::unique_ptr<TheRoom> RoomOf50() {
  InstallScriptHost();
  auto room = std::make_unique<TheRoom>();
  for (int i = 1; i <= 50; ++i) {
    auto d = std::make_shared<DoorInfo>();
    d->id = i;
    d->parentroom = room.get();
    d->stateInfos.push_back(std::make_shared<DoorStateInfo>(i, 0, 0, false));
    room->door.push_back(d);
  }
  return room;
}

void BM_OpacityPairsBesideStackWork(benchmark::State& state) {
  auto room = RoomOf50();
  KeldarController& kc = KeldarController::Of(*room);
  const auto loop = [](const std::string& body) { return "0 I = { " + body + " I 1 + I = } { I 10000 < } WHILE"; };
  // The last spot, so every lookup walks the list; the value alternates, so every set stores.
  const std::string pairs = loop("I 2 % 50 + -1 50 SETPICOPACITY -1 50 GETPICOPACITY POP");
  const std::string plain = loop("I 2 % 50 + -1 50 DUP POP POP POP -1 50 DUP POP POP");
  std::vector<double> ours, stack;
  for (auto _ : state) {
    double t0 = threadNs();
    kc.executeScript(pairs, false);
    ours.push_back(threadNs() - t0);
    t0 = threadNs();
    kc.executeScript(plain, false);
    stack.push_back(threadNs() - t0);
  }
  if (median(stack) > 0) state.counters["pairs_over_stack"] = median(ours) / median(stack);
  room.reset();
  UninstallScriptHost();
}
BENCHMARK(BM_OpacityPairsBesideStackWork)->Unit(benchmark::kMillisecond);

// A 512 × 512 PNG of smooth colours, as a photograph would compress.
std::string Png512() {
  auto p = fw::Picture::New(512, 512, 32);
  uint32_t* px = p->PixelsForOverwrite();
  for (uint32_t y = 0; y < 512; ++y)
    for (uint32_t x = 0; x < 512; ++x) px[y * 512 + x] = 0xFF000000u | (x / 2) << 16 | (y / 2) << 8 | ((x + y) / 4);
  return p->ToData(fw::Picture::FormatPNG).ToString();
}

// What a plain program does with gdk-pixbuf: decode, scale, encode as PNG.
size_t PixbufResize(const std::string& png) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr);
  gdk_pixbuf_loader_close(loader, nullptr);
  GdkPixbuf* scaled = gdk_pixbuf_scale_simple(gdk_pixbuf_loader_get_pixbuf(loader), 128, 128, GDK_INTERP_BILINEAR);
  gchar* out = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(scaled, &out, &size, "png", nullptr, nullptr);
  g_free(out);
  g_object_unref(scaled);
  g_object_unref(loader);
  return size;
}

void BM_ImageResizeBesidePixbuf(benchmark::State& state) {
  auto room = RoomOf50();
  KeldarController& kc = KeldarController::Of(*room);
  const std::string png = Png512();
  std::vector<double> ours, plain;
  for (auto _ : state) {
    auto ctx = kc.scriptManager->newExecutionContext(0);
    ctx->variableStore->getVariable("D")->setValue(zirnMake<StringToken>(png, int64_t(-1)));
    double t0 = threadNs();
    kc.scriptManager->executeWithContext("128 128 D IMAGERESIZE R =", *ctx, false);
    kc.scriptManager->run();
    ours.push_back(threadNs() - t0);
    benchmark::DoNotOptimize(ctx->variableStore->getVariable("R")->toString().size());
    ctx->Destructor();
    t0 = threadNs();
    benchmark::DoNotOptimize(PixbufResize(png));
    plain.push_back(threadNs() - t0);
  }
  if (median(plain) > 0) state.counters["ours_over_pixbuf"] = median(ours) / median(plain);
  room.reset();
  UninstallScriptHost();
}
BENCHMARK(BM_ImageResizeBesidePixbuf)->Unit(benchmark::kMillisecond);

void BM_ShowPaint8192(benchmark::State& state) {
  auto room = RoomOf50();
  for (int i = 0; i < 8192; ++i) {
    auto d = std::make_shared<DrawInfo>();
    d->type = int16_t(i % 3 == 0 ? DrawInfo::kClosed : 0);
    d->pensize = 1 + i % 4;
    d->rgbcolor = fw::Color::RGB(i % 256, 0, 0);
    d->pointsMac = {i % 500, i % 300, (i * 7) % 500, (i * 3) % 300, 20, 40};
    room->draw.push_back(d);
  }
  KeldarController& kc = KeldarController::Of(*room);
  for (auto _ : state) kc.executeScript("SHOWPAINT", false);
  room.reset();
  UninstallScriptHost();
}
BENCHMARK(BM_ShowPaint8192)->Unit(benchmark::kMillisecond);

}  // namespace
