// The preferences window: opening it (215 controls from the table, themed, the first pane
// filled) beside the same 215 controls as the framework's plain kinds, unthemed
// (bench_gui_layout times the 40-control table window); a swatch edit re-theming it and the
// main window beside Theme::Apply of the two; a font popup filled from the installed
// families; the first load of all twelve panes; the save of all twelve beside the store's
// own write. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <map>

#include "core/Pref.h"
#include "platform/gui/Application.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "windows/prefs/PrefsLayout.h"
#include "windows/prefs/prefs.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainAccessor.h"
#include "mainwindow/MainWindowInstall.h"
#include "ui/Theme.h"
#include "ui/ThemedPopupMenu.h"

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
    fw::ControlSpec s = r.control;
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

// The preferences window open, with the main window beside it when asked.
std::shared_ptr<prefs> openWindows(bool withMain) {
  fw::Application::StartForTests();
  Pref::ResetToInitialValues();
  static bool installed = false;
  if (withMain && !installed) {
    InstallMainWindowHooks();
    installed = true;
  }
  if (withMain) {
    auto m = Main();
    fw::RunLoopUntil([&] { return m->OnScreen(); }, 10000);
  }
  auto w = prefs::Instance();
  fw::RunLoopUntil([&] { return w->OnScreen(); }, 10000);
  fw::DoEvents();
  return w;
}
void closeWindow(const std::shared_ptr<prefs>& w) {
  w->dontSave = true;
  w->Close();
  fw::DoEvents();
}

void BM_SwatchEditRethemesBothWindows(benchmark::State& state) {
  auto w = openWindows(true);
  const std::string theme = Theme::CreateNewTheme("bench swatch", "classic");
  Theme::SetTheme(theme);
  int64_t step = 0;
  for (auto _ : state) {
    Theme::SetSlotColor(theme, "bg_window", fw::Color::RGB(int(step++ % 200), 100, 100));
    fw::DoEvents();
  }
  Theme::DeleteTheme(theme);
  closeWindow(w);
}
BENCHMARK(BM_SwatchEditRethemesBothWindows)->Unit(benchmark::kMillisecond);

void BM_ThemeApplyOfBothWindows(benchmark::State& state) {
  auto w = openWindows(true);
  auto m = Main();
  for (auto _ : state) {
    Theme::Apply(w.get());
    Theme::Apply(m.get());
    fw::DoEvents();
  }
  closeWindow(w);
}
BENCHMARK(BM_ThemeApplyOfBothWindows)->Unit(benchmark::kMillisecond);

void BM_FillFontPopup(benchmark::State& state) {
  auto w = openWindows(false);
  auto popup = w->speechfontmenu();
  for (auto _ : state) w->populatefontmenu(*popup, "Not Installed Here", "Tahoma");
  closeWindow(w);
}
BENCHMARK(BM_FillFontPopup)->Unit(benchmark::kMillisecond);

void BM_FirstLoadOfAllTwelvePanes(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto w = openWindows(false);
    state.ResumeTiming();
    for (int64_t i = 1; i < 12; ++i) w->LoadTab(i);
    state.PauseTiming();
    closeWindow(w);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstLoadOfAllTwelvePanes)->Unit(benchmark::kMillisecond);

void BM_SaveAllTwelvePanesWithoutTheWrite(benchmark::State& state) {
  auto w = openWindows(false);
  for (int64_t i = 0; i < 12; ++i) w->LoadTab(i);
  for (auto _ : state) {
    for (int64_t i = 11; i >= 0; --i) w->savePane(i);
    w->saveAccessibilitySizes();
  }
  closeWindow(w);
}
BENCHMARK(BM_SaveAllTwelvePanesWithoutTheWrite)->Unit(benchmark::kMillisecond);

void BM_SaveAllTwelvePanes(benchmark::State& state) {
  auto w = openWindows(false);
  for (int64_t i = 0; i < 12; ++i) w->LoadTab(i);
  for (auto _ : state) w->SaveChanges();
  closeWindow(w);
}
BENCHMARK(BM_SaveAllTwelvePanes)->Unit(benchmark::kMillisecond);

void BM_StoreWriteAlone(benchmark::State& state) {
  fw::Application::StartForTests();
  Pref::ResetToInitialValues();
  for (auto _ : state) Pref::LoadSavePrefs(false);
}
BENCHMARK(BM_StoreWriteAlone)->Unit(benchmark::kMillisecond);

}  // namespace
