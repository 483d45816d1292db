// The decoration store's costs: what 50 still decorations add to a room's paint, beside 50
// plain cairo scaled paints of the same pictures; a 24-frame animation decoded to its end
// in the store's steps, beside libwebp's own loop; the folder scan over 200 stored PNGs.
#include <benchmark/benchmark.h>

#include "bench/BestOf.h"
#include <cairo.h>
#include <unistd.h>
#include <webp/demux.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "bench/BusyRoom.h"
#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "props/decorations/DecorationManager.h"

namespace {

namespace DM = DecorationManager;

using kc_bench::BestOf;

std::string Png(int w, int h, uint32_t argb) {
  auto p = fw::Picture::New(w, h, 32);
  uint32_t* px = p->PixelsForOverwrite();
  for (int i = 0; i < w * h; ++i) px[i] = argb ^ uint32_t(i * 2654435761u & 0x0000FF);
  return p->ToData(fw::Picture::FormatPNG).ToString();
}

// A busy room of 50 users, each wearing a decoration of its own (100 x 30) or none.
struct DecoratedRoom {
  TheRoom room;
  // Both variants draw the same random numbers, since the generator starts from a fixed seed and
  // the decorations are added after the users are placed; so the two frames differ by the
  // decorations alone.
  explicit DecoratedRoom(bool decorated) {
    DM::ResetForTests();
    room.SetBackground(kc_bench::Solid(512, 384, fw::Color::RGB(30, 60, 120)));
    uint32_t seed = 99;
    // A linear congruential generator wrapping at 32 bits. The shift drops the low bits, which
    // repeat quickly, and the remainder gives 0 to n - 1: from seed 99 the first call with n = 460
    // gives 164. n must not be 0.
    auto next = [&](uint32_t n) { return int64_t((seed = seed * 1103515245u + 12345u) >> 8) % n; };
    kc_bench::AddBusyUsers(room, 50, 460, 330, next);
    for (auto& u : room.user) {
      if (!decorated) continue;
      u->currentDecorationID = 1000 + u->userid;
      DM::CacheInMemory(u->currentDecorationID, "", "", "", Png(100, 30, 0xFF804020u + uint32_t(u->userid)));
    }
  }
  ~DecoratedRoom() {
    room.Destroy();
    DM::ResetForTests();
  }
};

// The room's whole frame with and without the decorations; the difference is what they add.
void RoomPaintWithFiftyDecorations(benchmark::State& state) {
  const bool decorated = state.range(0) != 0;
  DecoratedRoom r(decorated);
  for (auto _ : state) {
    r.room.PAINTROOM();
    benchmark::DoNotOptimize(r.room.bufferDbl.get());
  }
  state.SetLabel(decorated ? "50 decorations" : "no decorations");
}
BENCHMARK(RoomPaintWithFiftyDecorations)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 50 PaintFor calls on a 512 x 384 picture against cairo scaling the same 50 pictures into
// the same boxes; the ratio is reported.
void FiftyPaintForBesideCairo(benchmark::State& state) {
  DecoratedRoom r(true);
  auto target = fw::Picture::New(512, 384, 32);
  auto& g = *target->Graphics();
  std::vector<std::array<int64_t, 4>> tags;
  for (auto& u : r.room.user) tags.push_back({u->NameXbounds(u->x), u->NameYbounds(u->y), 60, 14});
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 512, 384);
  cairo_t* cr = cairo_create(surface);
  std::vector<cairo_surface_t*> sources;
  for (auto& u : r.room.user) {
    auto pic = DM::GetByID(u->currentDecorationID)->PIC->mNativePic;
    // Borrowed pointers: the surfaces belong to the store's pictures and are not destroyed below.
    // r must therefore outlive their use, since its destructor resets the store.
    sources.push_back(static_cast<cairo_surface_t*>(pic->NativeSurface()));
  }
  const double plain = BestOf([&] {
    for (int k = 0; k < 10; ++k)
      for (size_t i = 0; i < tags.size(); ++i) {
        int64_t x, y, w, h;
        // Asks the store for the target box, so that cairo fills the same area; this call counts
        // towards the plain time.
        DM::ComputeTargetRect(nullptr, tags[i][0], tags[i][1], tags[i][2], tags[i][3], x, y, w, h);
        cairo_save(cr);
        cairo_translate(cr, double(x), double(y));
        // Maps the 100 x 30 source onto the box: w = 150 gives a factor of 1.5, and the 100 x 30
        // rectangle below then covers exactly w by h.
        cairo_scale(cr, double(w) / 100.0, double(h) / 30.0);
        cairo_set_source_surface(cr, sources[i], 0, 0);
        // Repeats the edge pixels outward, because with cairo's default a scaled picture fades to
        // transparent at its border. The setting belongs to the current source, so it follows
        // cairo_set_source_surface.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, 0, 0, 100, 30);
        cairo_fill(cr);
        cairo_restore(cr);
      }
  }) / 10;
  double total = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < tags.size(); ++i)
      DM::PaintFor(g, tags[i][0], tags[i][1], tags[i][2], tags[i][3], r.room.user[i]->currentDecorationID, 0, 1.0, -1);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++runs;
  }
  state.counters["ratio_to_cairo"] = runs ? total / double(runs) / plain : 0;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(FiftyPaintForBesideCairo)->Unit(benchmark::kMicrosecond);

