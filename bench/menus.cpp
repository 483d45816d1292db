// The menu bar's hot paths: the enabling pass before a menu opens (the main window's and
// the application's steps and auto-enable over the whole bar, with 50 history entries and
// 50 bookmarks), and one lookup by name. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include "app/App.h"
#include "app/AppMenuHandlers.h"
#include "core/Pref.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainAccessor.h"
#include "mainwindow/MainWindowInstall.h"
#include "mainwindow/menus/MainMenuBar.h"
#include "platform/gui/Application.h"
#include "platform/gui/MenuItem.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"

namespace {

struct Scene {
  std::unique_ptr<AppClass> app = std::make_unique<AppClass>();
  std::shared_ptr<class Main> w;
  Scene() {
    fw::Application::StartForTests();
    Pref::Screens = [] { return std::vector<Pref::ScreenArea> {{0, 0, 1280, 1024, 0, 0, 1280, 1024}}; };
    MainMenuBar::Menu() = MainMenuBar::Build();
    InstallMainWindowHooks();
    RegisterAppMenuHandlers(*app);
    w = Main();
    fw::RunLoopUntil([&] { return w->OnScreen(); }, 10000);
    for (int i = 0; i < 50; ++i) w->HistoryAdd("room " + std::to_string(i), "moon:9998/" + std::to_string(i + 10));
    auto bookmarks = MainMenuBar::Menu()->Child("UntitledMenu9");
    for (int i = 0; i < 50; ++i)
      bookmarks->Append(fw::MenuItem::Create("bookmark" + std::to_string(i), "Server " + std::to_string(i)));
    MainMenuBar::InsertOperatorMenu(*MainMenuBar::Menu());
  }
  ~Scene() {
    w.reset();
    ForgetMainWindow();
    UninstallMainWindowHooks();
    fw::DoEvents(0);
  }
};

void BM_EnablingBeforeAMenuOpens(benchmark::State& state) {
  Scene scene;
  auto bar = MainMenuBar::Menu();
  for (auto _ : state) bar->RunEnabling();
}
BENCHMARK(BM_EnablingBeforeAMenuOpens)->Unit(benchmark::kMicrosecond);

void BM_LookupByName(benchmark::State& state) {
  Scene scene;
  auto bar = MainMenuBar::Menu();
  for (auto _ : state) benchmark::DoNotOptimize(bar->Find("OperatorAuthoring"));
}
BENCHMARK(BM_LookupByName)->Unit(benchmark::kNanosecond);

}  // namespace
