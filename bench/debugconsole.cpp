// The debug console under a flood: one second's worth of 10,000 categorised lines taken in
// and drawn by the flush timer, as processor time of the loop thread against the second
// they arrive in (the share of a core they cost); and the report's UTF-8 repair over 1 MiB
// beside GLib's own validation of the same bytes.
#include <benchmark/benchmark.h>
#include <glib.h>

#include <string>

#include "bench/ThreadClock.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainAccessor.h"
#include "platform/gui/Application.h"
#include "platform/gui/TextArea.h"
#include "platform/loop/Loop.h"
#include "services/reports/BugReporter.h"
#include "windows/debugconsole/DebugConsole.h"

namespace {

// 10,000 lines as they come in a second: ten flushes of 1,000, each drawn by the timer.
void BM_ConsoleTakesTenThousandLinesASecond(benchmark::State& state) {
  fw::Application::StartForTests();
  Pref::debugCategoryFlags = 255;
  auto main = Main();
  main->DebugEnabled = true;
  auto console = DebugConsole::Instance();
  console->Show();
  fw::RunLoopUntil([&] { return console->OnScreen(); }, 10000);
  const std::string text = "[dispatch] room 12 user 31 moved to 300,330 (prop 0x4F2A11)";
  double spent = 0;
  int64_t seconds = 0;
  for (auto _ : state) {
    const double start = bench_clock::threadNs();
    for (int burst = 0; burst < 10; ++burst) {
      for (int i = 0; i < 1000; ++i) console->LogCat(3, text, fw::Color::RGB(0, 255, 0));
      console->FlushView();  // what the timer's tick does
    }
    spent += bench_clock::threadNs() - start;
    ++seconds;
  }
  state.counters["share_of_a_core_%"] = spent / double(seconds) / 1e9 * 100;
  state.counters["view_chars"] = double(console->txtLog()->Length());
  console->Close();
  main->DebugEnabled = false;
}
BENCHMARK(BM_ConsoleTakesTenThousandLinesASecond)->Unit(benchmark::kMillisecond)->Iterations(5);

std::string mixedText() {
  std::string s;
  while (s.size() < (1 << 20)) s += "plain ascii text, then é, € and 😀 in a report log line\n";
  return s;
}

void BM_ValidUTF8OneMiB(benchmark::State& state) {
  const std::string text = mixedText();
  double ours = 0, glib = 0;
  for (auto _ : state) {
    double t = bench_clock::threadNs();
    benchmark::DoNotOptimize(BugReporter::ValidUTF8(text).size());
    ours += bench_clock::threadNs() - t;
    t = bench_clock::threadNs();
    benchmark::DoNotOptimize(g_utf8_validate(text.data(), gssize(text.size()), nullptr));
    glib += bench_clock::threadNs() - t;
  }
  state.counters["glib_speed_ratio"] = glib / ours;  // at least 0.5: half GLib's speed or better
}
BENCHMARK(BM_ValidUTF8OneMiB)->Unit(benchmark::kMicrosecond);

}  // namespace
