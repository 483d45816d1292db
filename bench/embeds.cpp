// Web embeds over a busy room: one composition overlay pass of a 512 x 384 room with three
// embeds and 50 users of 9 props each (goal: under 3 ms), and the room picture of a
// 300 x 200 spot for a see-through page as a data URL (goal: under 4 ms and within 1.5
// times a plain gdk-pixbuf JPEG encode and Base64 of the same crop, run beside it).
#include <benchmark/benchmark.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <chrono>
#include <memory>

#include "bench/BusyRoom.h"
#include "core/Pref.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "props/PropCache.h"
#include "room/TheRoom.h"
#include "room/model/PictureInfo.h"

namespace {

using kc_bench::Solid;

// A photo-like background, so the JPEG encoder has real work.
std::shared_ptr<fw::Picture> Noisy(int64_t w, int64_t h) {
  auto p = fw::Picture::New(w, h, 32);
  uint32_t* px = p->PixelsForOverwrite();
  uint32_t seed = 7;
  for (int64_t i = 0; i < w * h; ++i) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t x = uint32_t(i % w), y = uint32_t(i / w);
    px[i] = 0xFF000000u | (((x * 2 + (seed >> 28)) & 255) << 16) | (((y * 3 + (seed >> 26)) & 255) << 8) | ((x + y) & 255);
  }
  return p;
}

struct EmbedRoom {
  TheRoom room;
  std::vector<std::shared_ptr<PropInfo>> loose;
  std::vector<std::shared_ptr<DoorInfo>> embeds;

  explicit EmbedRoom(int64_t users) {
    Pref::ResetToInitialValues();
    room.SetBackground(Noisy(512, 384));
    uint32_t seed = 42;
    auto next = [&](uint32_t m) { return int64_t(((seed = seed * 1103515245u + 12345u) >> 8) % m); };
    auto shown = [](std::shared_ptr<PropInfo> p) {
      p->fadein = 10;
      return p;
    };
    kc_bench::AddBusyUsers(room, users, 512, 384, next);
    for (int i = 0; i < 20; ++i) {
      loose.push_back(shown(std::make_shared<PropInfo>(100 + i, 0u, 0, 0, 0, Solid(44, 44, fw::Color::RGB(0, 150, 0)))));
      room.loosepropsid.push_back(i == 0 ? 0 : 100 + i);
      room.loosepropsx.push_back(next(512));
      room.loosepropsy.push_back(next(384));
    }
    PropM::ResetPropCache();
    for (const auto& p : loose) PropM::prop.insert(PropM::prop.begin(), p);
    auto pic = std::make_shared<PictureInfo>();
    pic->id = 7;
    pic->image = Solid(48, 48, fw::Color::RGB(200, 60, 200));
    room.PICTURES.push_back(pic);
    for (int i = 0; i < 10; ++i) {  // spot pictures on every layer, some in front of the embeds
      auto d = std::make_shared<DoorInfo>();
      d->parentroom = &room;
      d->x = next(480);
      d->y = next(350);
      d->Points = {0, 0, 0, 48, 0, 48, 48, 0, 48};
      d->doorPrep();
      d->drawlayer = uint8_t(i % 4);
      d->picPosition = 1;
      d->stateInfos.push_back(std::make_shared<DoorStateInfo>(7, 0, 0, false));
      room.door.push_back(d);
    }
    const int64_t boxes[3][4] = {{10, 10, 310, 210}, {320, 20, 500, 200}, {100, 220, 400, 370}};
    for (int i = 0; i < 3; ++i) {
      auto d = std::make_shared<DoorInfo>();
      d->id = 50 + i;
      d->parentroom = &room;
      d->x = boxes[i][0];
      d->y = boxes[i][1];
      const int64_t w = boxes[i][2] - boxes[i][0], h = boxes[i][3] - boxes[i][1];
      d->Points = {0, 0, 0, w, 0, w, h, 0, h};
      d->doorPrep();
      d->LeftEdge = boxes[i][0];
      d->TopEdge = boxes[i][1];
      d->RightEdge = boxes[i][2];
      d->BottomEdge = boxes[i][3];
      d->drawlayer = uint8_t(i);  // layers 0, 1 and 2: users, tags and bubbles over them
      d->webViewerActive = true;
      d->webViewHandle = i + 1;
      room.door.insert(room.door.begin() + 5 * i, d);
      embeds.push_back(d);
    }
  }
  ~EmbedRoom() {
    room.door.clear();
    PropM::ResetPropCache();
  }
};

void BM_CompositionPass(benchmark::State& state) {
  EmbedRoom r(50);
  for (auto _ : state) {
    r.room.mLastCompMicros = 0;  // past the 80 ms floor
    r.room.RenderCompositionOverlay();
    benchmark::DoNotOptimize(r.room.mMacCompOverlay);
  }
  state.counters["goal_ms"] = 3;
}
BENCHMARK(BM_CompositionPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// The spot's room picture as the page gets it, and a plain encode of the same crop.
void BM_RoomBgDataURL(benchmark::State& state) {
  EmbedRoom r(50);
  auto spot = r.embeds[0];  // 300 x 200 on layer 0
  size_t bytes = 0;
  for (auto _ : state) bytes = spot->BuildRoomBgDataURL(false).size();
  state.counters["url_bytes"] = double(bytes);
  state.counters["goal_ms"] = 4;
}
BENCHMARK(BM_RoomBgDataURL)->Unit(benchmark::kMillisecond)->UseRealTime();

GdkPixbuf* PixbufOf(fw::Picture& p) {
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, int(p.Width()), int(p.Height()));
  const uint32_t* src = p.Pixels();
  const int stride = gdk_pixbuf_get_rowstride(pb);
  guchar* dst = gdk_pixbuf_get_pixels(pb);
  for (int64_t y = 0; y < p.Height(); ++y)
    for (int64_t x = 0; x < p.Width(); ++x) {
      const uint32_t v = src[y * p.Width() + x];
      guchar* o = dst + y * stride + x * 3;
      o[0] = guchar(v >> 16);
      o[1] = guchar(v >> 8);
      o[2] = guchar(v);
    }
  return pb;
}

double PlainEncodeUs(GdkPixbuf* room, int x, int y, int w, int h, int rounds) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    GdkPixbuf* crop = gdk_pixbuf_new_subpixbuf(room, x, y, w, h);
    gchar* buf = nullptr;
    gsize size = 0;
    gdk_pixbuf_save_to_buffer(crop, &buf, &size, "jpeg", nullptr, nullptr);
    gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(buf), size);
    benchmark::DoNotOptimize(text);
    g_free(text);
    g_free(buf);
    g_object_unref(crop);
  }
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / rounds;
}

void BM_PlainJpegBase64(benchmark::State& state) {
  EmbedRoom r(50);
  auto spot = r.embeds[0];
  GdkPixbuf* room = PixbufOf(*r.room.RoomUnderEmbedPicture(spot.get()));
  for (auto _ : state) benchmark::DoNotOptimize(PlainEncodeUs(room, 10, 10, 300, 200, 1));
  // Both measured here, back to back, for the ratio.
  const int rounds = 30;
  const double plain = PlainEncodeUs(room, 10, 10, 300, 200, rounds);
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) benchmark::DoNotOptimize(spot->BuildRoomBgDataURL(false));
  const double ours = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / rounds;
  state.counters["ours_over_plain"] = ours / plain;
  state.counters["ratio_goal"] = 1.5;
  g_object_unref(room);
}
BENCHMARK(BM_PlainJpegBase64)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
