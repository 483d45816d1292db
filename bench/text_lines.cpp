// A room's text of 16 KiB, new each time, drawn on a room-sized picture as the room draws
// it: a spot's own-font name wrapped at 100 pixels, and a line of text (a stroke, a name tag,
// the status line) unwrapped. Each row times the program's way, a line at a time and only
// as far as the picture reaches, and beside it one layout of the whole text as the drawing
// library makes it; the counters give both and their ratio. Processor time of the thread.
//
// BM_LongLine1MiB: another user's stroke of a megabyte with no line break, new each time,
// drawn into a small clip as the room draws it: only its head is laid out. Beside it one
// layout of the whole line (its measure), which is what each drawing cost before.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ThreadClock.h"
#include "graphics/MyGraphics.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"

namespace {

struct Shape {
  const char* name;
  std::string unit;
};
const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
    { "one_word", "abcdefgh" },
    { "short_lines", "ab\n" },
    { "right_to_left", "\xd7\x90\xd7\x91" "abcd" },
    { "combining_marks", "ab\xcc\x81\xcc\x80\xcc\x82" },
    { "joined_emoji", "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7" },
  };
  return shapes;
}

std::string Text(const Shape& s, int renewal) {
  std::string text = std::to_string(renewal);
  while (text.size() < 16384) text += s.unit;
  return text;
}

// The medians of the program's way and of one layout of the whole text, and their ratio.
void Report(benchmark::State& state, const std::string& way, const std::vector<double>& ours,
            const std::vector<double>& whole) {
  const double o = bench_clock::median(ours), w = bench_clock::median(whole);
  state.counters[way + "_ms"] = o / 1e6;
  state.counters["whole_layout_ms"] = w / 1e6;
  state.counters["whole_over_" + way] = o > 0 ? w / o : 0;
}

// range(0): the shape; range(1): 1 wrapped at 100 pixels, 0 unwrapped.
void BM_Text16KiB(benchmark::State& state) {
  const Shape& shape = Shapes()[size_t(state.range(0))];
  const bool wrapped = state.range(1) != 0;
  state.SetLabel(std::string(shape.name) + (wrapped ? "/wrapped" : "/unwrapped"));
  fw::Picture room(512, 384);
  auto g = room.Graphics();
  g->SetTextFont("Serif");
  g->SetTextSize(12);
  g->SetForeColor(fw::Color::RGB(0, 0, 0));
  constexpr double kWrap = 100;
  int renewal = 0;
  std::vector<double> lines, whole;
  for (auto _ : state) {
    const std::string text = Text(shape, ++renewal);
    double t0 = bench_clock::threadNs();
    const double width = g->TextWidthOfLines(text, wrapped ? kWrap : fw::Graphics::kNoLimit);
    if (!wrapped) {
      g->DrawStringLines(text, 150, 100);
    } else if (width <= kWrap) {
      g->DrawCutLines(text, [&](const fw::Graphics::LineSink& sink) { fw::Graphics::EachParagraph(text, sink); }, 150,
                      100, kWrap);
    } else {
      g->DrawCutLines(text, [&](const fw::Graphics::LineSink& sink) {
        MyGraphics::WrapTextLinesEach(*g, text, float(kWrap), sink);
      }, 150, 100, kWrap);
    }
    lines.push_back(bench_clock::threadNs() - t0);
    state.PauseTiming();
    const std::string other = Text(shape, -renewal);
    t0 = bench_clock::threadNs();
    benchmark::DoNotOptimize(g->TextWidth(other));
    g->DrawString(other, 150, 100, wrapped ? kWrap : 0);
    whole.push_back(bench_clock::threadNs() - t0);
    state.ResumeTiming();
  }
  Report(state, "lines", lines, whole);
  benchmark::DoNotOptimize(room.NativeSurface());
}
BENCHMARK(BM_Text16KiB)
    ->ArgsProduct({ { 0, 1, 2, 3, 4 }, { 0, 1 } })
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// range(0): 0 one word, 1 words and spaces.
void BM_LongLine1MiB(benchmark::State& state) {
  const bool words = state.range(0) != 0;
  state.SetLabel(words ? "words" : "one_word");
  fw::Picture room(512, 384);
  auto g = room.Graphics();
  g->SetTextFont("Serif");
  g->SetTextSize(12);
  g->SetForeColor(fw::Color::RGB(0, 0, 0));
  g->ClipToRect(100, 100, 200, 40);
  const auto text = [&](int renewal) {
    std::string t = std::to_string(renewal) + " ";
    while (t.size() < (1 << 20)) t += words ? "quick brown fox " : "wwwwwwww";
    return t;
  };
  int renewal = 0;
  std::vector<double> shown, whole;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string line = text(++renewal), other = text(-renewal);
    state.ResumeTiming();
    double t0 = bench_clock::threadNs();
    g->DrawStringLines(line, 150, 120);
    shown.push_back(bench_clock::threadNs() - t0);
    state.PauseTiming();
    t0 = bench_clock::threadNs();
    benchmark::DoNotOptimize(g->TextWidth(other));
    whole.push_back(bench_clock::threadNs() - t0);
    state.ResumeTiming();
  }
  Report(state, "shown", shown, whole);
  benchmark::DoNotOptimize(room.NativeSurface());
}
BENCHMARK(BM_LongLine1MiB)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
