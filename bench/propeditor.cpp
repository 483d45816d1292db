// The prop editor's hot paths on a 220 x 220 prop: a whole repaint of the edit canvas at
// zoom 8 over the checkerboard (target: under 8 ms), beside plain cairo scaling the same
// picture with a nearest filter over the same checkerboard (ratio target: 1.5 or less); one
// drag step of a pen of size 100 across 50 pixels (under 1 ms); a bucket fill of the whole
// picture (under 2 ms); the title step of a 20-bit prop (under 1 ms), beside plain zlib
// compress2 of the same encoding. Runs under an X display (xvfb-run) for the window.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "core/Pref.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/loop/Loop.h"
#include "props/PropM.h"
#include "windows/propeditor/PropEditor.h"
#include "windows/propeditor/PropEditorState.h"

namespace {

std::vector<uint32_t> Words220() {
  std::vector<uint32_t> w(220 * 220);
  for (size_t i = 0; i < w.size(); ++i) w[i] = (i % 7 == 0) ? 0x80FF8000u : (i % 5 == 0 ? 0u : 0xFF2040C0u);
  return w;
}

std::shared_ptr<PropEditor> Editor() {
  fw::Application::StartForTests();
  Pref::editcheckerboard = true;
  auto w = PropEditor::Instance();
  const auto words = Words220();
  w->prop = PropEditorState::FromWords(220, 220, words.data());
  w->legacyprop = false;
  w->magnify = 8;
  w->UpdateBuffer();
  fw::DoEvents(10);
  return w;
}

}  // namespace

static void BM_RepaintZoom8(benchmark::State& state) {
  auto w = Editor();
  auto c = w->Canvas2();
  auto target = fw::Picture::New(c->Width(), c->Height());
  auto g = target->Graphics();
  for (auto _ : state) {
    w->UpdateRect(*g);
    benchmark::ClobberMemory();
  }
  w->Close();
}
BENCHMARK(BM_RepaintZoom8)->Unit(benchmark::kMillisecond);

// The same view in plain cairo: the grey field, the checkerboard, the picture scaled by 8
// with a nearest filter over it, all clipped by the canvas.
static void BM_RepaintZoom8_PlainCairo(benchmark::State& state) {
  const int s = 220, m = 8, bw = s * m;
  std::vector<uint32_t> words = Words220();
  for (auto& v : words) {  // cairo wants premultiplied words
    const uint32_t a = v >> 24;
    const auto p = [&](int shift) { return ((v >> shift) & 255) * a / 255; };
    v = a << 24 | p(16) << 16 | p(8) << 8 | p(0);
  }
  cairo_surface_t* src = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(words.data()),
                                                             CAIRO_FORMAT_ARGB32, s, s, s * 4);
  cairo_surface_t* checker = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bw, bw);
  {
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(checker));
    for (int y = 0; y < bw; ++y)
      for (int x = 0; x < bw; ++x) px[y * bw + x] = (y / 10 + x / 10) % 2 ? 0xFFCCCCCCu : 0xFFFFFFFFu;
    cairo_surface_mark_dirty(checker);
  }
  cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 304, 286);
  for (auto _ : state) {
    cairo_t* c = cairo_create(canvas);
    cairo_set_source_rgb(c, 0.75, 0.75, 0.75);
    cairo_paint(c);
    cairo_set_source_surface(c, checker, -24, -33);
    cairo_paint(c);
    cairo_translate(c, -24, -33);
    cairo_scale(c, m, m);
    cairo_set_source_surface(c, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_NEAREST);
    cairo_paint(c);
    cairo_destroy(c);
    cairo_surface_flush(canvas);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(canvas));
  }
  cairo_surface_destroy(canvas);
  cairo_surface_destroy(checker);
  cairo_surface_destroy(src);
}
BENCHMARK(BM_RepaintZoom8_PlainCairo)->Unit(benchmark::kMillisecond);

static void BM_PenDragStep(benchmark::State& state) {
  PropEditorState s;
  const auto words = Words220();
  s.prop = PropEditorState::FromWords(220, 220, words.data());
  int64_t k = 0;
  for (auto _ : state) {
    const int64_t y = 60 + (k++ % 100);
    s.Stroke(80, y, 130, y, 100, false, fw::Color::RGB(255, 0, 0));
  }
}
BENCHMARK(BM_PenDragStep)->Unit(benchmark::kMicrosecond);

static void BM_BucketFill220(benchmark::State& state) {
  PropEditorState s;
  std::vector<uint32_t> words(220 * 220, 0xFF102030u);
  s.prop = PropEditorState::FromWords(220, 220, words.data());
  bool red = true;
  for (auto _ : state) {
    s.MacFloodFillPaint(110, 110, false, 0, red ? fw::Color::RGB(255, 0, 0) : fw::Color::RGB(0, 0, 255));
    red = !red;
  }
}
BENCHMARK(BM_BucketFill220)->Unit(benchmark::kMillisecond);

static void BM_Title20Bit(benchmark::State& state) {
  const auto words = Words220();
  auto pic = PropEditorState::FromWords(220, 220, words.data());
  for (auto _ : state) benchmark::DoNotOptimize(PropEditorState::MeasureFormat(0x40, *pic));
}
BENCHMARK(BM_Title20Bit)->Unit(benchmark::kMicrosecond);

static void BM_Title20Bit_PlainZlib(benchmark::State& state) {
  const auto words = Words220();
  auto pic = PropEditorState::FromWords(220, 220, words.data());
  const std::string data = PropM::propencode20BIT(*pic);
  std::vector<unsigned char> out(compressBound(uLong(data.size())));
  for (auto _ : state) {
    uLongf n = uLongf(out.size());
    compress2(out.data(), &n, reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), Z_DEFAULT_COMPRESSION);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_Title20Bit_PlainZlib)->Unit(benchmark::kMicrosecond);
