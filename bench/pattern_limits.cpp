// Pattern searches that try every start position, each in a loop that runs to the step
// limit as a room's script would: GREPSTR "a*[bc]" over 4,096 a's, REGEXP
// "(?:a|a){1,6}[bc]" over 1,024 a's, GREPSTR "a{1000}" over 64 KiB of 999-a blocks, the
// rewrite of a classic pattern of 4,096 "[", the control GREPSTR "b" over 4,096 a's, and
// searches of "x" whose pattern, "x*" repeated to 8 KiB or "x{9}" to 16 KiB, then "y", is
// compiled afresh each time and fails before its match does any work (REGEXP and GREPSTR).
// Each reports the processor time of one loop to the step limit as "loop_ms" (its median,
// in this thread's processor time; within half a second each) and the passes it made.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ThreadClock.h"
#include "script/engine/ZirnHostTokens.h"
#include "script/engine/ZirnManager.h"

namespace {

using bench_clock::median;
using bench_clock::threadNs;

void loopToTheStepLimit(benchmark::State& state, std::string text, const std::string& pass) {
  const std::string script = "0 I = { " + pass + " POP I ++ } { 1 } WHILE";
  std::vector<double> times;
  int64_t passes = 0;
  for (auto _ : state) {
    ZirnManager m;
    ZirnRef<ZirnTokenList> list = m.parser->tokenize(script, 0, false);
    auto ctx = zirnMake<ZirnExecutionContext>(&m);
    ctx->variableStore->getVariable("S")->setValue(zirnMake<StringToken>(text, -1));
    const double t0 = threadNs();
    m.executeTokenListWithContext(*list, *ctx);
    times.push_back(threadNs() - t0);
    passes = ctx->variableStore->getVariable("I")->value()->toInteger();
    if (m.stepsOfLastRun <= ZirnManager::kMaxSteps) state.SkipWithError("the loop ended before the step limit");
    ctx->Destructor();
    m.Destroy();
  }
  state.counters["loop_ms"] = median(times) / 1e6;
  state.counters["passes"] = double(passes);
}

std::string blocks() {
  std::string s;
  while (s.size() < 65536) s += std::string(999, 'a') + "b";
  return s;
}

void BM_PossessiveRepeat4096(benchmark::State& state) {
  loopToTheStepLimit(state, std::string(4096, 'a'), "S \"a*[bc]\" GREPSTR");
}
void BM_Alternatives1024(benchmark::State& state) {
  loopToTheStepLimit(state, std::string(1024, 'a'), "S \"(?:a|a){1,6}[bc]\" REGEXP");
}
void BM_CountedRepeat64KiB(benchmark::State& state) { loopToTheStepLimit(state, blocks(), "S \"a{1000}\" GREPSTR"); }
void BM_ClassicRewrite4096(benchmark::State& state) {
  loopToTheStepLimit(state, std::string(4096, '[') + "]", "\"x\" S GREPSTR");
}
void BM_ControlLetter4096(benchmark::State& state) { loopToTheStepLimit(state, std::string(4096, 'a'), "S \"b\" GREPSTR"); }
// "x*" repeated to 8 KiB (range 0 = 8192), or "x{9}" to 16 KiB, then "y": the largest of
// each that compiles counted.
std::string repeats(int64_t bytes) {
  std::string s;
  while (int64_t(s.size()) < bytes) s += bytes > 8192 ? "x{9}" : "x*";
  return s + "y";
}
void BM_CompileEachRegexp(benchmark::State& state) {
  loopToTheStepLimit(state, repeats(state.range(0)), "\"x\" S REGEXP");
}
void BM_CompileEachGrepstr(benchmark::State& state) {
  loopToTheStepLimit(state, repeats(state.range(0)), "\"x\" S GREPSTR");
}

BENCHMARK(BM_PossessiveRepeat4096)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Alternatives1024)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CountedRepeat64KiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ClassicRewrite4096)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ControlLetter4096)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CompileEachRegexp)->Arg(8192)->Arg(16384)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CompileEachGrepstr)->Arg(8192)->Arg(16384)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
