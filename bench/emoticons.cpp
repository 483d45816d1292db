// The emoticon table from the pictures beside the program: tokenizing plain 80-byte chat
// lines (target: at least 2 million a second), and laying out a 200-character text with
// three emoticons at wrap 160 (target: at most 60 µs, within four times of measuring the
// same words with the framework's text measure in the same run); and a bubble of one
// unbroken run of 4 or 16 KiB laid out at the bubble's 120 pixels, by shape (one word, emoji
// side by side, Hebrew and Latin letters in turn, letters each under a combining mark):
// target at most 50 ms for 4 KiB, and 16 KiB about four times that.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/Globals.h"
#include "graphics/MyGraphics.h"
#include "graphics/MyPicture.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/files/SpecialFolder.h"
#include "tests/support/UnbrokenRuns.h"
#include "ui/emoticons/Emoticons.h"

namespace {
void Table() {
  if (Emoticons::emoticonReady) return;
  Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
  Emoticons::InitEmoticons();
}
const std::string kLine = "the quick brown fox jumps over the lazy dog and then it runs far away again now!!";
std::string Text200() {
  std::string t = "so this is a longer chat line :) that keeps going with words and more words :smile: and "
                  "still some more of them until it wraps a few times over <3 the bubble width at last ok";
  while (t.size() < 200) t += " x";
  return t.substr(0, 200);
}
}  // namespace

static void BM_TokenizeChatAscii80(benchmark::State& state) {
  Table();
  for (auto _ : state) benchmark::DoNotOptimize(Emoticons::TokenizeChat(kLine));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TokenizeChatAscii80);

static void BM_MeasureChatWithEmoticons(benchmark::State& state) {
  Table();
  auto pic = MyPicture::New(10, 10);
  auto g = pic->Graphics();
  g->TextFont = "Sans";
  const std::string text = Text200();
  for (auto _ : state) benchmark::DoNotOptimize(Emoticons::MeasureChatWithEmoticons(g.get(), text, 160, 0));
}
BENCHMARK(BM_MeasureChatWithEmoticons)->Unit(benchmark::kMicrosecond);

static void BM_FrameworkMeasureSameWords(benchmark::State& state) {
  auto pic = fw::Picture::New(10, 10);
  auto g = pic->Graphics();
  g->SetTextFont("Sans");
  g->SetTextSize(12);
  // The words one by one, as a wrapping layout measures them.
  std::vector<std::string> words;
  for (const auto& w : fw::String::Split(Text200(), " ")) words.push_back(w);
  for (auto _ : state) {
    double sum = 0;
    for (const auto& w : words) sum += g->TextWidth(w);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FrameworkMeasureSameWords)->Unit(benchmark::kMicrosecond);

static void BM_BubbleOfOneUnbrokenRun(benchmark::State& state) {
  Table();
  auto pic = MyPicture::New(10, 10);
  auto g = pic->Graphics();
  // As a bubble's text is set by default.
  g->TextFont = "Tahoma";
  g->TextSize = 13;
  uint32_t seed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string text = kc_test::UnbrokenRun(int(state.range(0)), size_t(state.range(1)), ++seed);
    state.ResumeTiming();
    benchmark::DoNotOptimize(Emoticons::MeasureChatWithEmoticons(g.get(), text, 120, 0));
  }
}
BENCHMARK(BM_BubbleOfOneUnbrokenRun)
    ->ArgNames({ "shape", "bytes" })
    ->ArgsProduct({ { 0, 1, 2, 3 }, { 4096, 16384 } })
    ->Unit(benchmark::kMillisecond);
