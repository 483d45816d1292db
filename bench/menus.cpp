// The menu bar's hot paths: the enabling pass before a menu opens (the main window's and
// the application's steps and auto-enable over the whole bar, with 50 history entries and
// 50 bookmarks), one lookup by name, and one more room put into a long History menu.
// Needs a display (run under xvfb-run).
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

// A server that sends room after room: one more room once the History menu has had
// range(0) rooms put into it.
void BM_ARoomAddedAfterManyRooms(benchmark::State& state) {
  Scene scene;
  const int64_t before = state.range(0);
  for (int64_t i = 0; i < before; ++i) scene.w->HistoryAdd("room", "moon:9998/" + std::to_string(1000 + i));
  int64_t next = 1000 + before;
  for (auto _ : state) scene.w->HistoryAdd("room", "moon:9998/" + std::to_string(next++));
}
BENCHMARK(BM_ARoomAddedAfterManyRooms)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
