// Opening a window whose 40 controls come from a layout table, until it is on screen and
// laid out. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include "bench/ShownWindow.h"
#include "platform/gui/LayoutTable.h"

namespace {

std::vector<fw::ControlSpec> table() {
  static const char* kinds[] = {"Label", "TextField", "PushButton", "CheckBox", "Canvas",
                                "PopupMenu", "Slider", "ListBox", "ProgressBar", "RectangleControl"};
  std::vector<fw::ControlSpec> rows;
  for (int i = 0; i < 40; ++i) {
    fw::ControlSpec s;
    s.name = "c" + std::to_string(i);
    s.kind = kinds[i % 10];
    s.left = 10 + (i % 4) * 150;
    s.top = 10 + (i / 4) * 40;
    s.width = 140;
    s.height = 30;
    s.locks = i % 4 == 3 ? fw::LockTopEdge | fw::LockRightEdge : fw::LockLeftEdge | fw::LockTopEdge;
    if (s.kind == std::string("Label") || s.kind == std::string("PushButton") || s.kind == std::string("CheckBox"))
      s.settings = {{"Caption", "Item " + std::to_string(i)}};
    rows.push_back(std::move(s));
  }
  return rows;
}

void BM_OpenWindowWith40Controls(benchmark::State& state) {
  const auto rows = table();
  kc_bench::TimeShowingWindow(state, 640, 440, [&](fw::Window& w) { fw::LayoutTable::Apply(w, rows); });
}
BENCHMARK(BM_OpenWindowWith40Controls)->Unit(benchmark::kMillisecond);

}  // namespace
