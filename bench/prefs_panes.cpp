// The advanced and performance panes: both built (48 controls) and shown in a window, and
// both pages loaded in the open preferences window, beside the same 48 controls as the
// framework's plain kinds, unthemed (bench_gui_layout times the 40-control table window).
// Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <map>

#include "bench/ShownWindow.h"
#include "core/Pref.h"
#include "platform/gui/Application.h"
#include "platform/gui/ContainerControl.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "windows/prefs/AdvancedModule.h"
#include "windows/prefs/PerformanceModule.h"
#include "windows/prefs/prefs.h"

namespace {

// Each round shows a window holding the two containers until it is on screen.
template <class Fill>
void timeShowing(benchmark::State& state, Fill fill) {
  kc_bench::TimeShowingWindow(state, 720, 672, fill);
}

void BM_BuildBothPanes(benchmark::State& state) {
  timeShowing(state, [](fw::Window& w) {
    auto adv = std::make_shared<AdvancedModule>();
    adv->EmbedWithin(w, 15, 15, 442, 620);
    auto perf = std::make_shared<PerformanceModule>();
    perf->EmbedWithin(w, 15, 12, 432, 618);
  });
}
BENCHMARK(BM_BuildBothPanes)->Unit(benchmark::kMillisecond);

// The same rows with each control as the framework's nearest plain kind and no settings.
std::vector<fw::ControlSpec> plain(std::vector<fw::ControlSpec> rows) {
  static const std::map<std::string, std::string> kinds = {
      {"ThemedButton", "PushButton"}, {"ThemedCheckBox", "CheckBox"}, {"ThemedPopupMenu", "PopupMenu"}};
  for (auto& s : rows) {
    if (auto it = kinds.find(s.kind); it != kinds.end()) s.kind = it->second;
    s.settings.clear();
  }
  return rows;
}

void BM_Build48PlainControls(benchmark::State& state) {
  const auto advanced = plain(AdvancedModule::Layout()), performance = plain(PerformanceModule::Layout());
  timeShowing(state, [&](fw::Window& w) {
    for (const auto* rows : {&advanced, &performance}) {
      auto box = std::make_shared<fw::ContainerControl>();
      fw::LayoutTable::Apply(*box, *rows);
      box->EmbedWithin(w, 15, 15, 442, 620);
    }
  });
}
BENCHMARK(BM_Build48PlainControls)->Unit(benchmark::kMillisecond);

// The two pages loaded as the sidebar's choice loads them, in an open window whose viewed
// flags are cleared between rounds.
void BM_LoadBothPages(benchmark::State& state) {
  fw::Application::StartForTests();
  Pref::ResetToInitialValues();
  Pref::defaultsettings();
  auto w = prefs::Instance();
  fw::RunLoopUntil([&] { return w->OnScreen(); }, 10000);
  for (auto _ : state) {
    w->LoadTab(8);
    w->LoadTab(9);
    fw::DoEvents();
    state.PauseTiming();
    w->iViewedTab[8] = w->iViewedTab[9] = false;
    state.ResumeTiming();
  }
  w->dontSave = true;
  w->Close();
  fw::DoEvents();
}
BENCHMARK(BM_LoadBothPages)->Unit(benchmark::kMillisecond);

}  // namespace
