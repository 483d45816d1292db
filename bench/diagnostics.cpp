// DebugLogCat with the console off: the cost every hot path pays for its debug lines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/Globals.h"

namespace {

constexpr fw::Color kGreen = fw::Color::RGB(0, 255, 0);

// The same line again and again: it folds into its slot.
void BM_DebugLogCat_Repeated(benchmark::State& state) {
  const std::string text = "[TABS] switched to tab 3 (room 86, 12 users)";
  for (auto _ : state) Globals::DebugLogCat(Globals::UI, text, kGreen);
}
BENCHMARK(BM_DebugLogCat_Repeated);

// Always a new line: each takes a slot and drops the oldest one.
void BM_DebugLogCat_Distinct(benchmark::State& state) {
  std::vector<std::string> texts;
  for (int i = 0; i < 4096; ++i) texts.push_back("[PRELOAD] fetched picture " + std::to_string(i) + ".png from the media server");
  size_t i = 0;
  for (auto _ : state) Globals::DebugLogCat(Globals::GFX, texts[i++ & 4095], kGreen);
}
BENCHMARK(BM_DebugLogCat_Distinct);

// A line with a value that must be masked before it is stored.
void BM_DebugLogCat_Password(benchmark::State& state) {
  const std::string text = "[NET] auth reply user=bo password=hunter2 realm=chat";
  for (auto _ : state) Globals::DebugLogCat(Globals::NET, text, kGreen);
}
BENCHMARK(BM_DebugLogCat_Password);

void BM_StallMark(benchmark::State& state) {
  const std::string place = "PAINTROOM in";
  for (auto _ : state) Globals::StallMark(place);
}
BENCHMARK(BM_StallMark);

}  // namespace
