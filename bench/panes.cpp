// The animated prop editor panes' picture passes: chroma key of a 400 x 400 frame in hue
// mode (target: under 3 ms), beside a plain loop doing the same arithmetic on the same
// buffer (ratio at most 1.3); a heart mask of 220 x 220 turned 30 degrees (under 2 ms);
// keying 180 frames of 220 x 220 (under 150 ms); one colour-adjust preview step of the
// dialog (under 1 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/ChromaKey.h"
#include "graphics/MyPicture.h"
#include "graphics/ShapeMask.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Slider.h"
#include "platform/loop/Loop.h"
#include "windows/animedit/PropEditorColorAdjust.h"

namespace {

// A green screen with a coloured figure and grey shading: every branch of the pass runs.
std::vector<uint32_t> Frame(int64_t w, int64_t h) {
  std::vector<uint32_t> words(size_t(w * h));
  for (int64_t y = 0; y < h; ++y)
    for (int64_t x = 0; x < w; ++x) {
      const uint32_t n = uint32_t((x * 7 + y * 13) % 61);
      uint32_t v;
      if ((x / 16 + y / 16) % 3 == 0) v = 0xFF000000u | (20 + n) << 16 | (180 + n) << 8 | (30 + n);  // green
      else if ((x / 16 + y / 16) % 3 == 1) v = 0xFF000000u | (90 + n) * 0x010101u;                   // grey
      else v = 0xFF000000u | (200 + n / 2) << 16 | (40 + n) << 8 | (100 + n);                        // pink
      words[size_t(y * w + x)] = v;
    }
  return words;
}

std::shared_ptr<MyPicture> Picture(int64_t w, int64_t h) {
  auto p = MyPicture::New(w, h);
  auto native = fw::Picture::New(w, h);
  const auto words = Frame(w, h);
  std::copy(words.begin(), words.end(), native->PixelsForWriting());
  p->mNativePic = native;
  return p;
}

}  // namespace

static void BM_ChromaKeyHue400(benchmark::State& state) {
  auto frame = Picture(400, 400);
  for (auto _ : state) benchmark::DoNotOptimize(ChromaKey::BakeChromaKey(frame, 0, 255, 0, 20, 20));
}
BENCHMARK(BM_ChromaKeyHue400)->Unit(benchmark::kMillisecond);

// The same keying as a plain loop over the same words into a new buffer: hue of key and
// pixel, folded distance, cut or feather.
static void BM_ChromaKeyHue400_PlainLoop(benchmark::State& state) {
  auto frame = Picture(400, 400);
  const uint32_t* src = frame->mNativePic->Pixels();
  const size_t n = 400 * 400;
  auto hue = [](int r, int g, int b, int mx, int delta) {
    double h = mx == r ? double(g - b) / delta * 60 : mx == g ? double(b - r) / delta * 60 + 120 : double(r - g) / delta * 60 + 240;
    return h < 0 ? h + 360 : h;
  };
  const double keyHue = 120, tol = 18, fth = 18;
  for (auto _ : state) {
    std::vector<uint32_t> dst(n);
    for (size_t i = 0; i < n; ++i) {
      const uint32_t p = src[i];
      const int R = int(p >> 16 & 255), G = int(p >> 8 & 255), B = int(p & 255);
      const int mx = std::max({R, G, B}), mn = std::min({R, G, B});
      double d = 1000000.0;
      if (mx - mn >= 24) {
        d = std::fabs(hue(R, G, B, mx, mx - mn) - keyHue);
        if (d > 180) d = 360 - d;
      }
      if (d <= tol) dst[i] = 0;
      else if (d <= tol + fth) dst[i] = uint32_t(std::clamp<int64_t>(int64_t((p >> 24) * ((d - tol) / fth)), 0, 255)) << 24 | (p & 0xFFFFFFu);
      else dst[i] = p;
    }
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_ChromaKeyHue400_PlainLoop)->Unit(benchmark::kMillisecond);

static void BM_HeartMask220Turned30(benchmark::State& state) {
  auto frame = Picture(220, 220);
  for (auto _ : state) benchmark::DoNotOptimize(ShapeMask::ApplyShapeMask(frame, ShapeMask::Heart, 0, 0, 219, 219, 30));
}
BENCHMARK(BM_HeartMask220Turned30)->Unit(benchmark::kMillisecond);

static void BM_ChromaKey180Frames220(benchmark::State& state) {
  std::vector<std::shared_ptr<MyPicture>> frames;
  for (int i = 0; i < 180; ++i) frames.push_back(Picture(220, 220));
  for (auto _ : state)
    for (auto& f : frames) benchmark::DoNotOptimize(ChromaKey::BakeChromaKey(f, 0, 255, 0, 20, 10));
}
BENCHMARK(BM_ChromaKey180Frames220)->Unit(benchmark::kMillisecond);

// One slider step of the colour adjust dialog on a 220 x 220 frame: the value stored, the
// labels written, the preview baked and its repaint requested.
static void BM_ColorAdjustPreviewStep(benchmark::State& state) {
  fw::Application::StartForTests();
  auto d = PropEditorColorAdjust::Instance();
  d->SetupPreview(Picture(220, 220));
  int64_t v = 0;
  for (auto _ : state) d->sldHue()->SetValue(++v % 360 - 180);
  d->Close();
  fw::DoEvents(10);
}
BENCHMARK(BM_ColorAdjustPreviewStep)->Unit(benchmark::kMillisecond);
