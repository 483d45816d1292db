// A room's text of 16 KiB, new each time, drawn on a room-sized picture as the room draws
// it: a spot's own-font name wrapped at 100 pixels, and a line of text (a stroke, a name tag,
// the status line) unwrapped. Each row times the program's way, a line at a time and only
// as far as the picture reaches, and beside it one layout of the whole text as the drawing
// library makes it; the counters give both and their ratio. Processor time of the thread.
//
// BM_LongLine1MiB: another user's stroke of a megabyte with no line break, new each time,
// drawn into a small clip as the room draws it: only its head is laid out. Beside it one
// layout of the whole line (its measure), which is what each drawing cost before.
//
// BM_Shape1MiB: a megabyte whose shape, not its size, made its drawing cost: a stroke of one
// letter and its combining marks, of Hebrew and Latin letters in turn, of one word ending in
// a Hebrew letter, measured for its box and drawn as the room draws a stroke; and 64 spot
// labels of 16 KiB (Latin, or Hebrew words) centred on the clip and drawn as the room draws
// them, the clip a renewed label's. Goal: within 0.1 s of processor each.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ThreadClock.h"
#include "graphics/MyGraphics.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/LineHead.h"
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

// range(0): 0 marks, 1 right to left and Latin in turn, 2 one word ending in a Hebrew
// letter, 3 centred Latin labels, 4 centred Hebrew labels.
void BM_Shape1MiB(benchmark::State& state) {
  static const char* const kNames[] = { "marks", "right_to_left", "word_ending_right_to_left", "centred_labels",
                                        "centred_labels_right_to_left" };
  const int shape = int(state.range(0));
  state.SetLabel(kNames[shape]);
  fw::Picture room(512, 384);
  auto g = room.Graphics();
  g->SetForeColor(fw::Color::RGB(0, 0, 0));
  const auto text = [&](int renewal, size_t bytes) {
    std::string t = shape == 0 ? "a" : std::to_string(renewal);
    const std::string unit = shape == 0   ? "\xcc\x81"
                             : shape == 1 ? "\xd7\x90" "a"
                             : shape == 4 ? "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d "
                                          : "quickbrownfox";
    while (t.size() < bytes) t += unit;
    return shape == 2 ? t + "\xd7\x90" : t;
  };
  int renewal = 0;
  std::vector<double> spent;
  for (auto _ : state) {
    ++renewal;
    if (shape < 3) {
      state.PauseTiming();
      const std::string line = text(renewal, 1 << 20);
      state.ResumeTiming();
      const double t0 = bench_clock::threadNs();
      g->SetTextFont("Serif");
      g->SetTextSize(12);
      std::string store;
      const std::string_view shown = fw::CappedMarks(line, store);
      g->DrawStringLines(shown, 100, 100);
      benchmark::DoNotOptimize(g->TextWidthOfLines(shown, 412));
      spent.push_back(bench_clock::threadNs() - t0);
    } else {
      // A label's name is fixed, so that its width is found again as a room's is.
      state.PauseTiming();
      std::vector<std::string> names;
      for (int i = 0; i < 64; ++i) names.push_back(text(i, 16 << 10));
      g->SaveState();
      g->ClipToRect(230, 0, 60, 384);
      state.ResumeTiming();
      const double t0 = bench_clock::threadNs();
      g->SetTextFont("Arial");
      g->SetTextSize(11);
      for (int i = 0; i < 64; ++i) {
        std::string store;
        const std::string_view name = fw::CappedMarks(names[size_t(i)], store);
        const double tw = g->TextWidthOfLines(name), th = g->TextHeight();
        const double bx = 260 - double(int64_t(tw + 5) / 2), by = double(i * 6);
        g->FillRoundRect(bx, by, double(int64_t(tw + 5) - 1), double(int64_t(th + 3) - 1), 10, 10);
        g->DrawStringLines(name, bx + (double(int64_t(tw + 5)) - tw) / 2, by + double(int64_t(th + 3)) - 3);
      }
      spent.push_back(bench_clock::threadNs() - t0);
      state.PauseTiming();
      g->RestoreState();
      state.ResumeTiming();
    }
  }
  state.counters["ms"] = bench_clock::median(spent) / 1e6;
  benchmark::DoNotOptimize(room.NativeSurface());
}
BENCHMARK(BM_Shape1MiB)->DenseRange(0, 4)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
