// The codecs beside the plain libraries doing the same work: a 100-frame 320×240 animated
// WebP decoded by WebPCodec against libwebp's own WebPAnimDecoder loop copying each canvas
// (goal: within 1.5×), 100 GIF frames of 320×240 made into pictures through
// LinuxGdkPixbuf against a plain gdk-pixbuf iterator loop copying each pixbuf (goal: within
// 1.5×), and the decoded-animation cache's frame-0 hit, header and one 320×240 lossless
// frame, as a room entered again reads before it shows its animated WebP (under 3 ms).
// The "x_plain" counter is ours over the plain loop's best time.
#include <benchmark/benchmark.h>

#include "bench/BestOf.h"
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <unistd.h>
#include <webp/demux.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "core/Globals.h"
#include "graphics/LinuxGdkPixbuf.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCache.h"
#include "graphics/WebPCodec.h"
#include "platform/draw/Picture.h"
#include "platform/files/BinaryStream.h"
#include "tests/graphics/GifFixture.h"

namespace {

constexpr int kW = 320, kH = 240, kFrames = 100;

using kc_bench::BestOf;

// Ours, timed by the benchmark, and the ratio to the plain loop.
void AgainstPlain(benchmark::State& state, const std::function<bool()>& ours, const std::function<void()>& plain) {
  const double plainSeconds = BestOf(plain);
  double total = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!ours()) {
      state.SkipWithError("nothing decoded (WebP bridge missing?)");
      return;
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++runs;
  }
  if (runs > 0 && plainSeconds > 0) state.counters["x_plain"] = total / double(runs) / plainSeconds;
}

std::string HundredFrameWebP() {
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (int f = 0; f < kFrames; ++f) {
    auto pic = MyPicture::New(kW, kH);
    uint32_t* px = pic->mNativePic->PixelsForWriting();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) px[y * kW + x] = 0xFF000000u | uint32_t(((x + f * 3) & 0xFF) << 16) | uint32_t((y & 0xFF) << 8);
    frames.push_back(pic);
  }
  return WebPCodec::EncodeAnimated(frames, std::vector<int64_t>(kFrames, 40), 75, 0);
}

void WebPDecodeAnimatedBesideLibwebp(benchmark::State& state) {
  const std::string bytes = HundredFrameWebP();
  if (bytes.empty()) {
    state.SkipWithError("no WebP encoder (WebP bridge missing?)");
    return;
  }
  AgainstPlain(
      state,
      [&] {
        std::vector<int64_t> delays;
        int64_t loops = 0;
        auto frames = WebPCodec::DecodeAnimated(bytes, delays, loops);
        benchmark::DoNotOptimize(frames.data());
        return frames.size() == size_t(kFrames);
      },
      [&] {
        WebPData data { reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() };
        WebPAnimDecoderOptions options;
        WebPAnimDecoderOptionsInit(&options);
        options.color_mode = MODE_BGRA;
        WebPAnimDecoder* dec = WebPAnimDecoderNew(&data, &options);
        std::vector<std::vector<uint8_t>> copies;
        uint8_t* canvas = nullptr;
        int timestamp = 0;
        while (dec && WebPAnimDecoderHasMoreFrames(dec) && WebPAnimDecoderGetNext(dec, &canvas, &timestamp))
          copies.emplace_back(canvas, canvas + size_t(kW) * kH * 4);
        WebPAnimDecoderDelete(dec);
        benchmark::DoNotOptimize(copies.data());
      });
}
BENCHMARK(WebPDecodeAnimatedBesideLibwebp)->Unit(benchmark::kMillisecond);

void GifFramesBesideGdkPixbuf(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("kc-bench-gif-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::vector<giftest::Frame> frames;
  for (int i = 0; i < kFrames; ++i) frames.push_back({i % 4, 10});
  const std::string path = giftest::Write(dir / "hundred.gif", giftest::Bytes(kW, kH, frames));
  // Each frame is shown 100 ms: stepping the clock that far moves one frame on.
  AgainstPlain(
      state,
      [&] {
        auto anim = LinuxGdkPixbuf::LoadAnimation(path);
        if (!anim) return false;
        int64_t clock = 0;
        auto iter = anim->IterAt(clock);
        int made = 0;
        for (int f = 0; iter && f < kFrames; ++f, clock += 100000) {
          iter->Advance(clock);
          if (LinuxGdkPixbuf::PixbufToPicture(*iter)) ++made;
        }
        return made == kFrames;
      },
      [&] {
        GdkPixbufAnimation* anim = gdk_pixbuf_animation_new_from_file(path.c_str(), nullptr);
        if (!anim) return;
        // gdk-pixbuf's iterator still takes GLib's old time value
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GTimeVal clock { 0, 0 };
        GdkPixbufAnimationIter* iter = gdk_pixbuf_animation_get_iter(anim, &clock);
        for (int f = 0; f < kFrames; ++f) {
          g_time_val_add(&clock, 100000);
          gdk_pixbuf_animation_iter_advance(iter, &clock);
          GdkPixbuf* copy = gdk_pixbuf_copy(gdk_pixbuf_animation_iter_get_pixbuf(iter));
          benchmark::DoNotOptimize(copy);
          g_object_unref(copy);
        }
        G_GNUC_END_IGNORE_DEPRECATIONS
        g_object_unref(iter);
        g_object_unref(anim);
      });
  fs::remove_all(dir);
}
BENCHMARK(GifFramesBesideGdkPixbuf)->Unit(benchmark::kMillisecond);

void KccFrame0Hit(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("kc-bench-kcc-" + std::to_string(getpid()));
  fs::create_directories(dir / "Media" / "srv" / "Pictures");
  Globals::App.UserSupport = fw::FolderItem(dir.string());
  fs::path src = dir / "Media" / "srv" / "Pictures" / "bg.webp";
  std::ofstream(src, std::ios::binary) << "source bytes";
  fw::FolderItem source(src.string());
  auto frame = MyPicture::New(320, 240);
  uint32_t* px = frame->mNativePic->PixelsForWriting();
  for (int i = 0; i < 320 * 240; ++i) px[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  WebPCache::Save(source, {frame, frame}, {100, 100}, 320, 240, 0);
  for (auto _ : state) {
    std::shared_ptr<MyPicture> f0;
    int64_t delay, w, h, loops, remaining;
    std::shared_ptr<fw::BinaryStream> stream;
    if (!WebPCache::LoadFrame0Only(source, f0, delay, w, h, loops, remaining, stream)) {
      state.SkipWithError("no cache hit (WebP bridge missing?)");
      break;
    }
    stream->Close();
    benchmark::DoNotOptimize(f0);
  }
  fs::remove_all(dir);
}
BENCHMARK(KccFrame0Hit)->Unit(benchmark::kMillisecond);

}  // namespace

