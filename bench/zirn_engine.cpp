// The script engine's hot paths: tokenizing, stepping a token list, parsing handlers.
#include <benchmark/benchmark.h>

#include <string>

#include "script/engine/ZirnManager.h"

namespace {

// About 1 MB of ordinary script: names, numbers, strings, operators, comments, blocks.
std::string makeScript(size_t bytes) {
  const std::string piece =
      "# a comment line\n"
      "COUNT 0 = { COUNT 1 += \"hello, world\" SAY } EXEC\n"
      "[ 1 2 3 ] LIST = LIST.ITEM 5 - 3 * 7 % 2 & \"x\\x41\" <= !== ; trailing\n";
  std::string s;
  s.reserve(bytes + piece.size());
  while (s.size() < bytes) s += piece;
  return s;
}

void BM_Tokenize1MB(benchmark::State& state) {
  ZirnManager m;
  const std::string script = makeScript(1 << 20);
  for (auto _ : state) {
    ZirnRef<ZirnTokenList> list = m.parser->tokenize(script, 0, true);
    benchmark::DoNotOptimize(list.get());
    // Freeing the tokens is not tokenizing.
    state.PauseTiming();
    list = nullptr;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(script.size()));
}
BENCHMARK(BM_Tokenize1MB)->Unit(benchmark::kMillisecond);

// Runs the list of `text` over and over; reports the time of one manager step.
void stepping(benchmark::State& state, const std::string& text) {
  ZirnManager m;
  ZirnRef<ZirnTokenList> list = m.parser->tokenize(text, 0, false);
  auto ctx = zirnMake<ZirnExecutionContext>(&m);
  const double steps = double(list->length() + 2);  // every token, then the list's end
  for (auto _ : state) {
    m.executeTokenListWithContext(*list, *ctx);
    state.PauseTiming();
    ctx->stack->stack.clear();
    state.ResumeTiming();
  }
  // Seconds per step (Google Benchmark prints it with an n prefix for nanoseconds).
  state.counters["per_step"] =
      benchmark::Counter(steps * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  ctx->Destructor();
}

void BM_Step15000IntegerLiterals(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 15000; ++i) text += std::to_string(i % 1000) + " ";
  stepping(state, text);
}
BENCHMARK(BM_Step15000IntegerLiterals)->Unit(benchmark::kMicrosecond);

// A command at every step: 15,000 names, each pushing its variable.
void BM_Step15000Names(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 15000; ++i) text += "X ";
  stepping(state, text);
}
BENCHMARK(BM_Step15000Names)->Unit(benchmark::kMicrosecond);


void BM_ParseHandlers100SpotScripts(benchmark::State& state) {
  ZirnManager m;
  std::vector<std::string> scripts;
  const std::string handler =
      "ON SELECT { \"You clicked\" SAY { 1 2 + DROP } EXEC }\n"
      "ON ENTER { 0 COUNTER = \"welcome\" LOCALMSG }\n"
      "ON ALARM { COUNTER ++ COUNTER 10 < { 60 ME SETALARM } IF }\n";
  for (int i = 0; i < 100; ++i) {
    std::string s;
    while (s.size() < 2048) s += handler + "# spot " + std::to_string(i) + "\n";
    scripts.push_back(s);
  }
  for (auto _ : state) {
    for (const auto& s : scripts) benchmark::DoNotOptimize(m.parseEventHandlers(s).get());
  }
}
BENCHMARK(BM_ParseHandlers100SpotScripts)->Unit(benchmark::kMillisecond);

}  // namespace
