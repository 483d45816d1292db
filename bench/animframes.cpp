// The animated prop editor's model on its hot paths: one preview composition (showFrame)
// with onion skin and 16 layers (target: under 2 ms); burning 5 text and 8 sticker layers
// into 180 frames of 220 x 220 (under 200 ms); turning those 180 frames a quarter (under
// 40 ms), beside a plain loop over the same 32-bit buffers (ratio 1.5 or less); one
// tracking frame of 49 x 49 candidates (under 5 ms).
#include <benchmark/benchmark.h>

#include "bench/BestOf.h"

#include <chrono>
#include <functional>
#include <vector>

#include "graphics/AnimFrames.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "windows/animedit/AnimFramesState.h"

namespace {

std::shared_ptr<MyPicture> Frame(int64_t w, int64_t h, uint32_t seed) {
  auto p = MyPicture::New(w, h, GdiPlus::Format32bppARGB);
  uint32_t* px = p->mNativePic->PixelsForOverwrite();
  for (int64_t i = 0; i < w * h; ++i) px[i] = 0xFF000000u | ((uint32_t(i) * 2654435761u + seed) & 0xFFFFFF);
  return p;
}

std::vector<std::shared_ptr<MyPicture>> Frames(int n) {
  std::vector<std::shared_ptr<MyPicture>> out;
  for (int i = 0; i < n; ++i) out.push_back(Frame(220, 220, uint32_t(i)));
  return out;
}

// 5 text layers and 8 stickers spread over the square, each with two keyframes.
std::vector<std::shared_ptr<OverlayItem>> Layers(int texts, int stickers) {
  std::vector<std::shared_ptr<OverlayItem>> out;
  for (int i = 0; i < texts + stickers; ++i) {
    auto o = std::make_shared<OverlayItem>(i < texts ? OverlayItem::kText : OverlayItem::kSticker);
    o->text = "Layer " + std::to_string(i);
    o->hasShadow = i % 2 == 0;
    o->stickerImage = Frame(48, 48, uint32_t(100 + i));
    o->x = 0.1f + 0.06f * float(i);
    o->y = 0.2f + 0.05f * float(i);
    o->angle = i < texts ? 0.0f : float(i * 15);
    o->SetKeyframeAtPose(0, o->x, o->y, o->angle, 100, 1, 0);
    o->SetKeyframeAtPose(179, 1 - o->x, o->y, i < texts ? 0.0f : o->angle + 90, 60, 1, 3);
    out.push_back(o);
  }
  return out;
}

using kc_bench::BestOf;

}  // namespace

static void ShowFrameOnionSixteenLayers(benchmark::State& state) {
  AnimFramesState s;
  s.allFrames = Frames(30);
  s.allDelays.assign(30, 100);
  s.trimEnd = 29;
  s.showOnion = true;
  s.ctl.chkHead = false;
  s.overlays = Layers(8, 8);
  s.selectedOverlay = 3;
  s.showGrid = true;
  int64_t frame = 0;
  for (auto _ : state) {
    s.currentFrame = frame++ % 30;
    s.showFrame();
    benchmark::DoNotOptimize(s.displaypic.get());
  }
}
BENCHMARK(ShowFrameOnionSixteenLayers)->Unit(benchmark::kMillisecond);

static void BurnThirteenLayersInto180Frames(benchmark::State& state) {
  AnimFramesState s;
  s.overlays = Layers(5, 8);
  std::vector<int64_t> indexes;
  for (int i = 0; i < 180; ++i) indexes.push_back(i);
  for (auto _ : state) {
    state.PauseTiming();
    auto frames = Frames(180);
    state.ResumeTiming();
    s.burnOverlaysIntoFrames(frames, indexes);
    benchmark::DoNotOptimize(frames.back().get());
  }
}
BENCHMARK(BurnThirteenLayersInto180Frames)->Unit(benchmark::kMillisecond);

static void Rotate180FramesBesidePlainLoop(benchmark::State& state) {
  auto frames = Frames(180);
  // The plain loop: each frame's words turned into a new buffer of the same size.
  std::vector<std::vector<uint32_t>> src, dst(180, std::vector<uint32_t>(220 * 220));
  for (auto& f : frames) src.emplace_back(f->mNativePic->Pixels(), f->mNativePic->Pixels() + 220 * 220);
  const double plain = BestOf([&] {
    for (size_t k = 0; k < src.size(); ++k) {
      const uint32_t* in = src[k].data();
      uint32_t* out = dst[k].data();
      for (int64_t y = 0; y < 220; ++y)
        for (int64_t x = 0; x < 220; ++x) out[x * 220 + (219 - y)] = in[y * 220 + x];
    }
    benchmark::DoNotOptimize(dst.back().data());
  });
  double total = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    AnimFrames::RotateFrames(frames, true);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++runs;
  }
  state.counters["ratio_to_plain_loop"] = runs ? total / double(runs) / plain : 0;
}
BENCHMARK(Rotate180FramesBesidePlainLoop)->Unit(benchmark::kMillisecond);

static void OneTrackingFrame(benchmark::State& state) {
  // Noise: most candidates are given up within a row or two, the true one runs whole.
  auto a = Frame(220, 220, 7), b = Frame(220, 220, 7);
  const auto ga = AnimFrames::GrayImage(*a);
  const auto templ = AnimFrames::CutTemplate(ga, 220, 110, 110);
  for (auto _ : state) {
    const auto gb = AnimFrames::GrayImage(*b);
    auto m = AnimFrames::BlockMatch(gb, 220, 220, templ, 110, 110, 24);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(OneTrackingFrame)->Unit(benchmark::kMillisecond);