// A 24-frame 512 x 128 animation decoded in the store's 16 ms steps (run back to back),
// beside libwebp's animation decoder copying each canvas.
void FrameDecodeBesideLibwebp(benchmark::State& state) {
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (int f = 0; f < 24; ++f) {
    auto pic = MyPicture::New(int64_t(512), int64_t(128));
    uint32_t* px = pic->mNativePic->PixelsForWriting();
    // Red ramps along x and slides by 7 a frame, so each frame differs from the one before: x = 10
    // in frame 3 gives 31. y << 1 reaches 254 at most and stays within blue.
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 512; ++x) px[y * 512 + x] = 0xFF000000u | uint32_t(((x + f * 7) & 0xFF) << 16) | uint32_t(y << 1);
    frames.push_back(pic);
  }
  const std::string bytes = WebPCodec::EncodeAnimated(frames, std::vector<int64_t>(24, 40), 80, 0);
  if (bytes.empty()) {
    state.SkipWithError("no WebP encoder (WebP bridge missing?)");
    return;
  }
  DM::ResetForTests();
  DM::CacheInMemory(5, "", "", "", bytes);
  auto deco = DM::GetByID(5);
  const double plain = BestOf([&] {
    // WebPData points into bytes without copying it, so the string has to live until the decoder
    // is deleted.
    WebPData data {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_BGRA;
    WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &options);
    std::vector<std::vector<uint8_t>> copies;
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    // The canvas belongs to the decoder and is overwritten by the next frame, so each one is
    // copied out: 512 * 128 * 4 = 262,144 bytes. A null decoder skips the loop.
    while (dec && WebPAnimDecoderHasMoreFrames(dec) && WebPAnimDecoderGetNext(dec, &canvas, &timestamp))
      copies.emplace_back(canvas, canvas + size_t(512) * 128 * 4);
    WebPAnimDecoderDelete(dec);
    benchmark::DoNotOptimize(copies.data());
  });
  double total = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    DM::EnsureFullyDecoded(5);
    while (!deco->framesDecoded) DM::DecodeNextDecoFrame();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++runs;
    // A short decode would look fast, so the frame count is checked after each run; break, not
    // return, lets the reset at the end still happen.
    if (deco->webpFrames.size() != 24) {
      state.SkipWithError("the decode stopped short");
      break;
    }
    state.PauseTiming();
    // Cleared off the clock so that the next run has frames to decode; with the flag left set, the
    // step loop above would be passed over.
    deco->framesDecoded = false;
    state.ResumeTiming();
  }
  state.counters["ratio_to_libwebp"] = runs ? total / double(runs) / plain : 0;
  DM::ResetForTests();
}
BENCHMARK(FrameDecodeBesideLibwebp)->Unit(benchmark::kMillisecond);

// The start-up's scan of a folder of 200 stored PNG decorations of 100 x 30.
void InitOverTwoHundredPngs(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path data = fs::temp_directory_path() / ("kc-bench-deco-" + std::to_string(getpid()));
  fs::create_directories(data / "decorations");
  for (int i = 0; i < 200; ++i) {
    // Adding i changes blue alone, from 0x30 up to 0xF7, so no two pictures are equal; equal ones
    // would share an ID and a file.
    const std::string png = Png(100, 30, 0xFF102030u + uint32_t(i));
    std::ofstream(data / "decorations" / (std::to_string(DM::ComputeIDFromPNG(png)) + ".png"), std::ios::binary) << png;
  }
  const fw::FolderItem saved = Globals::App.UserSupport;
  Globals::App.UserSupport = fw::FolderItem(data.string());
  for (auto _ : state) {
    // The reset goes before Init in each run so that the scan starts over; its cost is inside the
    // timing.
    DM::ResetForTests();
    DM::Init();
    benchmark::DoNotOptimize(DM::mDecos->size());
  }
  state.counters["decorations"] = double(DM::mDecos->size());
  DM::ResetForTests();
  Globals::App.UserSupport = saved;
  fs::remove_all(data);
}
BENCHMARK(InitOverTwoHundredPngs)->Unit(benchmark::kMillisecond);

}  // namespace
