// Opening the preferences window: its 215 controls made from the table, themed, the first
// pane filled, until it is on screen and laid out; beside it, the same 215 controls as the
// framework's plain kinds, unthemed (bench_gui_layout times the 40-control table window).
// Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <map>

#include "core/Pref.h"
#include "platform/gui/Application.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "windows/prefs/PrefsLayout.h"
#include "windows/prefs/prefs.h"

namespace {

// Each round opens a window until it is on screen and laid out; closing it is not timed.
template <class Open>
void timeOpening(benchmark::State& state, Open open) {
  fw::Application::StartForTests();
  for (auto _ : state) {
    std::shared_ptr<fw::Window> w = open();
    fw::RunLoopUntil([&] { return w->OnScreen(); }, 10000);
    fw::DoEvents();
    state.PauseTiming();
    if (auto p = std::dynamic_pointer_cast<prefs>(w)) p->dontSave = true;
    w->Close();
    w.reset();
    fw::DoEvents();
    state.ResumeTiming();
  }
}

void BM_OpenPreferencesWindow(benchmark::State& state) {
  Pref::ResetToInitialValues();
  timeOpening(state, [] { return prefs::Instance(); });
}
BENCHMARK(BM_OpenPreferencesWindow)->Unit(benchmark::kMillisecond);

// The same rows with each control as the framework's nearest plain kind and no settings.
std::vector<fw::ControlSpec> plainRows() {
  static const std::map<std::string, std::string> plain = {
      {"ThemedButton", "PushButton"},   {"ThemedCheckBox", "CheckBox"},      {"ThemedRadioButton", "RadioButton"},
      {"ThemedPopupMenu", "PopupMenu"}, {"ThemedBevelButton", "BevelButton"}, {"ThemedList", "ListBox"},
      {"SuperTextArea", "TextArea"},    {"prefs.themeSwatch", "Canvas"},     {"prefs.themeSwatchLabel", "Label"},
      {"AdvancedModule", "ContainerControl"}, {"PerformanceModule", "ContainerControl"}};
  std::vector<fw::ControlSpec> rows;
  for (const auto& r : PrefsLayout::Rows()) {
    fw::ControlSpec s = r.spec;
    if (auto it = plain.find(s.kind); it != plain.end()) s.kind = it->second;
    s.settings.clear();
    if (s.kind == "PagePanel") s.settings = {{"PageCount", "12"}};
    if (!s.parent.empty()) s.left -= 140, s.top -= 5;
    rows.push_back(std::move(s));
  }
  return rows;
}

void BM_Open215PlainControls(benchmark::State& state) {
  const auto rows = plainRows();
  timeOpening(state, [&rows] {
    auto w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 720, 672);
    fw::LayoutTable::Apply(*w, rows);
    w->Show();
    return w;
  });
}
BENCHMARK(BM_Open215PlainControls)->Unit(benchmark::kMillisecond);

}  // namespace
