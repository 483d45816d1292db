// Drawing costs that a room frame pays: props composited into the buffer, a full fill,
// text measuring one name or one character at a time, reading pixels after drawing, and a
// curved outline reaching millions of pixels past the buffer, cut down before it is drawn,
// and text in fonts and texts a room names anew.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/draw/Graphics.h"
#include "platform/draw/GraphicsPath.h"
#include "platform/draw/Picture.h"
#include "platform/draw/RGBSurface.h"

namespace {

std::vector<std::shared_ptr<fw::Picture>> props(int n) {
  std::vector<std::shared_ptr<fw::Picture>> out;
  for (int i = 0; i < n; ++i) {
    auto p = fw::Picture::New(44, 44);
    for (int y = 0; y < 44; ++y) {
      for (int x = 0; x < 44; ++x) {
        int transparency = (x + y + i) % 3 == 0 ? 255 : (x * 6) % 256;
        p->RGBSurface()->SetPixel(x, y, fw::Color::RGB(x * 5, y * 5, i * 5, transparency));
      }
    }
    out.push_back(std::move(p));
  }
  return out;
}

void BM_Draw50TransparentProps(benchmark::State& state) {
  auto pictures = props(50);
  fw::Picture buffer(512, 384);
  auto g = buffer.Graphics();
  for (auto _ : state) {
    for (size_t i = 0; i < pictures.size(); ++i) g->DrawPicture(*pictures[i], double(i * 9 % 468), double(i * 7 % 340));
    benchmark::DoNotOptimize(buffer.NativeSurface());
  }
}
BENCHMARK(BM_Draw50TransparentProps);

void BM_FillWholeSurface(benchmark::State& state) {
  fw::Picture buffer(512, 384);
  auto g = buffer.Graphics();
  g->SetForeColor(fw::Color::RGB(30, 60, 90));
  for (auto _ : state) {
    g->FillRect(0, 0, 512, 384);
    benchmark::DoNotOptimize(buffer.NativeSurface());
  }
}
BENCHMARK(BM_FillWholeSurface);

void BM_1000CachedTextWidths(benchmark::State& state) {
  fw::Picture scratch(1, 1);
  auto g = scratch.Graphics();
  g->SetTextFont("System");
  g->SetTextSize(11);
  const std::vector<std::string> texts = {"Guest", "W", "i", "Someone with a long name", " ", "Wg", "a", "Keldar"};
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < 1000; ++i) sum += g->TextWidth(texts[size_t(i) % texts.size()]);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_1000CachedTextWidths);

// Reading a pixel right after drawing reads the whole surface back once.
void BM_PixelAfterDrawing(benchmark::State& state) {
  fw::Picture buffer(512, 384);
  auto g = buffer.Graphics();
  for (auto _ : state) {
    g->FillRect(10, 10, 5, 5);
    benchmark::DoNotOptimize(buffer.RGBSurface()->Pixel(11, 11));
  }
}
BENCHMARK(BM_PixelAfterDrawing);

// A spot's curved outline of 64 corners, each 2^24 rows above or below the buffer in turn,
// filled and framed: every curve crosses the buffer and is cut where it leaves what the
// buffer shows.
void BM_FarCurvedOutlineFilledAndFramed(benchmark::State& state) {
  fw::Picture buffer(512, 384);
  auto g = buffer.Graphics();
  constexpr double kFar = 1 << 24;
  fw::GraphicsPath path;
  path.MoveTo(0, -kFar);
  for (int k = 1; k <= 64; ++k) {
    const double x0 = 8.0 * (k - 1), x1 = 8.0 * k, y1 = k % 2 ? kFar : -kFar;
    path.CurveTo(x0 + 40, 0, x1 - 40, 384, x1, y1);
  }
  path.Close();
  g->SetPenSize(2);
  for (auto _ : state) {
    g->FillPath(path);
    g->DrawPath(path);
    benchmark::DoNotOptimize(buffer.NativeSurface());
  }
}
BENCHMARK(BM_FarCurvedOutlineFilledAndFramed);

// A text measured and drawn in fonts the cache keeps (range 64) or in more than it keeps
// (range 1024), each font asked in turn: past the bound every font is made again.
void BM_TextInRotatingFonts(benchmark::State& state) {
  fw::Picture buffer(200, 40);
  auto g = buffer.Graphics();
  const int fonts = int(state.range(0));
  std::vector<std::string> names;
  for (int i = 0; i < fonts; ++i) names.push_back("Room face " + std::to_string(i));
  int next = 0;
  for (auto _ : state) {
    g->SetTextFont(names[size_t(next)]);
    next = (next + 1) % fonts;
    benchmark::DoNotOptimize(g->TextWidth("Visitor"));
    g->DrawString("Visitor", 2, 30);
  }
  benchmark::DoNotOptimize(buffer.NativeSurface());
}
BENCHMARK(BM_TextInRotatingFonts)->Arg(64)->Arg(1024);

// Texts of 1,000 bytes measured and drawn in turn, as many as the shaped lines kept may hold
// by their bytes (range 16) or more (range 64): past the bound every line is shaped again.
void BM_TextInRotatingLongTexts(benchmark::State& state) {
  fw::Picture buffer(200, 40);
  auto g = buffer.Graphics();
  const int count = int(state.range(0));
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    std::string text = "Painted " + std::to_string(i) + " ";
    while (text.size() < 1000) text += "and so on ";
    texts.push_back(text.substr(0, 1000));
  }
  int next = 0;
  for (auto _ : state) {
    const std::string& text = texts[size_t(next)];
    next = (next + 1) % count;
    benchmark::DoNotOptimize(g->TextWidth(text));
    g->DrawString(text, 2, 30);
  }
  benchmark::DoNotOptimize(buffer.NativeSurface());
}
BENCHMARK(BM_TextInRotatingLongTexts)->Arg(16)->Arg(64);

}  // namespace
